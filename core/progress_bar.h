// A progress line on a terminal: items done of the total, the rate and the
// time left, redrawn in place at most a few times a second. Safe to call from
// many threads; draws nothing when it is not enabled (not a terminal).
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <mutex>
#include <string>

namespace flumex {

class ProgressBar {
 public:
  ProgressBar(std::ostream& out, std::size_t total, std::string unit, bool enabled);
  ~ProgressBar();
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Counts n more items done and redraws when enough time has passed.
  void Advance(std::size_t n = 1);
  // Draws the final state and ends the line (once).
  void Finish();

  // The line drawn for done items after elapsed seconds (for tests).
  static std::string Line(std::size_t done, std::size_t total, const std::string& unit,
                          double elapsed_s);

 private:
  void Draw(std::size_t done);

  std::ostream& out_;
  const std::size_t total_;
  const std::string unit_;
  const bool enabled_;
  const std::chrono::steady_clock::time_point start_;
  std::atomic<std::size_t> done_{0};
  std::atomic<long long> next_draw_ns_{0};
  std::mutex draw_;
  bool finished_ = false;
};

// True when the stream is standard error and standard error is a terminal.
bool StderrIsTerminal();

}  // namespace flumex
