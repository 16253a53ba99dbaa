// The progress line drawn on standard error while a long job runs.
#include "core/progress_bar.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ostream>

namespace flumex {
namespace {

constexpr long long kRedrawNs = 200'000'000;  // at most five redraws a second
constexpr int kBarWidth = 30;

std::string Duration(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "--:--";
  long long s = std::llround(seconds);
  char text[32];
  if (s >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
  } else {
    std::snprintf(text, sizeof text, "%02lld:%02lld", s / 60, s % 60);
  }
  return text;
}

}  // namespace

ProgressBar::ProgressBar(std::ostream& out, std::size_t total, std::string unit, bool enabled)
    : out_(out),
      total_(total),
      unit_(std::move(unit)),
      enabled_(enabled),
      start_(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
  Finish();
}

std::string ProgressBar::Line(std::size_t done, std::size_t total, const std::string& unit,
                              double elapsed_s) {
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  const double rate = elapsed_s > 0 ? static_cast<double>(done) / elapsed_s : 0.0;
  const double left = rate > 0 ? static_cast<double>(total - done) / rate : -1.0;
  char text[160];
  std::snprintf(text, sizeof text, "[%s] %zu/%zu %s  %.0f/s  %s left", bar.c_str(), done, total,
                unit.c_str(), rate, Duration(left).c_str());
  return text;
}

void ProgressBar::Draw(std::size_t done) {
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  out_ << '\r' << Line(done, total_, unit_, elapsed) << "\x1b[K" << std::flush;
}

void ProgressBar::Advance(std::size_t n) {
  const std::size_t done = done_.fetch_add(n) + n;
  if (!enabled_) return;
  const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                            std::chrono::steady_clock::now() - start_)
                            .count();
  long long due = next_draw_ns_.load();
  if (now < due) return;
  std::unique_lock<std::mutex> lock(draw_, std::try_to_lock);
  if (!lock.owns_lock() || finished_) return;
  next_draw_ns_.store(now + kRedrawNs);
  Draw(done);
}

void ProgressBar::Finish() {
  if (!enabled_) return;
  std::lock_guard<std::mutex> lock(draw_);
  if (finished_) return;
  finished_ = true;
  Draw(done_.load());
  out_ << '\n' << std::flush;
}

bool StderrIsTerminal() {
  return ::isatty(STDERR_FILENO) != 0;
}

}  // namespace flumex
