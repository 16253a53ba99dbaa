// The progress of a long job on a terminal (the members of an ensemble, the
// data sets of a batch): items done, the rate and the time left, redrawn in
// place on one line.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace flumex {

// One line of the bar (without the carriage return that redraws it), unit
// naming the items: "[#######.............]  35000/100000 members  23400/s  3 s left".
std::string ProgressLine(std::uint64_t done, std::uint64_t total, const std::string& unit,
                         double elapsed_seconds);

// Redraws the line on `out` a few times a second from a thread of its own
// while the counter climbs, and once more with the final count when
// stopped. Constructed inactive, it draws nothing at all.
class ProgressBar {
 public:
  ProgressBar(std::ostream& out, const std::atomic<std::uint64_t>& done, std::uint64_t total,
              std::string unit, bool active);
  ~ProgressBar() { Stop(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  void Stop();

 private:
  void Draw();

  std::ostream& out_;
  const std::atomic<std::uint64_t>& done_;
  std::uint64_t total_;
  std::string unit_;
  bool active_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace flumex
