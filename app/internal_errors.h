// Programming errors that escape a run (a record layout that does not parse
// or does not fit its values) end the program with a message naming what
// failed, never with an uncaught exception.
#pragma once

#include <functional>
#include <iosfwd>

namespace flumex {

// Runs body and returns its status. A std::exception that escapes it is
// written to err as "flumex: internal error: ..." (a layout error names the
// layout and the column or value) and gives status 1.
int ReportingInternalErrors(const std::function<int()>& body, std::ostream& err);

}  // namespace flumex
