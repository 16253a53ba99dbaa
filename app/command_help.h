// What `flumex --help` says beyond the options: no arguments start the
// console program, the exit statuses, where the card format is described.
#pragma once

#include <string>

#include "core/exit_status.h"

namespace flumex {

// The text under the options: no arguments start the console program, the
// exit statuses, where the card format is described.
std::string HelpFooter();

// The message for a first argument that names no subcommand.
std::string UnknownSubcommandMessage(const std::string& word, const std::string& known);

}  // namespace flumex
