// The help text and the exit statuses of the command line.
#include "app/command_help.h"

namespace flumex {

// Both functions build text and print nothing, leaving output to the command line code. The exit
// statuses appear here as literal digits, so a change to the header's constants must be repeated
// in this text.
std::string HelpFooter() {
  return "Without arguments flumex is the interactive console program: it asks for a data\n"
         "set (or helps to write one), writes the report and shows the plot screens.\n"
         "\n"
         "Exit statuses:\n"
         "  0  done\n"
         "  1  the run failed: data set missing, unreadable, ending early or refused,\n"
         "     report not written (console program: the plot screens cannot start)\n"
         "  2  the command line cannot be understood\n"
         "  3  the report was written, the plot screens asked for were not\n"
         "  4  run --dynamic: the classic results were written, the dynamic routing\n"
         "     stopped on a bad condition (the report and the error stream say where)\n"
         "\n"
         "A data set is a text file of fixed-column cards, described in docs/cards.md;\n"
         "examples/ holds complete ones.";
}

// known arrives already joined, and the caller adds the line end. The word "rnu" with known "run,
// batch" gives "flumex: 'rnu' is not a subcommand (subcommands: run, batch; flumex --help says
// more)".
std::string UnknownSubcommandMessage(const std::string& word, const std::string& known) {
  return "flumex: '" + word + "' is not a subcommand (subcommands: " + known +
         "; flumex --help says more)";
}

}  // namespace flumex
