// "flumex breach DATASET": the data set read, checked and run as "flumex run"
// does it, then the breach cross-check written as text and, when asked, as
// JSON.
#pragma once

#include <iosfwd>
#include <string>

#include "breach/breach_check.h"

namespace flumex {

struct BreachCommandOptions {
  std::string dataset;  // data set file to run
  std::string report;   // cross-check text file; empty: standard output
  std::string json;     // JSON file; empty: none; "-": standard output
  BreachCheckOptions check;
};

// Exit status: 0 when everything asked for was written; 1 when the data set
// is missing, unreadable, ends early or is refused, or an output cannot be
// written; 2 when an option value cannot be used. Messages go to err.
int RunBreachCommand(const BreachCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flumex
