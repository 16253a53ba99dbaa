// flumex: with no arguments the interactive console program; with a
// subcommand, a command-line run of it.
#include "app/command_line.h"

int main(int argc, char** argv) {
  return flumex::FlumexMain(argc, argv);
}
