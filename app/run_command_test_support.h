// Test helpers for command-line runs: a run of the run command's options, or of the
// whole command line, with its exit status and what it wrote on standard
// output and standard error.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_command.h"

namespace flumex::testing {

struct CommandOutcome {
  int status;
  std::string out;
  std::string err;
};

inline CommandOutcome RunCaptured(const RunCommandOptions& options) {
  std::ostringstream out, err;
  const int status = RunCommand(options, out, err);
  return {status, out.str(), err.str()};
}

// flumex with the words after the program's name, standard output and
// standard error captured.
inline CommandOutcome RunFlumex(std::vector<std::string> words) {
  words.insert(words.begin(), "flumex");
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  const int status = FlumexMain(static_cast<int>(words.size()), argv.data());
  std::string out = ::testing::internal::GetCapturedStdout();
  return {status, std::move(out), ::testing::internal::GetCapturedStderr()};
}

}  // namespace flumex::testing
