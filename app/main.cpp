// flumex: with no arguments the interactive console program.
#include <unistd.h>

#include <iostream>

#include "app/program_entry.h"

int main() {
  std::ios::sync_with_stdio(false);
  flumex::Console console(std::cin, std::cout, isatty(STDIN_FILENO) != 0);
  flumex::CatalogServices builtin;
  return flumex::RunProgram(console, builtin);
}
