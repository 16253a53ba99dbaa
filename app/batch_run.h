// A data set run from the command line: read as "run an existing file" reads
// it, without questions, pauses or screen clearing, the report going to a
// file or to standard output.
#pragma once

#include <iosfwd>
#include <string>

namespace flumex {

struct BatchOptions {
  std::string dataset;    // data set file to run
  std::string report;     // report file; empty: standard output
  std::string plots_dir;  // folder for the plot screens as PNG; empty: none
};

// Exit status: 0 when the report was written; 1 when the data set is missing,
// unreadable, ends early or is refused, or the report cannot be written; 3
// when the report was written but the plot screens asked for could not be.
// Messages go to err.
int RunBatch(const BatchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace flumex
