// Reading fixed-column fields and free-form numbers.
#include <gtest/gtest.h>

#include <sstream>

#include "core/record_format.h"

namespace flumex {
namespace {

// The tests feed short texts through an in-memory line source and check the status together with
// the stored values. Variables often start at a value the input can't produce, so an untouched
// target shows up. Several cases also pin what remains stored after a failed read.
class StringLines : public LineSource {
 public:
  explicit StringLines(std::string text) : in_(std::move(text)) {}
  bool ReadLine(std::string& line) override { return static_cast<bool>(std::getline(in_, line)); }

 private:
  std::istringstream in_;
};

TEST(ReadRecords, NumericFieldRules) {
  struct Case {
    const char* line;
    const char* layout;
    float expected;
  };
  const Case cases[] = {
      {"  1 2 3", "F10.0", 123.0f},
      {"    ", "F10.2", 0.0f},
      {"345", "F10.2", 3.45f},
      {"345.", "F10.2", 345.0f},
      {"  1.5E2", "F10.2", 150.0f},
      {"  15D1", "F10.2", 1.5f},  // implied decimals apply to the mantissa
      {"-2.5", "F10.2", -2.5f},
      {"\t7\t", "F10.0", 7.0f},
      {"35", "F10.2", 0.35f},
      {"35", "F10.3", 0.035f},
      {"2500", "F10.2", 25.0f},
      {"2500", "F10.0", 2500.0f},
  };
  for (const Case& c : cases) {
    StringLines in(c.line);
    // Starting at -1 proves that the blank field really stores 0.
    float v = -1;
    ASSERT_EQ(ReadRecords(in, c.layout, {&v}), ReadStatus::kDone) << c.line;
    EXPECT_FLOAT_EQ(v, c.expected) << "'" << c.line << "' with " << c.layout;
  }
}

TEST(ReadRecords, IntegerFieldsIgnoreBlanks) {
  StringLines in("  1 2 3   ");
  std::int32_t v = -1;
  ASSERT_EQ(ReadRecords(in, "I10", {&v}), ReadStatus::kDone);
  EXPECT_EQ(v, 123);
}

TEST(ReadRecords, CommaEndsFieldEarly) {
  float a = 0, b = 0;
  StringLines with_points("1.,2.");
  ASSERT_EQ(ReadRecords(with_points, "2F10.2", {&a, &b}), ReadStatus::kDone);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 2.0f);
  // Without points the two implied decimals apply to each shortened field, so 1 becomes 0.01.
  StringLines without_points("1,2");
  ASSERT_EQ(ReadRecords(without_points, "2F10.2", {&a, &b}), ReadStatus::kDone);
  EXPECT_FLOAT_EQ(a, 0.01f);
  EXPECT_FLOAT_EQ(b, 0.02f);
}

TEST(ReadRecords, ReadErrorsKeepEarlierFields) {
  for (const char* bad : {"1x", "1.5", "--1", "99999999999", "1E"}) {
    // The 7 sits in column 10 and fills the first I10 field exactly, so the bad text starts the
    // second field.
    StringLines in(std::string("         7") + bad);
    std::int32_t first = 0, second = 0;
    EXPECT_EQ(ReadRecords(in, "2I10", {&first, &second}), ReadStatus::kReadError) << bad;
    EXPECT_EQ(first, 7);
  }
  // The text is well formed, but 1E99 is beyond the range of a float.
  StringLines huge("1E99");
  float f = 0;
  EXPECT_EQ(ReadRecords(huge, "F10.2", {&f}), ReadStatus::kReadError);
}

TEST(ReadRecords, TextFieldsAndShortLines) {
  // The line has eight columns: A5 takes the first five, A10 finds three characters and pads the
  // rest, and A4 starts beyond the end.
  StringLines in("C1   ABC");
  std::string id(5, '?'), name(10, '?'), tail(4, '?');
  ASSERT_EQ(ReadRecords(in, "A5,A10,A4",
                        {TextTarget{&id, 5}, TextTarget{&name, 10}, TextTarget{&tail, 4}}),
            ReadStatus::kDone);
  EXPECT_EQ(id, "C1   ");
  EXPECT_EQ(name, "ABC       ");
  EXPECT_EQ(tail, "    ");
  // A wider field than the variable keeps its rightmost characters.
  StringLines wide("ABCDEF");
  std::string two(2, ' ');
  ASSERT_EQ(ReadRecords(wide, "A6", {TextTarget{&two, 2}}), ReadStatus::kDone);
  EXPECT_EQ(two, "EF");
}

TEST(ReadRecords, StopsAtTheFirstDataDescriptorWithoutAVariable) {
  // Columns beyond the last variable are never looked at, so text there is
  // no read error (a section card's unread columns 31-50).
  StringLines in("C6- 1     " + std::string(8, ' ') + "5." + std::string(8, ' ') + "6." +
                 "NOT READ X");
  std::string id(5, ' ');
  float D = 0, FLD = 0;
  // Only two of the four repeats have a variable. The third stops the read before columns 31-40,
  // whose text would otherwise be an error.
  ASSERT_EQ(ReadRecords(in, "A5,5X,4F10.2", {TextTarget{&id, 5}, &D, &FLD}), ReadStatus::kDone);
  EXPECT_EQ(id, "C6- 1");
  EXPECT_FLOAT_EQ(D, 5.0f);
  EXPECT_FLOAT_EQ(FLD, 6.0f);
}

TEST(ReadRecords, EndOfFileBeforeRecordAndAcrossSlash) {
  // An empty text has no line at all, unlike a blank line, which would read as zero.
  StringLines empty("");
  float v = 0;
  EXPECT_EQ(ReadRecords(empty, "F10.2", {&v}), ReadStatus::kEndOfFile);
  StringLines one("5.");
  float a = 0, b = 0;
  // The first field is stored before the slash asks for a second line, so the end of file leaves
  // its value in place.
  EXPECT_EQ(ReadRecords(one, "F10.2/F10.2", {&a, &b}), ReadStatus::kEndOfFile);
  EXPECT_FLOAT_EQ(a, 5.0f);
}

TEST(ReadFreeForm, ValuesAcrossLinesAndErrors) {
  // The empty middle line yields no value and is passed over; the third target is filled from the
  // line after it.
  StringLines in("  1, 2.5\n\n3e1\n");
  std::int32_t i = 0;
  float x = 0, y = 0;
  ASSERT_EQ(ReadFreeForm(in, {&i, &x, &y}), ReadStatus::kDone);
  EXPECT_EQ(i, 1);
  EXPECT_FLOAT_EQ(x, 2.5f);
  EXPECT_FLOAT_EQ(y, 30.0f);

  // The last case shows that a repeat count such as 3*1 is not understood.
  for (const char* bad : {"1.5", "abc", "3*1"}) {
    StringLines b(bad);
    std::int32_t n = 9;
    EXPECT_EQ(ReadFreeForm(b, {&n}), ReadStatus::kReadError) << bad;
    EXPECT_EQ(n, 9);
  }
  StringLines ends("4\n");
  float p = 0, q = 0;
  EXPECT_EQ(ReadFreeForm(ends, {&p, &q}), ReadStatus::kEndOfFile);
  EXPECT_FLOAT_EQ(p, 4.0f);
  // Free-form numbers have no implied decimals, so 345 stays 345.
  StringLines no_decimals("345");
  ASSERT_EQ(ReadFreeForm(no_decimals, {&p}), ReadStatus::kDone);
  EXPECT_FLOAT_EQ(p, 345.0f);
}

}  // namespace
}  // namespace flumex
