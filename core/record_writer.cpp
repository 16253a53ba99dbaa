// Writing values into text records with a parsed layout: integers, reals
// without a leading zero, texts, blanks, literals, record ends and repeats.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "core/record_format.h"
#include "core/record_writer_detail.h"

namespace flumex {

namespace {

// Digits of a magnitude below 10^19, without leading zeros ("0" for 0).
std::size_t Digits(std::uint64_t magnitude, char* out) {
  // Any 64-bit value has at most 20 digits, so the conversion cannot run out of room. No
  // terminator is written, so callers must go by the returned count.
  char* end = std::to_chars(out, out + 20, magnitude).ptr;
  return static_cast<std::size_t>(end - out);
}

// width must not be negative: the cast would turn it into a huge count.
void AppendStars(std::string& out, int width) {
  out.append(static_cast<std::size_t>(width), '*');
}

}  // namespace

// The length of sign, zeros and digits is settled before anything is appended, so a field that
// does not fit becomes width asterisks and the text already in out stays. For -7 with width 5 and
// min_digits 3, n is 1, zeros 2 and length 4, which gives " -007". A negative min_digits sets no
// minimum.
void AppendInteger(std::string& out, std::int32_t value, int width, int min_digits) {
  // Widened first because the lowest 32-bit integer has no positive counterpart in 32 bits.
  const std::int64_t v = value;
  const bool negative = v < 0;
  const auto magnitude = static_cast<std::uint64_t>(negative ? -v : v);
  char digits[20];
  // With min_digits 0 a zero value has no digits at all, and the field comes out blank.
  const std::size_t n = min_digits == 0 && magnitude == 0 ? 0 : Digits(magnitude, digits);
  const std::size_t zeros = min_digits > 0 && static_cast<std::size_t>(min_digits) > n
                                ? static_cast<std::size_t>(min_digits) - n
                                : 0;
  const std::size_t length = (negative ? 1 : 0) + zeros + n;
  if (length > static_cast<std::size_t>(width)) return AppendStars(out, width);
  out.append(static_cast<std::size_t>(width) - length, ' ');
  if (negative) out.push_back('-');
  out.append(zeros, '0');
  out.append(digits, n);
}

std::string FormatInteger(std::int32_t value, int width, int min_digits) {
  std::string text;
  AppendInteger(text, value, width, min_digits);
  return text;
}

namespace record_writer_detail {

// Up to 8 decimals the value is scaled by multiplication; beyond that its printed expansion is cut
// and rounded as text.
std::string ScaledDigits(float value, int decimals) {
  double magnitude = std::fabs(static_cast<double>(value));
  if (decimals <= 8) {
    // A float has 24 significant bits and 10^8 needs 27, so the product is
    // exact in a double and std::round sees the true halfway cases.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    double scaled = std::round(magnitude * kPow10[decimals]);
    // The limit keeps the cast within 64 bits. Larger products, up to about 3.4 x 10^46, are
    // printed as whole doubles instead.
    if (scaled < 1e18) return std::to_string(static_cast<std::uint64_t>(scaled));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
    return buffer;
  }
  // Many decimals: round the exact decimal expansion by hand.
  char buffer[512];
  // The 60 extra places keep printf's own rounding far away from the digit that decides here. The
  // buffer holds the largest float, 39 digits before the point, with up to 411 decimals.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 60, magnitude);
  std::string text = buffer;
  std::size_t point = text.find('.');
  std::string digits =
      text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
  char next = text[point + 1 + static_cast<std::size_t>(decimals)];
  if (next >= '5') {
    int k = static_cast<int>(digits.size()) - 1;
    // The carry turns trailing nines into zeros and raises the digit before them; when all are
    // nines a new 1 goes in front, so "999" becomes "1000".
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
      digits[static_cast<std::size_t>(k--)] = '0';
    if (k < 0) {
      digits.insert(0, 1, '1');
    } else {
      ++digits[static_cast<std::size_t>(k)];
    }
  }
  std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The last decimals digits form the fraction and the rest the whole part. For -0.125 with width 6
// and 2 decimals, "13" leaves no whole part, and "-.13" gets two blanks in front.
std::string FormatRealByParts(float value, int width, int decimals) {
  const std::string stars(static_cast<std::size_t>(width), '*');
  if (!std::isfinite(value)) return stars;
  std::string digits = ScaledDigits(value, decimals);
  if (static_cast<int>(digits.size()) < decimals) {
    // Restores zeros lost in scaling: 0.05 with 3 decimals scales to "50" and becomes "050".
    // Without them the unsigned subtraction for int_len would wrap.
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
  }
  std::size_t int_len = digits.size() - static_cast<std::size_t>(decimals);
  std::string integer = digits.substr(0, int_len);
  if (integer.find_first_not_of('0') == std::string::npos) integer.clear();
  // A lone 0 stands before the point only when no digit would be written.
  if (integer.empty() && decimals == 0) integer = "0";
  std::string text;
  // The sign follows the value, not the rounded digits: -0.001 with 2 decimals gives "-.00", while
  // negative zero gets no sign.
  if (value < 0) text.push_back('-');
  text += integer;
  text.push_back('.');
  text += digits.substr(int_len);
  if (static_cast<int>(text.size()) > width) return stars;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace record_writer_detail

void AppendReal(std::string& out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return AppendStars(out, width);
  const double magnitude = std::fabs(static_cast<double>(value));
  // The common fields: the digits straight from the rounded product (exact in
  // a double, see ScaledDigits) and the field assembled in place.
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  const double scaled =
      decimals >= 0 && decimals <= 8 ? std::round(magnitude * kPow10[decimals]) : 0.0;
  // Fields outside the table, or too large for the 64-bit cast, take the general path. A change to
  // the layout of a field must be made in both paths.
  if (decimals < 0 || decimals > 8 || !(scaled < 1e18)) {
    out += record_writer_detail::FormatRealByParts(value, width, decimals);
    return;
  }
  char digits[20];
  const std::size_t n = Digits(static_cast<std::uint64_t>(scaled), digits);
  const auto fraction = static_cast<std::size_t>(decimals);
  // Digits before the point; a lone 0 only when no digit follows it.
  std::size_t integer = n > fraction ? n - fraction : 0;
  if (scaled == 0.0) integer = 0;
  const bool lone_zero = integer == 0 && fraction == 0;
  const std::size_t length = (value < 0 ? 1 : 0) + (lone_zero ? 1 : integer) + 1 + fraction;
  if (length > static_cast<std::size_t>(width)) return AppendStars(out, width);
  out.append(static_cast<std::size_t>(width) - length, ' ');
  if (value < 0) out.push_back('-');
  if (lone_zero) {
    out.push_back('0');
  } else {
    out.append(digits, integer);
  }
  out.push_back('.');
  // Zeros missing between the point and the first digit are put back: 50 with a fraction of 3 is
  // written as "050".
  if (n < fraction) {
    out.append(fraction - n, '0');
    out.append(digits, n);
  } else {
    out.append(digits + (n - fraction), fraction);
  }
}

std::string FormatReal(float value, int width, int decimals) {
  std::string text;
  AppendReal(text, value, width, decimals);
  return text;
}

namespace {

// Serves a single Run, which moves the results out. It keeps a reference to the layout and a view
// of the values, so both must outlive it.
class RecordWriter {
 public:
  RecordWriter(const RecordFormat& format, std::span<const FieldValue> values)
      : format_(format), values_(values) {}

  FormattedRecords Run() {
    const auto& items = format_.items();
    std::size_t start = 0;
    for (;;) {
      std::size_t used_before = next_;
      // On a stop for want of a value, the text placed so far stays in current_ and becomes the
      // last record.
      if (!WalkList(items, start)) break;
      // Tested after the full pass, so text behind the last value is written, but no further
      // record is begun.
      if (next_ >= values_.size()) break;
      // Without this test, values left over for a layout that takes none would repeat it for ever.
      if (next_ == used_before) break;  // no data descriptor at all: nothing more to place
      EndRecord();
      start =
          format_.reversion_point() < 0 ? 0 : static_cast<std::size_t>(format_.reversion_point());
    }
    // Pushed even when empty, so there is at least one record, and a layout ending in a slash
    // yields an empty last one.
    out_.records.push_back(std::move(current_));
    out_.keep_open = keep_open_;
    return std::move(out_);
  }

 private:
  // False when writing stops at a data descriptor without a value.
  bool WalkList(const std::vector<Descriptor>& items, std::size_t first) {
    for (std::size_t k = first; k < items.size(); ++k) {
      const Descriptor& d = items[k];
      for (int r = 0; r < d.repeat; ++r) {
        if (!WalkOne(d)) return false;
      }
    }
    return true;
  }

  bool WalkOne(const Descriptor& d) {
    // Cleared by each descriptor walked, so the flag survives only if a backslash was the last one
    // reached.
    keep_open_ = false;
    switch (d.kind) {
      case Descriptor::Kind::kGroup:
        return WalkList(d.items, 0);
      case Descriptor::Kind::kLiteral:
        current_ += d.literal;
        return true;
      case Descriptor::Kind::kSkip:
        current_.append(static_cast<std::size_t>(d.width), ' ');
        return true;
      case Descriptor::Kind::kSlash:
        EndRecord();
        return true;
      case Descriptor::Kind::kKeepOpen:
        keep_open_ = true;
        return true;
      case Descriptor::Kind::kInteger:
      case Descriptor::Kind::kReal:
      case Descriptor::Kind::kText:
        if (next_ >= values_.size()) return false;
        // next_ moves on before Field runs, so the position in a Mismatch message counts from 1.
        Field(d, values_[next_++]);
        return true;
    }
    return true;
  }

  void Field(const Descriptor& d, const FieldValue& v) {
    switch (d.kind) {
      case Descriptor::Kind::kInteger:
        if (!std::holds_alternative<std::int32_t>(v)) Mismatch("integer", d);
        AppendInteger(current_, std::get<std::int32_t>(v), d.width, d.digits);
        break;
      case Descriptor::Kind::kReal:
        if (!std::holds_alternative<float>(v)) Mismatch("real", d);
        AppendReal(current_, std::get<float>(v), d.width, d.digits);
        break;
      default: {
        if (!std::holds_alternative<std::string_view>(v)) Mismatch("text", d);
        std::string_view text = std::get<std::string_view>(v);
        // Width 0 takes the whole text, trailing blanks included.
        std::size_t w = d.width == 0 ? text.size() : static_cast<std::size_t>(d.width);
        if (text.size() >= w) {
          current_ += text.substr(0, w);
        } else {
          current_.append(w - text.size(), ' ');
          current_ += text;
        }
      }
    }
  }

  [[noreturn]] void Mismatch(const char* expected, const Descriptor&) const {
    throw std::logic_error("record layout \"" + format_.text() + "\": value " +
                           std::to_string(next_) + " is not a " + expected);
  }

  void EndRecord() {
    out_.records.push_back(std::move(current_));
    // A moved-from string has unspecified contents, so it is emptied before the next record.
    current_.clear();
  }

  const RecordFormat& format_;
  std::span<const FieldValue> values_;
  std::size_t next_ = 0;
  std::string current_;
  bool keep_open_ = false;
  FormattedRecords out_;
};

}  // namespace

FormattedRecords FormatRecords(const RecordFormat& format, std::span<const FieldValue> values) {
  return RecordWriter(format, values).Run();
}

}  // namespace flumex
