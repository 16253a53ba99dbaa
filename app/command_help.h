// What `flumex --help` says beyond the options, and the exit statuses of the
// program, the same for the console program and every subcommand.
#pragma once

#include <string>

namespace flumex {

// Exit statuses. 0 and 1 are the console program's as well.
inline constexpr int kExitSuccess = 0;
// A run that failed: a data set missing, unreadable, ending early or
// refused, a report that cannot be written; the plot screens of the console
// program that cannot start.
inline constexpr int kExitFailure = 1;
// A command line that cannot be understood: an unknown subcommand or option,
// an argument missing or not of its kind.
inline constexpr int kExitUsage = 2;
// The report was written, but the plot screens asked for were not.
inline constexpr int kExitPlotsNotWritten = 3;
// flumex run --dynamic: the classic results were written, but the dynamic
// routing stopped on a bad condition (its reason in the report and on the
// error stream).
inline constexpr int kExitDynamicFailed = 4;

// The text under the options: no arguments start the console program, the
// exit statuses, where the card format is described.
std::string HelpFooter();

// The message for a first argument that names no subcommand.
std::string UnknownSubcommandMessage(const std::string& word, const std::string& known);

}  // namespace flumex
