// Scripted keys and console keys with ANSI key sequences.
#include "plots/key_source.h"

#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <iostream>
#include <string>

namespace flumex {
namespace {

// How long a terminal may take to deliver the rest of a key sequence.
constexpr int kSequenceWaitMs = 50;

// Raw mode for the time of one key: no line editing, no echo.
class RawTerminal {
 public:
  explicit RawTerminal(int fd) : fd_(fd) {
    if (fd_ < 0 || tcgetattr(fd_, &saved_) != 0) {
      fd_ = -1;
      return;
    }
    termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(fd_, TCSANOW, &raw);
  }
  ~RawTerminal() {
    if (fd_ >= 0) tcsetattr(fd_, TCSANOW, &saved_);
  }
  RawTerminal(const RawTerminal&) = delete;
  RawTerminal& operator=(const RawTerminal&) = delete;

 private:
  int fd_;
  termios saved_{};
};

}  // namespace

std::int32_t ScriptedKeys::ReadCode() {
  ++read_;
  if (codes_.empty()) return kKeyEscape;
  const std::int32_t c = codes_.front();
  codes_.pop_front();
  return c;
}

int ConsoleKeys::TerminalFor(const std::istream& in) {
  return (&in == &std::cin && isatty(0)) ? 0 : -1;
}

void ConsoleKeys::DiscardTyped(const std::istream& in) {
  const int fd = TerminalFor(in);
  if (fd >= 0) tcflush(fd, TCIFLUSH);
}

// waiting: the first byte of a key, read however long it takes; otherwise a
// byte that belongs to a sequence already begun, taken only when it is
// there (a terminal gets a short time to deliver it).
int ConsoleKeys::NextByte(bool waiting) {
  if (ended_) return -1;
  if (tty_fd_ >= 0) {
    if (!waiting) {
      pollfd p{tty_fd_, POLLIN, 0};
      if (poll(&p, 1, kSequenceWaitMs) <= 0) return -1;
    }
    unsigned char byte = 0;
    const ssize_t got = read(tty_fd_, &byte, 1);
    if (got != 1) {
      ended_ = true;
      return -1;
    }
    return byte;
  }
  if (!waiting && in_.rdbuf()->in_avail() <= 0 && &in_ != &std::cin) return -1;
  const int c = in_.get();
  if (c == std::char_traits<char>::eof()) {
    ended_ = true;
    return -1;
  }
  return static_cast<unsigned char>(c);
}

void ConsoleKeys::Decode(int first) {
  if (first == 0) {  // a PC extended key as it stands
    const int scan = NextByte(false);
    pending_.push_back(kKeyExtended);
    pending_.push_back(scan < 0 ? kScanOther : scan);
    return;
  }
  if (first == '\n' || first == '\r') {
    pending_.push_back(kKeyEnter);
    return;
  }
  if (first != 27) {
    pending_.push_back(first);
    return;
  }
  const int intro = NextByte(false);
  if (intro != '[' && intro != 'O') {
    pending_.push_back(kKeyEscape);
    if (intro >= 0) Decode(intro);
    return;
  }
  std::string params;
  int final_byte = -1;
  for (int guard = 0; guard < 16; ++guard) {
    const int b = NextByte(false);
    if (b < 0) break;
    if (b >= 0x40 && b <= 0x7E) {
      final_byte = b;
      break;
    }
    params += static_cast<char>(b);
  }
  std::int32_t scan = kScanOther;
  switch (final_byte) {
    case 'A':
      scan = kScanUp;
      break;
    case 'B':
      scan = kScanDown;
      break;
    case 'C':
      scan = kScanRight;
      break;
    case 'D':
      scan = kScanLeft;
      break;
    case 'H':
      scan = kScanHome;
      break;
    case 'F':
      scan = kScanEnd;
      break;
    case '~':
      if (params == "5") scan = kScanPageUp;
      if (params == "6") scan = kScanPageDown;
      if (params == "1" || params == "7") scan = kScanHome;
      if (params == "4" || params == "8") scan = kScanEnd;
      if (params == "2") scan = kScanInsert;
      if (params == "3") scan = kScanDelete;
      break;
    default:
      break;
  }
  pending_.push_back(kKeyExtended);
  pending_.push_back(scan);
}

std::int32_t ConsoleKeys::ReadCode() {
  if (pending_.empty()) {
    RawTerminal raw(tty_fd_);
    const int first = NextByte(true);
    if (first == kKeyEndOfInput) ended_ = true;
    if (first < 0 || first == kKeyEndOfInput) return kKeyEscape;
    Decode(first);
  }
  const std::int32_t c = pending_.front();
  pending_.pop_front();
  return c;
}

}  // namespace flumex
