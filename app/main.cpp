// flumex: with no arguments the interactive console program; "flumex run
// DATASET" runs a data set from the command line.
#include "app/command_line.h"

int main(int argc, char** argv) {
  return flumex::FlumexMain(argc, argv);
}
