// The exit statuses of the program, the same for the console program and
// every command; README's table says what each means to a user.
#pragma once

namespace flumex {

// Everything asked for was done. 0 and 1 are the console program's as well.
inline constexpr int kExitSuccess = 0;
// A run that failed: a data set missing, unreadable, ending early or
// refused, an output that cannot be written or would replace a file being
// read; the plot screens of the console program that cannot start.
inline constexpr int kExitFailure = 1;
// A command line that cannot be followed: an unknown subcommand or option,
// an argument missing or not of its kind, outputs that contradict each other.
inline constexpr int kExitUsage = 2;
// The report was written, but the plot screens or charts asked for were not.
inline constexpr int kExitPlotsNotWritten = 3;
// With the dynamic routing: the classic results were written, but the
// dynamic routing stopped on a bad condition (its reason in the report and
// on the error stream).
inline constexpr int kExitDynamicFailed = 4;

}  // namespace flumex
