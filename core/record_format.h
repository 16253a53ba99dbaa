// The record notation: a layout string such as "5X,A5,5X,2F8.1" parsed once
// into descriptors, then applied to write values into text records or to read
// fields from them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace flumex {

// One item of a parsed layout. Groups hold their items; repeat counts are
// kept, not expanded.
struct Descriptor {
  enum class Kind {
    kInteger,   // Iw or Iw.m
    kReal,      // Fw.d
    kText,      // Aw, or A (width 0: the value's own length)
    kSkip,      // nX
    kLiteral,   // 'text'
    kSlash,     // /  (end the record)
    kKeepOpen,  // \  (the record stays open: a prompt)
    kGroup,     // r(...)
  };
  Kind kind = Kind::kSkip;
  int repeat = 1;  // r in rIw, rFw.d, rAw, r(...)
  int width = 0;   // w (n for nX)
  int digits = 0;  // d of Fw.d, m of Iw.m (-1: no m)
  std::string literal;
  std::vector<Descriptor> items;  // of a group
};

class RecordFormat {
 public:
  // Parses a layout; a malformed layout is a programming error and throws
  // std::logic_error naming the layout and the column.
  explicit RecordFormat(std::string_view layout);

  // Parsed once per distinct layout string and kept for the program run.
  static const RecordFormat& Get(std::string_view layout);

  const std::vector<Descriptor>& items() const { return items_; }
  const std::string& text() const { return text_; }
  // Index in items() of the last top-level group, where a layout with more
  // values than data descriptors is taken up again (-1: from the start).
  int reversion_point() const { return reversion_; }

 private:
  std::string text_;
  std::vector<Descriptor> items_;
  int reversion_ = -1;
};

// A value written by a data descriptor: an integer for I, a real for F, a
// fixed-length text for A (its declared length is the view's length).
using FieldValue = std::variant<std::int32_t, float, std::string_view>;

// The values of one write, in order. Arrays are appended with Add.
class Values {
 public:
  Values() = default;
  Values(std::initializer_list<FieldValue> v) : items_(v) {}
  Values& Add(FieldValue v) {
    items_.push_back(v);
    return *this;
  }
  Values& Add(const float* first, int count) {
    for (int k = 0; k < count; ++k) items_.emplace_back(first[k]);
    return *this;
  }
  std::span<const FieldValue> span() const { return items_; }

 private:
  std::vector<FieldValue> items_;
};

// The text records produced by one write. keep_open: the layout ended with a
// backslash, so the last record is not ended (the cursor stays after it).
struct FormattedRecords {
  std::vector<std::string> records;
  bool keep_open = false;
};

FormattedRecords FormatRecords(const RecordFormat& format, std::span<const FieldValue> values);

// Single-field formatting, as the writer does it (exposed for tests and for
// the plots' number labels).
std::string FormatInteger(std::int32_t value, int width, int min_digits);
std::string FormatReal(float value, int width, int decimals);
// The same fields appended to a record being built.
void AppendInteger(std::string& out, std::int32_t value, int width, int min_digits);
void AppendReal(std::string& out, float value, int width, int decimals);

// A character variable being read: the field is stored in *text, blank-padded
// to its declared length.
struct TextTarget {
  std::string* text;
  int length;
};
using FieldTarget = std::variant<std::int32_t*, float*, TextTarget>;
using NumberTarget = std::variant<std::int32_t*, float*>;

enum class ReadStatus { kDone, kEndOfFile, kReadError };

// Something text records are read from, one line at a time.
class LineSource {
 public:
  virtual ~LineSource() = default;
  // The next line without its line end (CR LF or LF); false at end of input.
  virtual bool ReadLine(std::string& line) = 0;
  // The name of what is read (a file's path; empty when it has none) and
  // the number of the line read last (1 for the first; 0 before any), for
  // messages that say where.
  virtual std::string_view name() const { return {}; }
  virtual std::size_t line_number() const { return 0; }
  // Why the input ended before its end ("line 3 is longer than ...", a read
  // error and its cause); empty when it ended at its end.
  virtual std::string ReadFault() const { return {}; }
};

// Where a record could not be read: the field (the 0-based index of its
// target), its columns (1-based, ends included), the text found there
// without its blanks, and whether a whole number was expected (else any
// number).
struct ReadFailure {
  std::size_t field = 0;
  std::size_t first_column = 0;
  std::size_t last_column = 0;
  std::string text;
  bool whole_number = false;
};

// Lines read from a text held in memory (a data set in a test, or one made
// by a program): LF or CR LF ends, a last line without its end read whole.
class TextLineSource : public LineSource {
 public:
  // name: what the text is called in messages (a file's path), or none.
  explicit TextLineSource(std::string text, std::string name = {})
      : text_(std::move(text)), name_(std::move(name)) {}
  bool ReadLine(std::string& line) override;
  std::string_view name() const override { return name_; }
  std::size_t line_number() const override { return lines_; }

 private:
  std::string text_;
  std::string name_;
  std::size_t next_ = 0;
  std::size_t lines_ = 0;
};

// Reads one record list with the layout into the targets. A failed read
// leaves the targets read before the failure with their new values.
ReadStatus ReadRecords(LineSource& source, const RecordFormat& format,
                       std::span<const FieldTarget> targets);
ReadStatus ReadRecords(LineSource& source, std::string_view layout,
                       std::initializer_list<FieldTarget> targets);
// The same, saying in `failure` where a read error was met.
ReadStatus ReadRecords(LineSource& source, std::string_view layout,
                       std::initializer_list<FieldTarget> targets, ReadFailure* failure);

// Reads typed numbers separated by blanks, commas or line ends, continuing on
// further lines until every target has a value.
ReadStatus ReadFreeForm(LineSource& source, std::span<const NumberTarget> targets);
ReadStatus ReadFreeForm(LineSource& source, std::initializer_list<NumberTarget> targets);

}  // namespace flumex
