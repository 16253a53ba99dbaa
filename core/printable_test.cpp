// Bytes a terminal cannot show are escaped; text, also beyond ASCII, is kept.
#include "core/printable.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/console.h"
#include "core/report.h"

namespace flumex {
namespace {

// Checks the escaping first on plain strings, then through the console, then through the report.
// The string cases also tie the two functions together: a text is printable exactly when escaping
// leaves it unchanged. The later tests write the same kind of bytes through real channels and look
// at the text that comes out.
TEST(EscapeUnprintable, ControlBytesDelAndBrokenUtf8AreEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // The text with NUL bytes gives its length, 5, because a string built from the literal alone
  // would end at the first NUL.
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
  // WriteFree must let the escape sequence through raw, while PutRecord on the same console
  // escapes the NUL.
  console.WriteFree("\x1b[2J");
  console.PutRecord(std::string(" C1") + '\0' + " X", false);
  EXPECT_EQ(out.str(), "\x1b[2J\nC1\\x00 X");
}

TEST(EscapingSink, TheReportFileShowsUnprintableBytesEscaped) {
  std::istringstream in;
  std::ostringstream screen;
  Console console(in, screen, false);
  TextRecordSink file, memory;
  Report report(console, file);
  report.destination = OutputDestination::kFile;
  const std::string card = std::string(" C1   ") + '\0' + "\xff NAME";
  report.ResultsChannel().PutRecord(card, false);
  // The first record went to the file sink and the next goes to memory, so equal texts show that
  // both routes escape alike.
  report.SendFileRecordsTo(memory);
  report.Line("A", {std::string_view(card)});
  EXPECT_EQ(file.text(), memory.text());
  EXPECT_NE(file.text().find("C1   \\x00\\xff NAME"), std::string::npos) << file.text();
}

}  // namespace
}  // namespace flumex
