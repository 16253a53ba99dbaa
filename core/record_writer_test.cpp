// Writing fields and records with the record notation.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

#include "core/record_format.h"
#include "core/record_writer_detail.h"

namespace flumex {
namespace {

// The integer fields as first written, from digit strings joined piece by
// piece: the reference the fields assembled in place must match character for
// character. The real fields are checked against the writer's own general
// path (record_writer_detail), which every field width can take.
namespace plain {

// Builds the field from right to left: zeros go before the digits, then the sign, then blanks, so
// -7 with width 5 and min_digits 3 passes through "7", "007" and "-007" to " -007". The width is
// checked after the sign is added, since the sign takes a place of its own.
std::string PlainInteger(std::int32_t value, int width, int min_digits) {
  std::int64_t v = value;
  bool negative = v < 0;
  std::uint64_t magnitude = static_cast<std::uint64_t>(negative ? -v : v);
  std::string digits;
  // A zero value with min_digits 0 leaves the string empty, which ends as a field of blanks.
  if (!(min_digits == 0 && magnitude == 0)) digits = std::to_string(magnitude);
  if (min_digits > 0 && static_cast<int>(digits.size()) < min_digits) {
    digits.insert(0, static_cast<std::size_t>(min_digits) - digits.size(), '0');
  }
  if (negative) digits.insert(0, 1, '-');
  if (static_cast<int>(digits.size()) > width)
    return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

}  // namespace plain

// Drops the keep_open flag, so tests of that flag call FormatRecords themselves.
std::vector<std::string> Records(std::string_view layout, const Values& values = {}) {
  return FormatRecords(RecordFormat::Get(layout), values.span()).records;
}

struct RealCase {
  float value;
  int width;
  int decimals;
  const char* expected;
};

TEST(FormatReal, RoundsWithoutLeadingZeroAndOverflowsToAsterisks) {
  // Several rows sit on a boundary. 99.996 gains a digit by rounding, from 9999.6 to 10000, and
  // still fits six places as "100.00". 1.0 with 2 decimals needs four places, so width 3 gives
  // asterisks.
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

// The rows reach the three ways ScaledDigits can end: the rounded product cast to an integer, the
// product printed as a double once it reaches 10^18, and the expansion rounded as text from 9
// decimals on.
TEST(FormatReal, DigitsOfTheRoundedValueByEveryPath) {
  struct Case {
    float value;
    int decimals;
    const char* digits;
  };
  // 2^-10 = 0.0009765625 and 2^-3 = 0.125 are exact: halfway cases.
  const Case cases[] = {
      {0.0f, 3, "0"},
      {-0.0f, 0, "0"},
      {0.125f, 2, "13"},
      {-0.125f, 2, "13"},
      {2.5f, 0, "3"},
      {987.654f, 2, "98765"},
      {0.0009765625f, 9, "976563"},  // many decimals: the expansion rounded by hand
      {0.0009765625f, 10, "9765625"},
      {0.1f, 10, "1000000015"},             // 0.100000001490116...
      {1.0f, 12, "1000000000000"},          // no rounding at all
      {1.0e19f, 0, "9999999980506447872"},  // beyond 10^18: the exact float
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record_writer_detail::ScaledDigits(c.value, c.decimals), c.digits)
        << c.value << " to " << c.decimals << " decimals";
  }
  // The fields of the general path, through the writer itself.
  const RealCase fields[] = {
      {0.0009765625f, 12, 9, "  .000976563"},  {-0.0009765625f, 11, 9, "-.000976563"},
      {-0.0009765625f, 10, 9, "**********"},   {1.0e19f, 21, 0, " 9999999980506447872."},
      {1.0e19f, 19, 0, "*******************"}, {0.0f, 11, 10, ".0000000000"},
  };
  for (const RealCase& c : fields) {
    EXPECT_EQ(FormatReal(c.value, c.width, c.decimals), c.expected)
        << c.value << " in F" << c.width << "." << c.decimals;
    // Called directly as well, so the expected text is tied to the general path even if AppendReal
    // later keeps more fields to itself.
    EXPECT_EQ(record_writer_detail::FormatRealByParts(c.value, c.width, c.decimals), c.expected)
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
  // A min_digits of -1 asks for no padding. -12 needs three places with its sign, so width 2
  // overflows and width 3 is just enough.
  const Case cases[] = {
      {7, 5, 5, "00007"}, {-12, 2, -1, "**"},  {-12, 3, -1, "-12"},      {42, 5, -1, "   42"},
      {0, 1, -1, "0"},    {-7, 5, 3, " -007"}, {123456, 5, -1, "*****"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatInteger(c.value, c.width, c.min_digits), c.expected) << c.value;
  }
}

TEST(FormatReal, FieldsAssembledInPlaceMatchTheFieldsJoinedFromDigitStrings) {
  // The fixed seed gives the same engine output in each run, so a failure can be repeated.
  std::mt19937 engine(1991);
  auto rng = [&] { return static_cast<std::uint32_t>(engine()); };
  // Both zeros, halfway cases, sizes beyond the 64-bit limit, the smallest and largest floats,
  // infinity and NaN: values that random draws would seldom or never hit.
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
  // One round in ten takes a special value, four in ten a random bit pattern, and the odd rounds,
  // half of all, a value of ordinary size.
  for (int k = 0; k < 200000; ++k) {
    float value = 0;
    if (k % 10 == 0) {
      value = special[rng() % std::size(special)];
    } else if (k % 2 == 0) {
      value = std::bit_cast<float>(rng());  // any float at all
    } else {
      // Values as reports show them: a few digits, sometimes on a halfway case.
      const float magnitude = std::pow(10.0f, static_cast<float>(rng() % 140) / 10.0f - 4.0f);
      // A random sign, a magnitude between 10^-4 and 10^9.9, and a factor from 0 to 1 in steps of
      // 1/999.
      value =
          (rng() % 2 == 0 ? 1.0f : -1.0f) * magnitude * static_cast<float>(rng() % 1000) / 999.0f;
    }
    // Widths run from 0 to 15, so many fields overflow; at width 0 the result is an empty string.
    const int width = static_cast<int>(rng() % 16);
    // Decimals run from 0 to 10: 9 and 10 force the general path, the others leave the choice to
    // the size of the value.
    const int decimals = static_cast<int>(rng() % 11);
    const std::string fast = FormatReal(value, width, decimals);
    // ASSERT ends the test at the first difference instead of reporting thousands, and hexfloat
    // shows the exact value that failed.
    ASSERT_EQ(fast, record_writer_detail::FormatRealByParts(value, width, decimals))
        << std::hexfloat << value << " in F" << width << "." << decimals;
    // The leading "x" shows that appending keeps what the string already held, also for asterisks
    // and for fields from the general path.
    std::string appended = "x";
    AppendReal(appended, value, width, decimals);
    ASSERT_EQ(appended, "x" + fast);
  }
  for (int k = 0; k < 100000; ++k) {
    // Every third value is any 32-bit pattern, the lowest integer included; the rest lie between
    // -1000 and 1000, where padding and zero come up often.
    const auto value =
        static_cast<std::int32_t>(k % 3 == 0 ? rng() : rng() % 2001) - (k % 3 == 0 ? 0 : 1000);
    // Widths from 0 to 12 go one past the longest value, which takes 11 places with its sign.
    const int width = static_cast<int>(rng() % 13);
    // From -1 to 6, which covers no minimum, the blank zero and real padding.
    const int min_digits = static_cast<int>(rng() % 8) - 1;
    ASSERT_EQ(FormatInteger(value, width, min_digits),
              plain::PlainInteger(value, width, min_digits))
        << value << " in I" << width << "." << min_digits;
  }
}

TEST(FormatRecords, TextFieldsTakeLeftmostOrRightJustify) {
  EXPECT_EQ(Records("A3", {std::string_view("ABCDE")}), std::vector<std::string>{"ABC"});
  EXPECT_EQ(Records("A5", {std::string_view("AB")}), std::vector<std::string>{"   AB"});
  EXPECT_EQ(Records("'<',A,'>'", {std::string_view("AB  ")}), std::vector<std::string>{"<AB  >"});
}

TEST(FormatRecords, SlashesGroupsAndRepeats) {
  // Three slashes end three records, and the empty one begun after the last slash is delivered
  // too, which makes four.
  EXPECT_EQ(Records("//' X'/"), (std::vector<std::string>{"", "", " X", ""}));
  // Both the inner and the outer repeat count apply: each outer pass writes a blank, three
  // asterisks and a record end.
  EXPECT_EQ(Records("2(1X,3('*')/)"), (std::vector<std::string>{" ***", " ***", ""}));
  EXPECT_EQ(Records("'it''s'"), std::vector<std::string>{"it's"});
  EXPECT_EQ(Records("5X,'NS=',I3,2X,3F4.1", {std::int32_t{5}, 1.0f, 2.0f, 3.0f}),
            std::vector<std::string>{"     NS=  5   1.0 2.0 3.0"});
}

TEST(FormatRecords, StopsAtFirstDataDescriptorWithoutValue) {
  // Literal text before the first unfilled descriptor is still written.
  EXPECT_EQ(Records("' A=',F5.1,' B=',F5.1,' C'", {1.5f}), std::vector<std::string>{" A=  1.5 B="});
  // Add with a count places the array as three separate values. The repeat of eight then stops at
  // its fourth field, and no blank fields are written for the other five.
  Values three;
  const float v[3] = {1, 2, 3};
  three.Add(v, 3);
  EXPECT_EQ(Records("' E ',8F5.1", three), std::vector<std::string>{" E   1.0  2.0  3.0"});
  // Text after the last value is written to the end of the layout.
  EXPECT_EQ(Records("' ENTER THE ',I2,1X,A4,'VALUES'", {std::int32_t{3}, std::string_view("BS  ")}),
            std::vector<std::string>{" ENTER THE  3 BS  VALUES"});
}

TEST(FormatRecords, MoreValuesThanDescriptorsReuseLastTopLevelGroup) {
  // The third value starts a new record at the group, so the literal H before it is not written
  // again.
  EXPECT_EQ(Records("'H',2(I2)", {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}}),
            (std::vector<std::string>{"H 1 2", " 3"}));
  // Without a group the whole layout is used again.
  EXPECT_EQ(Records("I2", {std::int32_t{1}, std::int32_t{2}}),
            (std::vector<std::string>{" 1", " 2"}));
}

TEST(FormatRecords, TrailingBackslashKeepsRecordOpen) {
  // The doubled backslash is C++ escaping; the layout itself ends with one.
  auto out = FormatRecords(RecordFormat::Get("' QUESTION? ',\\"), {});
  EXPECT_TRUE(out.keep_open);
  EXPECT_EQ(out.records, std::vector<std::string>{" QUESTION? "});
  out = FormatRecords(RecordFormat::Get("' NO PROMPT'"), {});
  EXPECT_FALSE(out.keep_open);
}

TEST(FormatRecords, ValueOfWrongKindIsAProgrammingError) {
  // Numbers are not converted between kinds: a real for an integer field throws, and so does the
  // reverse.
  EXPECT_THROW(Records("I5", {1.0f}), std::logic_error);
  EXPECT_THROW(Records("F5.1", {std::int32_t{1}}), std::logic_error);
}

TEST(RecordFormat, MalformedLayoutsFailLoudly) {
  // F9.460 asks for more decimals than the writer can expand.
  for (const char* bad : {"F5", "'open", "2(I3", "I3)", "Q5", "3", "F9.460", "F500.100"}) {
    // Constructs the layout directly rather than through Get, so parsing alone must throw, before
    // any value is written.
    EXPECT_THROW(RecordFormat{bad}, std::logic_error) << bad;
  }
  // 99 decimals are still accepted: 1.5 takes 101 places and one blank fills the field.
  EXPECT_EQ(Records("F102.99", {1.5f})[0].size(), 102u);
}

}  // namespace
}  // namespace flumex
