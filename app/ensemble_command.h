// The ensemble command: "flumex ensemble DATASET --members N" and its
// options, from the data set file to the table, the JSON and CSV files, the
// charts and the flood report document with the ensemble's bands.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "study/output_plan.h"

namespace flumex {

// The outputs in the plan: report (the table; empty: standard output unless
// the JSON or CSV goes there), json and csv ("-": standard output),
// plots_dir (the charts), html (the document with the bands).
struct EnsembleOptions : OutputPlan {
  EnsembleOptions() { command = StudyCommand::kEnsemble; }

  std::string dataset;
  std::uint64_t members = 0;  // 0: not given (a members file gives them)
  std::uint64_t seed = 1;
  std::uint32_t threads = 0;  // 0: every core
  double bw_sigma = 0.17;     // log10 standard deviations
  double tfm_sigma = 0.5;
  double n_sigma = 0.1;
  double vol_sigma = 0;
  std::string members_file;  // empty: members drawn
  std::string percentiles = "5,50,95";
  bool dynamic = false;  // the members routed with the dynamic-wave equations
};

// Parse, check the plan, load, run, write. Exit status: 0 when every output
// asked for was written; 1 when the data set or the members file is
// refused, the ensemble is too large for the memory, every member is
// refused, or an output cannot be written or names a file being read; 2
// when an option is out of its range, more than one output is to go to
// standard output or two name one file; 3 when the other outputs were
// written but the charts could not be. Messages go to err; the progress bar
// too, when err_is_terminal.
int EnsembleCommand(const EnsembleOptions& options, std::ostream& out, std::ostream& err,
                    bool err_is_terminal);

}  // namespace flumex
