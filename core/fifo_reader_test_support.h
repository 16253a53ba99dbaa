// A reader for a FIFO that a test writes through: there before the writer
// opens, reading until the writer closes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace flumex {

// The reader of a FIFO, there from construction on (a writer opening the
// FIFO without waiting finds it), reading in a thread of its own until the
// writer closes it; Received waits for that.
class FifoReader {
 public:
  explicit FifoReader(const std::string& fifo)
      : fd_(open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {
    thread_ = std::thread([this] {
      char buffer[4096];
      struct pollfd wait {};
      wait.fd = fd_;
      wait.events = POLLIN;
      while (fd_ >= 0 && poll(&wait, 1, -1) >= 0) {
        const ssize_t n = read(fd_, buffer, sizeof buffer);
        if (n == 0) break;  // the writer came and went
        if (n > 0) received_.append(buffer, static_cast<std::size_t>(n));
      }
    });
  }
  ~FifoReader() { Received(); }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  const std::string& Received() {
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    return received_;
  }

 private:
  int fd_;
  std::string received_;
  std::thread thread_;
};

}  // namespace flumex
