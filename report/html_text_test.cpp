// Escaping of the report's text, its figures and base64.
#include "report/html_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace flumex {
namespace {

// Pins the three text helpers with tables of cases: each test walks its own table, makes one call
// per row and compares the result with the expected bytes. The tests share no state, so a row can
// be added to one table without touching another. The value streamed after each comparison tells
// which row failed.
TEST(EscapeText, MarkupAndBrokenBytesStayText) {
  struct Case {
    const char* what;
    std::string_view in;
    std::string_view out;
  };
  // One U+FFFD stands for each unusable byte, not for each broken sequence: the cut pair E2 80
  // gives two. The NUL row passes its length, 3, because a view built from the bare literal would
  // end at the NUL.
  const Case cases[] = {
      {"plain", "LONG VALLEY DAM", "LONG VALLEY DAM"},
      {"markup", "<b>A & B</b>", "&lt;b&gt;A &amp; B&lt;/b&gt;"},
      {"quotes", "say \"o'neil\"", "say &quot;o&#39;neil&quot;"},
      {"an entity as typed", "&amp;", "&amp;amp;"},
      {"controls", "a\tb\nc\x7f", "a b c "},
      {"NUL", std::string_view("a\0b", 3), "a b"},
      {"UTF-8 kept", "Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8C\x8A",
       "Caf\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8C\x8A"},
      {"a Latin-1 byte", "Caf\xE9", "Caf\xEF\xBF\xBD"},
      {"a cut sequence at the end", "x\xE2\x80", "x\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"an overlong slash", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"a surrogate", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(EscapeText(c.in), c.out) << c.what;
}

TEST(FixedText, RoundsGroupsAndNeverShowsNotANumber) {
  struct Case {
    double value;
    int decimals;
    bool group;
    const char* out;
  };
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // A value that rounds to zero must lose its minus sign, so -0.001 to two places is "0.00".
  const Case cases[] = {
      {1198709.0, 0, true, "1,198,709"},
      {999.0, 0, true, "999"},
      {1000.0, 0, true, "1,000"},
      {-25000.5, 1, true, "-25,000.5"},
      {123456.789, 2, false, "123456.79"},
      {0.5, 2, false, "0.50"},
      {-0.001, 2, false, "0.00"},
      {std::numeric_limits<double>::quiet_NaN(), 2, false, "\xE2\x80\x94"},
      {kInf, 0, true, "\xE2\x80\x94"},
      {-kInf, 0, true, "\xE2\x80\x94"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedText(c.value, c.decimals, c.group), c.out) << c.value;
  }
}

// One, two and three input bytes cover two padding signs, one and none.
TEST(Base64, TheStandardVectors) {
  // RFC 4648, section 10, and bytes above 127.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\x89PNG", "iVBORw=="},
      {"\xff\xfe\xfd", "//79"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(Base64(in), out) << in;
}

}  // namespace
}  // namespace flumex
