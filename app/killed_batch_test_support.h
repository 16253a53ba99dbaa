// Test helper: a batch run in a child process and killed outright (SIGKILL)
// once a few of its dams have their rows, as a pre-empted cluster job is.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <thread>

#include "app/batch_command.h"

namespace flumex::testing {

// The row files under the batch's output folder.
inline int BatchRowsWritten(const std::string& out_dir) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(out_dir)) {
    n += e.path().string().ends_with(".row.csv") ? 1 : 0;
  }
  return n;
}

// Runs the batch (each row written as soon as its dam's outputs are on disk,
// so the job is killed with some rows written and no summary, however fast
// it runs) and kills it once `rows` rows are there, or after a minute.
// Returns the rows written when it was killed.
inline int KillBatchAfterRows(BatchCommandOptions killed, int rows) {
  killed.sync_every_s = 0;
  std::filesystem::create_directories(killed.out_dir);
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // The job runs at the lowest priority, so that on a busy machine the
    // test still sees it half way.
    [[maybe_unused]] const int niceness = ::nice(19);
    std::ostringstream out, err;
    ::_exit(BatchCommand(killed, out, err));
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (BatchRowsWritten(killed.out_dir) < rows && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return BatchRowsWritten(killed.out_dir);
}

}  // namespace flumex::testing
