// Writing fields and records with the record notation.
#include <gtest/gtest.h>

#include "core/record_format.h"

namespace flumex {
namespace {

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

TEST(FormatRecords, TextFieldsTakeLeftmostOrRightJustify) {
  EXPECT_EQ(Records("A3", {std::string_view("ABCDE")}), std::vector<std::string>{"ABC"});
  EXPECT_EQ(Records("A5", {std::string_view("AB")}), std::vector<std::string>{"   AB"});
  EXPECT_EQ(Records("'<',A,'>'", {std::string_view("AB  ")}), std::vector<std::string>{"<AB  >"});
}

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

TEST(FormatRecords, ValueOfWrongKindIsAProgrammingError) {
  EXPECT_THROW(Records("I5", {1.0f}), std::logic_error);
  EXPECT_THROW(Records("F5.1", {std::int32_t{1}}), std::logic_error);
}

TEST(RecordFormat, MalformedLayoutsFailLoudly) {
  // F9.460 asks for more decimals than the writer can expand.
  for (const char* bad : {"F5", "'open", "2(I3", "I3)", "Q5", "3", "F9.460", "F500.100"}) {
    EXPECT_THROW(RecordFormat{bad}, std::logic_error) << bad;
  }
  EXPECT_EQ(Records("F102.99", {1.5f})[0].size(), 102u);
}

}  // namespace
}  // namespace flumex
