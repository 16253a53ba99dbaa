// Carriage control, prompts and the end of console input.
#include "core/console.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/program.h"

namespace flumex {
namespace {

// Checks the exact bytes the console writes for control characters, prompts, pauses and answers,
// and how it stops when input runs out. Each test builds a console on string streams, with the
// answers given beforehand and echo off unless asked for. The streams are declared before the
// console because it keeps references to them.
struct Fixture {
  explicit Fixture(std::string input = "", bool echo = false)
      : in(std::move(input)), console(in, out, echo) {}
  std::istringstream in;
  std::ostringstream out;
  Console console;
};

TEST(Console, CarriageControlCharacters) {
  Fixture f;
  f.console.Write("' FIRST'");
  // FIRST is still an open line, so one line end closes it and the 0 adds another for the empty
  // line.
  f.console.Write("'0AFTER EMPTY LINE'");
  f.console.Write("'+OVER'");
  f.console.Write("'1PAGE'");
  // X is no control character: it is dropped like a blank and the record simply starts a new line.
  f.console.Write("'XOTHER'");
  EXPECT_EQ(f.out.str(), "FIRST\n\nAFTER EMPTY LINE\rOVER\n\fPAGE\nOTHER");
}

TEST(Console, NewPageOnAFreshConsoleShowsNothingOfTheControlCharacter) {
  Fixture f;
  f.console.Write("'1PAGE'");
  // No line is open yet, so the form feed comes without a line end before it.
  EXPECT_EQ(f.out.str(), "\fPAGE");
}

TEST(Console, PromptKeepsCursorAndNextRecordStartsNewLine) {
  Fixture f;
  f.console.Write("' QUESTION? ',\\");
  EXPECT_EQ(f.out.str(), "QUESTION? ");
  f.console.Write("' NEXT'");
  EXPECT_EQ(f.out.str(), "QUESTION? \nNEXT");
}

TEST(Console, EchoedAnswerEndsTheLine) {
  Fixture f("Y\n", /*echo=*/true);
  f.console.Write("' QUESTION? ',\\");
  EXPECT_EQ(ReadAnswerChar(f.console), 'Y');
  f.console.Write("' NEXT'");
  // The echoed answer marks the line as ended, so NEXT adds no line end of its own; the operator's
  // typing never reaches this stream.
  EXPECT_EQ(f.out.str(), "QUESTION? NEXT");
}

TEST(Console, QuestionWithoutBackslashTakesItsAnswerOnTheNextLine) {
  Fixture f("TOWNVILLE\n", /*echo=*/true);
  f.console.Write("' ENTER THE NAME OF THE TOWN'");
  EXPECT_EQ(ReadAnswerText(f.console, 25, 25), "TOWNVILLE                ");
  f.console.Write("' NEXT'");
  // The line ends before the answer is typed; the echo ends the answer's line.
  EXPECT_EQ(f.out.str(), "ENTER THE NAME OF THE TOWN\nNEXT");
}

TEST(Console, ClearScreenWritesEachSequenceAsItsOwnRecord) {
  Fixture f;
  ClearScreen(f.console);
  f.console.Write("' PROMPT ',\\");
  EXPECT_EQ(f.out.str(), "\x1b[2J\n\x1b[1;1H\nPROMPT ");
}

TEST(Console, PauseAcceptsEmptyLineAndEndOfInput) {
  Fixture f("\n");
  PauseForEnter(f.console);
  PauseForEnter(f.console);  // end of input continues as well
  EXPECT_EQ(f.out.str(), std::string("\n") + std::string(28, ' ') + "HIT ENTER TO CONTINUE\n\n" +
                             std::string(28, ' ') + "HIT ENTER TO CONTINUE\n");
}

TEST(Console, EndOfInputStopsTheProgram) {
  Fixture f("");
  f.console.Write("' ANSWER? ',\\");
  try {
    ReadAnswerChar(f.console);
    FAIL() << "no stop";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.status, 1);  // the run did not complete
  }
  // One line says why the program stops, before the stop line.
  EXPECT_EQ(f.out.str(), "ANSWER? \nConsole input ended.\r\nStop - Program terminated.\r\n");
}

TEST(Console, AnswersAsTextAndNumbers) {
  Fixture f("dam.dat\nx\n12\n");
  EXPECT_EQ(ReadAnswerText(f.console, 14, 14), "dam.dat       ");
  std::int32_t n = 5;
  // The line "x" is used up although it cannot be read, and n keeps its 5; the next call therefore
  // gets "12".
  EXPECT_EQ(ReadAnswerNumbers(f.console, {&n}), ReadStatus::kReadError);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(ReadAnswerNumbers(f.console, {&n}), ReadStatus::kDone);
  EXPECT_EQ(n, 12);
}

}  // namespace
}  // namespace flumex
