// Where the plot screens read their keys: the console, a window or a script.
// Keys arrive as a PC keyboard gives them: a character code, or 0 followed
// by the scan code for an extended key (arrows, Page Up, Page Down...).
#pragma once

#include <cstdint>
#include <deque>
#include <istream>
#include <vector>

namespace flumex {

inline constexpr std::int32_t kKeyEscape = 27;
inline constexpr std::int32_t kKeyEnter = 13;
inline constexpr std::int32_t kKeyEndOfInput = 4;  // Ctrl-D
inline constexpr std::int32_t kKeyExtended = 0;    // a scan code follows
inline constexpr std::int32_t kScanUp = 72;
inline constexpr std::int32_t kScanPageUp = 73;
inline constexpr std::int32_t kScanLeft = 75;
inline constexpr std::int32_t kScanRight = 77;
inline constexpr std::int32_t kScanDown = 80;
inline constexpr std::int32_t kScanPageDown = 81;
inline constexpr std::int32_t kScanHome = 71;
inline constexpr std::int32_t kScanEnd = 79;
inline constexpr std::int32_t kScanInsert = 82;
inline constexpr std::int32_t kScanDelete = 83;
inline constexpr std::int32_t kScanOther = 133;  // an extended key without a code of its own

class KeySource {
 public:
  virtual ~KeySource() = default;
  // One code; waits for a key. When no key can come any more (end of input,
  // the window closed) every read gives ESC, so nothing waits for ever.
  virtual std::int32_t ReadCode() = 0;
};

// Codes given in advance; ESC after the last.
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::vector<std::int32_t> codes) : codes_(codes.begin(), codes.end()) {}
  std::int32_t ReadCode() override;
  std::int32_t codes_read() const { return read_; }
  std::size_t codes_left() const { return codes_.size(); }

  // Helpers for scripts: the codes of one extended key.
  static std::vector<std::int32_t> Extended(std::int32_t scan) { return {kKeyExtended, scan}; }

 private:
  std::deque<std::int32_t> codes_;
  std::int32_t read_ = 0;
};

// Keys typed on the console. A terminal (tty_fd >= 0) is read in raw mode,
// one key at a time without echo; otherwise the stream is read as it comes.
// ANSI sequences become extended keys: ESC [ A the Up arrow, ESC [ 5 ~ Page
// Up, ESC [ 6 ~ Page Down and so on; Enter is 13. The end of the console's
// input, met here or before (a stream already at its end), and Ctrl-D, which
// raw mode delivers as byte 4, end the keys: every read gives ESC.
class ConsoleKeys : public KeySource {
 public:
  explicit ConsoleKeys(std::istream& in, int tty_fd = -1)
      : in_(in), tty_fd_(tty_fd), ended_(in.eof()) {}
  std::int32_t ReadCode() override;
  // The keys ended with the console's input.
  bool ended() const { return ended_; }

  // Throws away what was typed on the terminal of the stream and not read
  // (keys pressed while a window had the focus would reach the shell).
  static void DiscardTyped(const std::istream& in);

  // The terminal descriptor to use for a console stream: 0 when the stream
  // is the standard input and that is a terminal, else -1.
  static int TerminalFor(const std::istream& in);

 private:
  int NextByte(bool waiting);  // -1 at the end of input or when nothing follows soon
  void Decode(int first);

  std::istream& in_;
  int tty_fd_;
  bool ended_ = false;
  std::deque<std::int32_t> pending_;
};

}  // namespace flumex
