// Test helper for command-line runs: a run of the batch options with its exit
// status and what it wrote on standard output and standard error.
#pragma once

#include <sstream>
#include <string>

#include "app/batch_run.h"

namespace flumex::testing {

struct BatchResult {
  int status;
  std::string out;
  std::string err;
};

inline BatchResult Batch(const BatchOptions& options) {
  std::ostringstream out, err;
  const int status = RunBatch(options, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace flumex::testing
