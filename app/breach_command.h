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
  std::string report;   // cross-check text file, "-" standard output; empty: standard
                        // output unless the JSON goes there
  std::string json;     // the run's results with the cross-check as JSON, "-" standard
                        // output; empty: none
  std::string html;     // the flood report document with the cross-check; empty: none
  BreachCheckOptions check;
};

// Exit status: 0 when everything asked for was written; 1 when the data set
// is missing, unreadable, ends early or is refused (nothing is then written),
// or an output cannot be written or names the data set; 2 when an option
// value cannot be used or both outputs are to go to standard output.
// Messages go to err.
int RunBreachCommand(const BreachCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flumex
