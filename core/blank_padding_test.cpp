/*
 * Runs one table of texts through both trimming functions and compares each result with the text
 * expected of it. The rows cover empty, all-blank and unpadded texts as well, and a failing row
 * prints its text in quotes.
 */
#include "core/blank_padding.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

TEST(BlankPadding, OnlyThePaddingIsTakenOff) {
  struct Case {
    std::string_view text;
    const char* trailing_off;
    const char* framing_off;
  };
  const Case cases[] = {
      {"", "", ""},
      {"    ", "", ""},
      {"TETON DAM   ", "TETON DAM", "TETON DAM"},
      {"  TETON DAM   ", "  TETON DAM", "TETON DAM"},
      {"  TETON", "  TETON", "TETON"},
      {"A", "A", "A"},
      {"\tTAB\t ", "\tTAB\t", "\tTAB\t"},  // only blanks are padding
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithoutTrailingBlanks(c.text), c.trailing_off) << '"' << c.text << '"';
    EXPECT_EQ(WithoutFramingBlanks(c.text), c.framing_off) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace flumex
