// The ensemble command: "flumex ensemble DATASET --members N" and its
// options, from the data set file to the table, the JSON and CSV files and
// the charts.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

#include "ensemble/ensemble_result.h"

namespace flumex {

struct EnsembleOptions {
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
  std::string report;     // table; empty: standard output
  std::string json;       // "-": standard output
  std::string csv;        // "-": standard output
  std::string plots_dir;  // empty: no charts
  bool dynamic = false;   // the members routed with the dynamic-wave equations
};

// The largest spread accepted, in log10 units (a factor of 10^4 at two
// standard deviations).
inline constexpr double kMaxSigma = 2.0;

// Exit status: 0 when every output asked for was written; 1 when an option,
// the data set or the members file is refused, the ensemble is too large,
// every member is refused, or an output cannot be written; 2 when more than
// one output is to go to standard output; 3 when the other outputs were
// written but the charts could not be. Messages go to err; the progress bar
// too, when err_is_terminal. With `kept`, the result of an ensemble that was
// computed is also handed back there.
int RunEnsembleCommand(const EnsembleOptions& options, std::ostream& out, std::ostream& err,
                       bool err_is_terminal, EnsembleResult* kept = nullptr);

}  // namespace flumex
