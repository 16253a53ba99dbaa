// The progress of a long ensemble on a terminal: members done, the rate and
// the time left, redrawn in place on one line.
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

// One line of the bar (without the carriage return that redraws it):
// "[#######.............]  35000/100000 members  23400/s  3 s left".
std::string ProgressLine(std::uint64_t done, std::uint64_t total, double elapsed_seconds);

// Redraws the line on `out` a few times a second from a thread of its own
// while the counter climbs, and once more with the final count when
// stopped. Constructed inactive, it draws nothing at all.
class MemberProgressBar {
 public:
  MemberProgressBar(std::ostream& out, const std::atomic<std::uint64_t>& done, std::uint64_t total,
                    bool active);
  ~MemberProgressBar() { Stop(); }
  MemberProgressBar(const MemberProgressBar&) = delete;
  MemberProgressBar& operator=(const MemberProgressBar&) = delete;

  void Stop();

 private:
  void Draw();

  std::ostream& out_;
  const std::atomic<std::uint64_t>& done_;
  std::uint64_t total_;
  bool active_;
  std::chrono::steady_clock::time_point start_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace flumex
