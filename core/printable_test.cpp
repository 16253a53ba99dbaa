// Bytes a terminal cannot show are escaped; text, also beyond ASCII, is kept.
#include "core/printable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/console.h"

namespace flumex {
namespace {

TEST(EscapeUnprintable, ControlBytesDelAndBrokenUtf8AreEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  const Case cases[] = {
      {"LONG VALLEY DAM", "LONG VALLEY DAM"},
      {std::string("C1\0\0 ", 5), "C1\\x00\\x00 "},
      {"A\tB\x7f", "A\\x09B\\x7f"},
      {"M\xc3\x9cHLE", "M\xc3\x9cHLE"},  // a whole UTF-8 character
      {"M\xc3HLE", "M\\xc3HLE"},         // its lead byte alone
      {"\xff\xfe", "\\xff\\xfe"},        // bytes of no character
      {"\xe2\x82", "\\xe2\\x82"},        // a character cut short
      {"\x1b[2J", "\\x1b[2J"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeUnprintable(c.text), c.shown) << c.shown;
    EXPECT_EQ(IsPrintableText(c.text), c.text == c.shown) << c.shown;
  }
}

TEST(EscapeUnprintable, ConsoleAndReportShowTheEscapesAndTheScreenControlStays) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  console.WriteFree("\x1b[2J");
  console.PutRecord(std::string(" C1") + '\0' + " X", false);
  EXPECT_EQ(out.str(), "\x1b[2J\nC1\\x00 X");
}

}  // namespace
}  // namespace flumex
