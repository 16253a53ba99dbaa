// The progress line and the thread that redraws it.
#include "core/progress_bar.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace flumex {
namespace {

constexpr int kBarWidth = 20;
constexpr auto kRedraw = std::chrono::milliseconds(200);
// The terminal control that clears from the cursor to the end of the line.
constexpr std::string_view kEraseToLineEnd = "\x1b[K";

}  // namespace

std::string ProgressLine(std::uint64_t done, std::uint64_t total, const std::string& unit,
                         double elapsed_seconds) {
  // An empty job counts as complete, which also avoids dividing by zero.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  // Rounded down so that the bar fills only at the end: 999 of 1000 gives 19.98, hence 19 marks.
  // done must not exceed total, or the number of dots would go negative.
  const int filled = static_cast<int>(std::floor(fraction * kBarWidth));
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "]  ";
  line += std::to_string(done) + "/" + std::to_string(total) + " " + unit;
  if (elapsed_seconds > 0 && done > 0) {
    const double rate = static_cast<double>(done) / elapsed_seconds;
    char text[64];
    std::snprintf(text, sizeof text, "  %.0f/s", rate);
    line += text;
    if (done < total) {
      const double left = static_cast<double>(total - done) / rate;
      // Rounded up, so "0 s left" is not shown while items remain.
      std::snprintf(text, sizeof text, "  %.0f s left", std::ceil(left));
      line += text;
    }
  }
  return line;
}

ProgressBar::ProgressBar(std::ostream& out, const std::atomic<std::uint64_t>& done,
                         std::uint64_t total, std::string unit, bool active)
    : out_(out),
      done_(done),
      total_(total),
      unit_(std::move(unit)),
      active_(active),
      start_(std::chrono::steady_clock::now()) {
  if (!active_) return;
  thread_ = std::thread([this] {
    // The lock is released only during the wait. If the stop flag is already set, the loop ends
    // without drawing.
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, kRedraw, [this] { return stopping_; })) Draw();
  });
}

void ProgressBar::Draw() {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  // The erase-to-end-of-line control after the line wipes whatever a longer
  // line drawn before left there, however much longer it was.
  out_ << "\r" << ProgressLine(done_.load(std::memory_order_relaxed), total_, unit_, elapsed)
       << kEraseToLineEnd << std::flush;
}

void ProgressBar::Stop() {
  if (!active_) return;
  {
    // Setting the flag under the mutex keeps the wake-up from falling between the thread's check
    // and its sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined before the last Draw, so two threads never write to the stream at once.
  thread_.join();
  Draw();
  out_ << "\n" << std::flush;
  // Makes a second Stop, such as the destructor's after an explicit call, return before it joins
  // again.
  active_ = false;
}

}  // namespace flumex
