// Writing fields and records with the record notation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "core/record_format.h"

namespace flumex {
namespace {

// The fields as first written, from digit strings joined piece by piece: the
// reference the fields assembled in place must match character for character.
namespace plain {

// Checks the field writers FormatReal, AppendReal and FormatInteger and the layout-driven
// FormatRecords, partly against literal strings and partly, on seeded random input, against the
// string-joining functions in plain. There PlainReal takes rounded digits from ScaledDigits and
// adds the point, sign and padding itself. Records runs a layout through RecordFormat::Get and
// FormatRecords so that the layout tests can compare whole lists of records. The closing tests
// expect std::logic_error for values of the wrong kind and for malformed layouts.
std::string PlainInteger(std::int32_t value, int width, int min_digits) {
  // Widened to 64 bits first, because negating -2147483648 would overflow in 32 bits.
  std::int64_t v = value;
  bool negative = v < 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -v : v);
  std::string digits;
  // With min_digits 0 a zero value has no digits and the field is all blanks; with -1 it is
  // written as 0.
  if (!(min_digits == 0 && magnitude == 0)) digits = std::to_string(magnitude);
  // Zeros go in before the sign, so the sign does not count towards min_digits: -7 with width 5
  // and min_digits 3 becomes 007, then -007, then one blank in front.
  if (min_digits > 0 && static_cast<int>(digits.size()) < min_digits) {
    digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
  }
  if (negative) digits.insert(0, 1, '-');
  if (static_cast<int>(digits.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// Decimal digits of |value| x 10^decimals rounded to a whole number, a 5 in
// the first dropped digit rounding away from zero.
std::string ScaledDigits(float value, int decimals) {
  // The sign is dropped here; PlainReal writes it from the value itself.
  double magnitude = std::fabs(static_cast<double>(value));
  if (decimals <= 8) {
    // A float has 24 significant bits and 10^8 needs 27, so the product is
    // exact in a double and std::round sees the true halfway cases.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    // 0.125 with 2 decimals gives 12.5, which rounds to 13; PlainReal puts the point back.
    double scaled = std::round(magnitude * kPow10[decimals]);
    // Larger products may not fit in 64 bits, where the cast would be undefined, so they are
    // printed instead. The largest, about 3.4e38 x 1e8, has 47 digits and fits the buffer easily.
    if (scaled < 1e18) return std::to_string(static_cast<std::uint64_t>(scaled));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
    return buffer;
  }
  // Many decimals: round the exact decimal expansion by hand.
  char buffer[512];
  // The 60 extra digits keep snprintf's own rounding far behind the digit that decides the
  // rounding below.
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals + 60, magnitude);
  std::string text = buffer;
  std::size_t point = text.find('.');
  std::string digits =
      text.substr(0, point) + text.substr(point + 1, static_cast<std::size_t>(decimals));
  char next = text[point + 1 + static_cast<std::size_t>(decimals)];
  // A carry turns trailing 9s into 0s and raises the digit before them: 0.0996 cut to 3 decimals
  // goes from 0099 to 0100.
  if (next >= '5') {
    int k = static_cast<int>(digits.size()) - 1;
    while (k >= 0 && digits[static_cast<std::size_t>(k)] == '9')
      digits[static_cast<std::size_t>(k--)] = '0';
    // Reached only when all digits were 9, so the number grows by one digit.
    if (k < 0) {
      digits.insert(0, 1, '1');
    } else {
      ++digits[static_cast<std::size_t>(k)];
    }
  }
  // Leading zeros go, so both ways through this function return the same form, with a lone 0 for
  // zero.
  std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The last decimals digits go after the point and the rest before it. For -0.125 with width 6 and
// 2 decimals the digits are 13, the text is -.13 and two blanks fill the field.
std::string PlainReal(float value, int width, int decimals) {
  const std::string stars(static_cast<std::size_t>(width), '*');
  if (!std::isfinite(value)) return stars;
  std::string digits = ScaledDigits(value, decimals);
  // Small values have fewer digits than decimals: 0.05 with 3 decimals gives 50, padded to 050.
  // Without this the unsigned subtraction for int_len would wrap around.
  if (static_cast<int>(digits.size()) < decimals) {
    digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
  }
  std::size_t int_len = digits.size() - static_cast<std::size_t>(decimals);
  std::string integer = digits.substr(0, int_len);
  if (integer.find_first_not_of('0') == std::string::npos) integer.clear();
  // A lone 0 stands before the point only when no digit would be written.
  if (integer.empty() && decimals == 0) integer = "0";
  std::string text;
  // The test is on the value, not on its digits, so -0.001 with 2 decimals is written -.00, while
  // -0.0 is not below zero and gets no sign.
  if (value < 0) text.push_back('-');
  text += integer;
  text.push_back('.');
  text += digits.substr(int_len);
  if (static_cast<int>(text.size()) > width) return stars;
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

}  // namespace plain

std::vector<std::string> Records(std::string_view layout, const Values& values = {}) {
  return FormatRecords(RecordFormat::Get(layout), values.span()).records;
}

// One call of FormatReal and the exact field it must give, leading blanks included.
struct RealCase {
  float value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatReal, RoundsWithoutLeadingZeroAndOverflowsToAsterisks) {
  const RealCase cases[] = {
      {987.654f, 6, 2, "987.65"},    {987.654f, 5, 2, "*****"},
      {99.996f, 6, 2, "100.00"},     {0.25f, 6, 2, "   .25"},
      {-0.5f, 5, 1, "  -.5"},        {0.0f, 6, 2, "   .00"},
      {0.3f, 5, 0, "   0."},         {123.4f, 6, 0, "  123."},
      {812.4f, 10, 0, "      812."}, {123456789.0f, 8, 0, "********"},
      {0.125f, 5, 2, "  .13"},  // an exact halfway case rounds away from zero
      {-0.125f, 6, 2, "  -.13"},     {2.5f, 3, 0, " 3."},
      {-1234.5f, 8, 1, " -1234.5"},  {0.05f, 4, 3, ".050"},
      {0.5f, 3, 2, ".50"},           {1.0f, 3, 2, "***"},
  };
  for (const RealCase& c : cases) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
  }
}

TEST(FormatInteger, RightJustifiesPadsAndOverflows) {
  struct Case {
    std::int32_t value;
    int width;
    int min_digits;
    const char* expected;
  };
  const Case cases[] = {
      {7, 5, 5, "00007"}, {-12, 2, -1, "**"},  {-12, 3, -1, "-12"},      {42, 5, -1, "   42"},
      {0, 1, -1, "0"},    {-7, 5, 3, " -007"}, {123456, 5, -1, "*****"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatInteger(c.value, c.width, c.min_digits), c.expected) << c.value;
  }
}

TEST(FormatReal, FieldsAssembledInPlaceMatchTheFieldsJoinedFromDigitStrings) {
  // The fixed seed lets a failing case be met again on the next run.
  std::mt19937 engine(1991);
  auto rng = [&] { return static_cast<std::uint32_t>(engine()); };
  const float special[] = {0.0f,
                           -0.0f,
                           0.5f,
                           0.05f,
                           0.125f,
                           -0.125f,
                           99.995f,
                           1.0e19f,
                           -1.0e30f,
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::infinity(),
                           std::nanf("")};
  for (int k = 0; k < 200000; ++k) {
    float value = 0;
    // One case in ten is a special value and four in ten are raw bit patterns, NaN and infinities
    // included; the odd half are report-like values.
    if (k % 10 == 0) {
      value = special[rng() % std::size(special)];
    } else if (k % 2 == 0) {
      value = std::bit_cast<float>(rng());  // any float at all
    } else {
      // Values as reports show them: a few digits, sometimes on a halfway case.
      const float magnitude = std::pow(10.0f, static_cast<float>(rng() % 140) / 10.0f - 4.0f);
      // The power of ten runs from -4.0 to 9.9 and the last factor from 0 to 1, so sizes go from
      // zero to about 8e9.
      value =
          (rng() % 2 == 0 ? 1.0f : -1.0f) * magnitude * static_cast<float>(rng() % 1000) / 999.0f;
    }
    // Widths 0 to 15 and decimals 0 to 10 include fields too narrow for any number, and decimals 9
    // and 10 take the long expansion in ScaledDigits.
    const int width = static_cast<int>(rng() % 16);
    const int decimals = static_cast<int>(rng() % 11);
    const std::string fast = FormatReal(value, width, decimals);
    ASSERT_EQ(fast, plain::PlainReal(value, width, decimals))
        << std::hexfloat << value << " in F" << width << "." << decimals;
    // AppendReal must add the field after text already there and leave that text alone.
    std::string appended = "x";
    AppendReal(appended, value, width, decimals);
    ASSERT_EQ(appended, "x" + fast);
  }
  for (int k = 0; k < 100000; ++k) {
    // A third of the values are any 32-bit integer; the others lie between -1000 and 1000, where
    // padding matters more than overflow.
    const auto value =
        static_cast<std::int32_t>(k % 3 == 0 ? rng() : rng() % 2001) - (k % 3 == 0 ? 0 : 1000);
    const int width = static_cast<int>(rng() % 13);
    const int min_digits = static_cast<int>(rng() % 8) - 1;
    ASSERT_EQ(FormatInteger(value, width, min_digits),
              plain::PlainInteger(value, width, min_digits))
        << value << " in I" << width << "." << min_digits;
  }
}

// An A without a width takes the text at its own length, trailing blanks included.
TEST(FormatRecords, TextFieldsTakeLeftmostOrRightJustify) {
  EXPECT_EQ(Records("A3", {std::string_view("ABCDE")}), std::vector<std::string>{"ABC"});
  EXPECT_EQ(Records("A5", {std::string_view("AB")}), std::vector<std::string>{"   AB"});
  EXPECT_EQ(Records("'<',A,'>'", {std::string_view("AB  ")}), std::vector<std::string>{"<AB  >"});
}

// Each slash ends a record, so three slashes give four records, empty ones included. In the
// repeated group the second slash leaves an empty record at the end.
TEST(FormatRecords, SlashesGroupsAndRepeats) {
  EXPECT_EQ(Records("//' X'/"), (std::vector<std::string>{"", "", " X", ""}));
  EXPECT_EQ(Records("2(1X,3('*')/)"), (std::vector<std::string>{" ***", " ***", ""}));
  EXPECT_EQ(Records("'it''s'"), std::vector<std::string>{"it's"});
  EXPECT_EQ(Records("5X,'NS=',I3,2X,3F4.1", {std::int32_t{5}, 1.0f, 2.0f, 3.0f}),
            std::vector<std::string>{"     NS=  5   1.0 2.0 3.0"});
}

TEST(FormatRecords, StopsAtFirstDataDescriptorWithoutValue) {
  // Literal text before the first unfilled descriptor is still written.
  EXPECT_EQ(Records("' A=',F5.1,' B=',F5.1,' C'", {1.5f}), std::vector<std::string>{" A=  1.5 B="});
  Values three;
  const float v[3] = {1, 2, 3};
  three.Add(v, 3);
  EXPECT_EQ(Records("' E ',8F5.1", three), std::vector<std::string>{" E   1.0  2.0  3.0"});
  // Text after the last value is written to the end of the layout.
  EXPECT_EQ(Records("' ENTER THE ',I2,1X,A4,'VALUES'", {std::int32_t{3}, std::string_view("BS  ")}),
            std::vector<std::string>{" ENTER THE  3 BS  VALUES"});
}

// Writing resumes in a new record at the last group, not at the start of the layout, so the H is
// not repeated before 3. A layout without a group starts over from its beginning.
TEST(FormatRecords, MoreValuesThanDescriptorsReuseLastTopLevelGroup) {
  EXPECT_EQ(Records("'H',2(I2)", {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}}),
            (std::vector<std::string>{"H 1 2", " 3"}));
  EXPECT_EQ(Records("I2", {std::int32_t{1}, std::int32_t{2}}),
            (std::vector<std::string>{" 1", " 2"}));
}

TEST(FormatRecords, TrailingBackslashKeepsRecordOpen) {
  auto out = FormatRecords(RecordFormat::Get("' QUESTION? ',\\"), {});
  EXPECT_TRUE(out.keep_open);
  EXPECT_EQ(out.records, std::vector<std::string>{" QUESTION? "});
  out = FormatRecords(RecordFormat::Get("' NO PROMPT'"), {});
  EXPECT_FALSE(out.keep_open);
}

// No conversion is made between integer and real values, even when the number is whole.
TEST(FormatRecords, ValueOfWrongKindIsAProgrammingError) {
  EXPECT_THROW(Records("I5", {1.0f}), std::logic_error);
  EXPECT_THROW(Records("F5.1", {std::int32_t{1}}), std::logic_error);
}

// The constructor itself throws, before any value is seen.
TEST(RecordFormat, MalformedLayoutsFailLoudly) {
  // F9.460 asks for more decimals than the writer can expand.
  for (const char* bad : {"F5", "'open", "2(I3", "I3)", "Q5", "3", "F9.460", "F500.100"}) {
    EXPECT_THROW(RecordFormat{bad}, std::logic_error) << bad;
  }
  // A field this wide is still accepted: 1.5 takes 101 characters with 99 decimals, and one blank
  // fills the rest.
  EXPECT_EQ(Records("F102.99", {1.5f})[0].size(), 102u);
}

}  // namespace
}  // namespace flumex
