// Transcript tests of whole program runs on the console.
#include "app/program_entry.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/golden.h"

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
  EXPECT_EQ(t.status, 0);
  testing::ExpectMatchesGolden(t.output, "app/testdata/banner_office_no.txt");
}

TEST(ProgramEntry, OfficeAnswerYWithBuiltInServicesBehavesAsNo) {
  EXPECT_EQ(RunWithInput("\ny\n").output, RunWithInput("\nN\n").output);
  EXPECT_EQ(RunWithInput("\n\n").output, RunWithInput("\nN\n").output);
}

}  // namespace
}  // namespace flumex
