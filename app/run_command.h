// "flumex run DATASET": the data set read as "run an existing file" reads it,
// without questions, pauses or screen clearing, the report going to a file
// or to standard output, the results as JSON and CSV beside it.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>

#include "dynamic/dynamic_result.h"
#include "study/output_plan.h"
#include "study/study.h"

namespace flumex {

// The data set to run, the outputs (report, JSON, CSV, document, plots and
// their units, in the plan), and the dynamic routing on request.
struct RunCommandOptions : OutputPlan {
  RunCommandOptions() { command = StudyCommand::kRun; }
  RunCommandOptions(std::string dataset_path, std::string report_path, std::string plots_folder)
      : dataset(std::move(dataset_path)) {
    command = StudyCommand::kRun;
    report = std::move(report_path);
    plots_dir = std::move(plots_folder);
  }

  std::string dataset;       // data set file to run; "-": dataset_text
  std::string dataset_text;  // the cards when dataset is "-" (standard input)
  bool dynamic = false;      // the dynamic-wave routing beside the classic run
  DynamicChoice routing;     // inflow, scheme and failure of the dynamic routing
};

// Parse, check the plan, load, run, write. Exit status: 0 when everything
// asked for was written; 1 when the data set is missing, unreadable, ends
// early or is refused (no JSON or CSV is then written), an output names the
// data set, or the report, the JSON or the CSV cannot be written; 2 when
// more than one of them is to go to standard output or two name one file; 3
// when the rest was written but the plot screens asked for (or the dynamic
// routing's charts) could not be; 4 when, with dynamic, everything of the
// classic run was written but the dynamic routing stopped on a bad
// condition. Messages go to err.
int RunCommand(const RunCommandOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flumex
