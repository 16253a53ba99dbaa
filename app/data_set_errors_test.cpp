// A data set that cannot be read, through every subcommand: the classic
// notice stays, and one line more says the file, line, card, field, columns,
// the text found and what was expected there.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/run_command_test_support.h"
#include "core/files.h"
#include "core/scratch_test_support.h"

namespace flumex {
namespace {

std::string Example() {
  std::ifstream in(std::string(FLUMEX_SOURCE_DIR) + "/examples/earthdam.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Every place a subcommand can show the reading's messages: standard error,
// and the summary of a batch.
std::string Said(const testing::CommandOutcome& r, const ScratchFolder& scratch) {
  std::ifstream summary(scratch / "out/summary.csv", std::ios::binary);
  return r.err + std::string(std::istreambuf_iterator<char>(summary), {});
}

TEST(DataSetErrors, EverySubcommandSaysWhereAndWhatWasExpected) {
  ScratchFolder scratch;
  const std::string earth = Example();
  struct Case {
    const char* file;
    std::string text;
    std::string classic;  // the classic notice, kept
    std::string where;    // the line that says where
  };
  const Case cases[] = {
      {"typo.dat", Replaced(earth, "   1150.00", "   1150.0O"),
       "*** ERROR READING CARD C4   .  PROGRAM TERMINATED.",
       "typo.dat:4: card C4, field BME (columns 21-30): found '1150.0O', expected a number"},
      {"level.dat", Replaced(earth, "C7-3         1139.00", "C7-3         11?9.00"),
       "*** ERROR READING CARD C7-3 .",
       "level.dat:21: card C7 of section 3, level 3, field HS (columns 11-20): found '11?9.00', "
       "expected a number"},
      {"count.dat", Replaced(earth, "C5                12", "C5               1.2"),
       "ERROR READING CARD C5",
       "count.dat:5: card C5, field NS (columns 11-20): found '1.2', expected a whole number"},
      {"results.json", "{\n  \"program\": \"FLUMEX\",\n  \"version\": \"1.1.0\",\n}\n",
       "ERROR READING CARD   \"ve",
       "results.json:3: card C3 (columns 1-5 hold '  \"ve', not C3), field ISH (columns 11-20): "
       "found '\":\"1.1.0\"', expected a whole number"},
      {"garbage.dat", "#!\x01\x02 no cards at all", "THE DATA SET ENDS AFTER    1 CARDS",
       "garbage.dat:2: the data set ends after 1 line where card C2 was expected"},
  };
  for (const Case& c : cases) {
    const std::string path = scratch / c.file;
    std::ofstream(path, std::ios::binary) << c.text;
    const std::vector<std::vector<std::string>> commands = {
        {"run", path},
        {"run", path, "--json", scratch / "r.json"},
        {"breach", path},
        {"ensemble", path, "--members", "5"},
        {"batch", path, "--out", scratch / "out"},
    };
    for (const std::vector<std::string>& words : commands) {
      SCOPED_TRACE(c.file + std::string(" with flumex ") + words.front());
      const testing::CommandOutcome r = testing::RunFlumex(words);
      EXPECT_EQ(r.status, 1);
      const std::string said = Said(r, scratch);
      // The scratch folder's path stands before the file's name.
      EXPECT_NE(said.find("/" + c.where), std::string::npos) << said;
      if (words.front() != "ensemble" || c.classic.find("ENDS AFTER") == std::string::npos) {
        EXPECT_NE(said.find(c.classic), std::string::npos) << said;
      }
    }
  }
}

// The line numbers the messages give: 1 for the first line, CR LF or LF.
TEST(DataSetErrors, TheLineSourceCountsTheLinesItRead) {
  TextLineSource text("C1\r\nC2\nC3");
  std::string line;
  EXPECT_EQ(text.line_number(), 0u);
  for (std::size_t n = 1; n <= 3; ++n) {
    ASSERT_TRUE(text.ReadLine(line));
    EXPECT_EQ(text.line_number(), n);
  }
  EXPECT_FALSE(text.ReadLine(line));
  EXPECT_EQ(text.line_number(), 3u);
}

}  // namespace
}  // namespace flumex
