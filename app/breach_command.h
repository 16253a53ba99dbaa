// "flumex breach DATASET": the data set read, checked and run as "flumex run"
// does it, then the breach cross-check written as text and, when asked, as
// JSON and in the flood report document.
#pragma once

#include <iosfwd>
#include <string>

#include "breach/breach_check.h"
#include "study/output_plan.h"

namespace flumex {

// The outputs in the plan: report (the cross-check text, "-" standard
// output; empty: standard output unless the JSON goes there), json (the
// run's results with the cross-check), html (the document with it).
struct BreachCommandOptions : OutputPlan {
  BreachCommandOptions() { command = StudyCommand::kBreach; }

  std::string dataset;  // data set file to run
  BreachCheckOptions check;
};

// Parse, check the plan, load, run, write. Exit status: 0 when everything
// asked for was written; 1 when the data set is missing, unreadable, ends
// early or is refused (nothing is then written), or an output cannot be
// written or names the data set; 2 when an option value cannot be used,
// more than one output is to go to standard output or two name one file.
// Messages go to err.
int BreachCommand(const BreachCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flumex
