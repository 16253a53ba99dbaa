// Text from a file or the operator shown on the console or in a report: bytes
// a terminal cannot show as characters are written as \xNN escapes.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>

#include "core/record_sink.h"

namespace flumex {

// True when every byte is a printable character: ASCII from blank to tilde,
// or part of a well-formed UTF-8 character beyond ASCII.
bool IsPrintableText(std::string_view text);

// The text with each other byte (a control byte, DEL, a byte of no UTF-8
// character) written as \xNN with two lower-case hex digits.
std::string EscapeUnprintable(std::string_view text);

// Messages written to a stream, passed on line by line with the bytes of
// each line escaped as EscapeUnprintable does: for the messages of a command,
// which echo names and text from the command line and from files.
class EscapingLines : public std::streambuf {
 public:
  explicit EscapingLines(std::ostream& to) : to_(&to) {}
  EscapingLines(const EscapingLines&) = delete;
  EscapingLines& operator=(const EscapingLines&) = delete;
  ~EscapingLines() override { sync(); }

 protected:
  int_type overflow(int_type c) override;
  int sync() override;

 private:
  std::ostream* to_;
  std::string line_;
};

// A stream over EscapingLines.
class EscapingStream : public std::ostream {
 public:
  explicit EscapingStream(std::ostream& to) : std::ostream(nullptr), lines_(to) { rdbuf(&lines_); }

 private:
  EscapingLines lines_;
};

// Records passed on to another sink with their unprintable bytes escaped:
// the report, which people read, whether it goes to a file or to memory.
class EscapingSink : public RecordSink {
 public:
  explicit EscapingSink(RecordSink& to) : to_(&to) {}
  void set_target(RecordSink& to) { to_ = &to; }
  void PutRecord(std::string_view record, bool keep_open) override;

 private:
  RecordSink* to_;
};

}  // namespace flumex
