// Reading fixed-column fields (cards, catalog records, answers) and typed
// free-form numbers.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "core/record_format.h"

namespace flumex {
namespace {

// Turns lines from a LineSource into typed values by two routes. The fixed-column route walks the
// descriptors of a RecordFormat while RecordReader tracks the current line, the column reached and
// the next target. The free-form route ignores columns and splits lines at blanks and commas. Both
// parse numbers with ParseNumber, and both store values as they go, so a failure leaves earlier
// targets changed.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Parses the text of a numeric field with blanks and tabs already removed.
// implied_decimals applies to a real without a decimal point; -1 reads an
// integer.
bool ParseNumber(std::string_view s, int implied_decimals, bool integer, double& out) {
  // An empty field is a valid zero, which is how blank columns in a record read as 0.
  if (s.empty()) {
    out = 0;
    return true;
  }
  std::size_t k = 0;
  bool negative = false;
  if (s[k] == '+' || s[k] == '-') negative = s[k++] == '-';
  std::string mantissa;
  bool point = false;
  bool any_digit = false;
  for (; k < s.size(); ++k) {
    char c = s[k];
    if (c >= '0' && c <= '9') {
      mantissa.push_back(c);
      any_digit = true;
    } else if (c == '.' && !point && !integer) {
      point = true;
      mantissa.push_back('.');
    } else {
      break;
    }
  }
  // A lone sign or point is an error, unlike a field with nothing in it.
  if (!any_digit) return false;
  long exponent = 0;
  if (k < s.size()) {
    if (integer) return false;
    char e = s[k];
    if (e != 'E' && e != 'e' && e != 'D' && e != 'd') return false;
    ++k;
    bool exp_negative = false;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) exp_negative = s[k++] == '-';
    if (k >= s.size()) return false;
    for (; k < s.size(); ++k) {
      if (s[k] < '0' || s[k] > '9') return false;
      // Further digits are still checked but no longer added, so the exponent stays below 1000000
      // and cannot overflow.
      if (exponent < 100000) exponent = exponent * 10 + (s[k] - '0');
    }
    if (exp_negative) exponent = -exponent;
  }
  if (integer) {
    errno = 0;
    long long v = std::strtoll(mantissa.c_str(), nullptr, 10);
    if (negative) v = -v;
    // The sign is applied in 64 bits before the range test, so -2147483648 is accepted and
    // 2147483648 is refused.
    if (errno == ERANGE || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max()) {
      return false;
    }
    out = static_cast<double>(v);
    return true;
  }
  // The implied point counts from the right and adds to a typed exponent: with 2 decimals, 1234
  // becomes 1234e-2 = 12.34 and 1234E1 becomes 1234e-1 = 123.4. A typed point overrides it.
  if (!point && implied_decimals > 0) exponent -= implied_decimals;
  std::string text = (negative ? "-" : "") + mantissa + "e" + std::to_string(exponent);
  errno = 0;
  float v = std::strtof(text.c_str(), nullptr);
  // ERANGE alone is not enough to refuse, since strtof may also set it for a value too small for a
  // float; such a value is kept as the tiny number or zero returned.
  if (errno == ERANGE && std::isinf(v)) return false;
  if (!std::isfinite(v)) return false;
  out = static_cast<double>(v);
  return true;
}

// The target's type, not the descriptor's letter, picks the parsing: an integer target refuses a
// decimal point even under F. The target is written only after a successful parse.
bool StoreNumber(const FieldTarget& target, std::string_view text, int decimals) {
  double value = 0;
  if (std::holds_alternative<std::int32_t*>(target)) {
    if (!ParseNumber(text, -1, true, value)) return false;
    *std::get<std::int32_t*>(target) = static_cast<std::int32_t>(value);
    return true;
  }
  if (std::holds_alternative<float*>(target)) {
    if (!ParseNumber(text, decimals, false, value)) return false;
    *std::get<float*>(target) = static_cast<float>(value);
    return true;
  }
  return false;  // a text variable under a numeric descriptor
}

// Serves a single read: the target index and the stop flag are never reset. Source, format and
// targets are borrowed and must outlive Run.
class RecordReader {
 public:
  RecordReader(LineSource& source, const RecordFormat& format, std::span<const FieldTarget> targets,
               ReadFailure* failure)
      : source_(source), format_(format), targets_(targets), failure_(failure) {}

  // Reads a line even when there are no targets. When the layout runs out before the targets, it
  // resumes on a new line: 2F5.1 with three targets takes two values from the first line and one
  // from the second.
  ReadStatus Run() {
    if (!NextLine()) return ReadStatus::kEndOfFile;
    const auto& items = format_.items();
    std::size_t start = 0;
    for (;;) {
      std::size_t used_before = next_;
      ReadStatus status = WalkList(items, start);
      if (status != ReadStatus::kDone || stopped_) return status;
      // A pass that filled no target ends the read, because repeating a layout without data
      // descriptors would consume lines without progress.
      if (next_ >= targets_.size() || next_ == used_before) return ReadStatus::kDone;
      if (!NextLine()) return ReadStatus::kEndOfFile;
      start =
          format_.reversion_point() < 0 ? 0 : static_cast<std::size_t>(format_.reversion_point());
    }
  }

 private:
  bool NextLine() {
    pos_ = 0;
    return source_.ReadLine(line_);
  }

  // Both loops test the stop flag so that a stop inside nested groups also ends the lists and
  // repeats around them.
  ReadStatus WalkList(const std::vector<Descriptor>& items, std::size_t first) {
    for (std::size_t k = first; k < items.size() && !stopped_; ++k) {
      const Descriptor& d = items[k];
      for (int r = 0; r < d.repeat && !stopped_; ++r) {
        ReadStatus status = WalkOne(d);
        if (status != ReadStatus::kDone) return status;
      }
    }
    return ReadStatus::kDone;
  }

  ReadStatus WalkOne(const Descriptor& d) {
    switch (d.kind) {
      case Descriptor::Kind::kGroup:
        return WalkList(d.items, 0);
      case Descriptor::Kind::kSkip:
        // The column may pass the end of the line; later fields then read as blanks.
        pos_ += static_cast<std::size_t>(d.width);
        return ReadStatus::kDone;
      case Descriptor::Kind::kLiteral:
        pos_ += d.literal.size();
        return ReadStatus::kDone;
      case Descriptor::Kind::kSlash:
        // Still runs after the last target is filled, since only a further data descriptor stops
        // the walk. A layout of I5 followed by a slash therefore needs a second line even for one
        // target.
        if (!NextLine()) return ReadStatus::kEndOfFile;
        return ReadStatus::kDone;
      case Descriptor::Kind::kKeepOpen:
        return ReadStatus::kDone;
      case Descriptor::Kind::kText:
        if (next_ >= targets_.size()) {
          stopped_ = true;
          return ReadStatus::kDone;
        }
        // The index moves on before the field is read, which is why Number reports next_ - 1 on
        // failure.
        return Text(d, targets_[next_++]);
      case Descriptor::Kind::kInteger:
      case Descriptor::Kind::kReal:
        if (next_ >= targets_.size()) {
          stopped_ = true;
          return ReadStatus::kDone;
        }
        return Number(d, targets_[next_++]);
    }
    return ReadStatus::kDone;
  }

  // The next w columns, blank beyond the end of the line.
  std::string Columns(std::size_t w) {
    std::string field;
    // The test is needed because substr throws when the start lies beyond the end of the line.
    if (pos_ < line_.size()) field = line_.substr(pos_, w);
    field.resize(w, ' ');
    pos_ += w;
    return field;
  }

  ReadStatus Text(const Descriptor& d, const FieldTarget& target) {
    if (!std::holds_alternative<TextTarget>(target)) return ReadStatus::kReadError;
    TextTarget t = std::get<TextTarget>(target);
    std::size_t length = static_cast<std::size_t>(t.length);
    std::size_t w = d.width == 0 ? length : static_cast<std::size_t>(d.width);
    std::string field = Columns(w);
    // A field wider than the variable keeps its rightmost characters: ABCDE under A5 into length 3
    // gives CDE. A narrower one is padded on the right.
    if (w >= length) {
      *t.text = field.substr(w - length);
    } else {
      *t.text = field + std::string(length - w, ' ');
    }
    return ReadStatus::kDone;
  }

  // Blanks are dropped wherever they stand, so "1 2" reads as 12. A comma ends the field early:
  // with width 5 on "12,34", the value is 12 and the next field starts at the 3.
  ReadStatus Number(const Descriptor& d, const FieldTarget& target) {
    std::string compact;
    std::size_t end = pos_ + static_cast<std::size_t>(d.width);
    std::size_t k = pos_;
    for (; k < end; ++k) {
      char c = k < line_.size() ? line_[k] : ' ';
      if (c == ',') {
        ++k;  // the next field begins directly after the comma
        break;
      }
      if (!IsBlank(c)) compact.push_back(c);
    }
    const std::size_t first = pos_;
    pos_ = k;
    int decimals = d.kind == Descriptor::Kind::kReal ? d.digits : 0;
    if (StoreNumber(target, compact, decimals)) return ReadStatus::kDone;
    if (failure_ != nullptr) {
      failure_->field = next_ - 1;
      failure_->first_column = first + 1;
      // The exclusive 0-based end equals the inclusive 1-based last column: width 5 from offset 10
      // is columns 11 to 15. The full width is reported even if a comma cut the field short.
      failure_->last_column = end;
      failure_->text = compact;
      failure_->whole_number = std::holds_alternative<std::int32_t*>(target);
    }
    return ReadStatus::kReadError;
  }

  LineSource& source_;
  const RecordFormat& format_;
  std::span<const FieldTarget> targets_;
  ReadFailure* failure_;
  std::size_t next_ = 0;
  std::string line_;
  std::size_t pos_ = 0;
  bool stopped_ = false;
};

}  // namespace

ReadStatus ReadRecords(LineSource& source, const RecordFormat& format,
                       std::span<const FieldTarget> targets) {
  return RecordReader(source, format, targets, nullptr).Run();
}

ReadStatus ReadRecords(LineSource& source, std::string_view layout,
                       std::initializer_list<FieldTarget> targets) {
  return ReadRecords(source, layout, targets, nullptr);
}

ReadStatus ReadRecords(LineSource& source, std::string_view layout,
                       std::initializer_list<FieldTarget> targets, ReadFailure* failure) {
  // The reader runs within this one expression, while the caller's initializer list behind the
  // span is still alive.
  return RecordReader(source, RecordFormat::Get(layout),
                      std::span<const FieldTarget>(targets.begin(), targets.size()), failure)
      .Run();
}

// Runs of separators count as one, so "1,,2" yields two values and an empty line yields none.
// Whatever follows the last needed value on its line is dropped, and with no targets no line is
// read.
ReadStatus ReadFreeForm(LineSource& source, std::span<const NumberTarget> targets) {
  std::size_t next = 0;
  std::string line;
  while (next < targets.size()) {
    if (!source.ReadLine(line)) return ReadStatus::kEndOfFile;
    std::size_t k = 0;
    while (next < targets.size()) {
      while (k < line.size() && (IsBlank(line[k]) || line[k] == ',')) ++k;
      if (k >= line.size()) break;
      std::size_t start = k;
      while (k < line.size() && !IsBlank(line[k]) && line[k] != ',') ++k;
      std::string_view token(line.data() + start, k - start);
      const NumberTarget& target = targets[next];
      double value = 0;
      if (std::holds_alternative<std::int32_t*>(target)) {
        if (!ParseNumber(token, -1, true, value)) return ReadStatus::kReadError;
        *std::get<std::int32_t*>(target) = static_cast<std::int32_t>(value);
      } else {
        if (!ParseNumber(token, 0, false, value)) return ReadStatus::kReadError;
        *std::get<float*>(target) = static_cast<float>(value);
      }
      ++next;
    }
  }
  return ReadStatus::kDone;
}

ReadStatus ReadFreeForm(LineSource& source, std::initializer_list<NumberTarget> targets) {
  return ReadFreeForm(source, std::span<const NumberTarget>(targets.begin(), targets.size()));
}

// A final line end does not produce an extra empty line: "A\n" gives one line, then false. At the
// end of the text the caller's string is left as it was.
bool TextLineSource::ReadLine(std::string& line) {
  if (next_ >= text_.size()) return false;
  std::size_t end = text_.find('\n', next_);
  if (end == std::string::npos) end = text_.size();
  line.assign(text_, next_, end - next_);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // May land one past the text size when the last line has no line end, which the test at the top
  // allows for.
  next_ = end + 1;
  ++lines_;
  return true;
}

}  // namespace flumex
