// Transcript tests of whole program runs on the console.
#include "app/program_entry.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/golden.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

struct Transcript {
  std::string output;
  int status;
};

Transcript RunWithInput(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  Console console(in, out, /*echo_ends_line=*/false);
  CatalogServices builtin;
  int status = RunProgram(console, builtin);
  return {out.str(), status};
}

TEST(ProgramEntry, BannerPauseOfficeQuestionThenStopAtEndOfInput) {
  Transcript t = RunWithInput("\nN\n");
  EXPECT_EQ(t.status, 1);  // the answers ran out: the run did not complete
  testing::ExpectMatchesGolden(t.output, "app/testdata/banner_office_no.txt");
}

// The console program's exit status: 0 for a run that completed, 1 for one
// that stopped because its answers ran out or its data set was missing,
// unreadable or refused (as the README's table says).
TEST(ProgramEntry, ExitStatusSaysWhetherTheRunCompleted) {
  testing::ScratchFolder scratch;
  const std::string earth = testing::ReadFileBytes(testing::SourcePath("examples/earthdam.dat"));
  scratch.Write("earth.dat", earth);
  std::string typo = earth;
  typo.replace(typo.find("\nC4") + 11, 3, "1X5");
  scratch.Write("typo.dat", typo);
  scratch.Write("short.dat", earth.substr(0, earth.find("\nC5") + 1));
  const std::string answers = "\nY\n" + std::string(8, '\n');  // terminal YES, file NO, pauses
  struct Case {
    const char* what;
    std::string input;
    int status;
  };
  const Case cases[] = {
      {"completed", "\nN\nY\nearth.dat\nY\nN\nY\n" + std::string(8, '\n'), 0},
      {"answers end at the office question", "\n", 1},
      {"answers end at the data set name", "\nN\nY\n", 1},
      {"missing data set, not created", "\nN\nY\nnone.dat\nN\n", 1},
      {"card read error", "\nN\nY\ntypo.dat\nY\nN" + answers, 1},
      {"data set ends early", "\nN\nY\nshort.dat\nY\nN" + answers, 1},
  };
  for (const Case& c : cases) {
    const Transcript t = RunWithInput(c.input);
    EXPECT_EQ(t.status, c.status) << c.what << "\n" << t.output;
  }
}

TEST(ProgramEntry, OfficeAnswerYWithBuiltInServicesBehavesAsNo) {
  EXPECT_EQ(RunWithInput("\ny\n").output, RunWithInput("\nN\n").output);
  EXPECT_EQ(RunWithInput("\n\n").output, RunWithInput("\nN\n").output);
}

TEST(ProgramEntry, WholeRunFromTheBannerToTheStopLine) {
  testing::ScratchFolder scratch;
  scratch.Write("earth.dat", testing::ReadFileBytes(testing::SourcePath("examples/earthdam.dat")));
  // Banner pause, office NO, run an existing file, its name, terminal YES,
  // file NO, suppress the cross sections YES; then every pause.
  Transcript t = RunWithInput("\nN\nY\nearth.dat\nY\nN\nY\n" + std::string(8, '\n'));
  EXPECT_EQ(t.status, 0);
  testing::ExpectMatchesGolden(t.output, "app/testdata/whole_run_earth.txt");
  std::size_t complete = t.output.find("ANALYSIS IS COMPLETE");
  ASSERT_NE(complete, std::string::npos);
  const std::string stop = "Stop - Program terminated.\r\n";
  ASSERT_GE(t.output.size(), stop.size());
  EXPECT_EQ(t.output.substr(t.output.size() - stop.size()), stop);
  // No catalog question for a dam that no catalog service chose.
  EXPECT_EQ(t.output.find("CATALOG"), std::string::npos);
}

}  // namespace
}  // namespace flumex
