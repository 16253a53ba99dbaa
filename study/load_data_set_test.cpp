// The quiet reader: a data set loaded as the console would read it, and
// every way a file can fail to load, each told by its kind and its faults,
// never by the words on the console.
#include "study/load_data_set.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/golden.h"
#include "core/scratch_test_support.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;

// Loads the earth dam example, whole or deliberately damaged, through LoadDataSet and
// LoadDataSetText, and checks what comes back: the failure kind, the faults, the cards and the
// console text. Damaged inputs are made by replacing or cutting text of the one example, so a case
// differs from a good data set just where it says. Files a test writes go into a scratch folder.
// The example and the expected report are found from the source folder, so the working folder does
// not matter for them.
std::string SourcePath(const std::string& relative) {
  return std::string(FLUMEX_SOURCE_DIR) + "/" + relative;
}

// Binary mode keeps the line ends as given. The stream is a temporary, closed at the end of the
// statement, so the text is written out before the caller loads the path.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The earth dam example with one card's text replaced.
std::string EarthDamWith(const std::string& from, const std::string& to) {
  std::string text = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  const std::size_t at = text.find(from);
  // A text that is not found fails the test here but does not end it, and the example comes back
  // unchanged. An empty text is found at 0, so replacing "" by "" gives the whole example.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(LoadDataSet, TheReportHeadIsTheStartOfTheReportTheRunWrites) {
  const LoadedDataSet loaded = LoadDataSet(SourcePath("examples/earthdam.dat"));
  // Stops the test here on a failed load, with the console text as the reason, before the data set
  // is dereferenced below.
  ASSERT_TRUE(loaded.loaded()) << loaded.console_text;
  ASSERT_TRUE(loaded.data_set.has_value());
  EXPECT_EQ(loaded.data_set->NS, 12);
  EXPECT_FLOAT_EQ(loaded.data_set->HD, 100.0f);  // HDE - BME, a default
  EXPECT_TRUE(loaded.faults.empty());
  EXPECT_FALSE(loaded.asked);
  EXPECT_GT(loaded.cards_read, 0);
  const std::string report = ReadFileBytes(SourcePath("run/testdata/earth_dam_long_valley.report"));
  // An empty head would match the start of any report, so the comparison below proves something
  // only after this check.
  ASSERT_FALSE(loaded.report_head.empty());
  EXPECT_EQ(report.compare(0, loaded.report_head.size(), loaded.report_head), 0);
  EXPECT_EQ(loaded.console_messages, loaded.console_text);  // no stop line
}

TEST(LoadDataSet, FailuresByKind) {
  ScratchFolder scratch;
  // Cuts the example just before its "C6- 3" card, so the cards before it are whole and the rest
  // are absent. Both calls read the same file, so the position found in one copy fits the other.
  const std::string ends_early = ReadFileBytes(SourcePath("examples/earthdam.dat"))
                                     .substr(0, EarthDamWith("", "").find("C6- 3"));
  struct Case {
    const char* what;
    std::string path;  // empty: dam.dat with the text below
    std::string text;  // contents of dam.dat
    LoadFailure failure;
    std::string message;               // part of LoadFailureMessage
    std::vector<std::string> reasons;  // the faults' reason keys, in order
  } cases[] = {
      {"missing",
       scratch / "none.dat",
       "",
       LoadFailure::kMissing,
       "cannot open the data set (No such file or directory)",
       {}},
      {"folder", scratch.path().string(), "", LoadFailure::kFolder, "a folder, not a file", {}},
      {"special file", "/dev/null", "", LoadFailure::kSpecialFile, "not a regular file", {}},
      {"ends early", "", ends_early, LoadFailure::kEndsEarly, "the data set was not run", {}},
      {"card error",
       "",
       EarthDamWith("C5                12", "C5                1X"),
       LoadFailure::kCardError,
       "the data set was not run",
       {}},
      {"refused with every fault",
       "",
       EarthDamWith("C4           1250.00   1150.00    45000.",
                    "C4           1150.00   1150.00        0."),
       LoadFailure::kRefused,
       "the data set was not run",
       {"breach_height_not_positive", "volume_not_positive"}},
  };
  // A case without a path writes its text to dam.dat, replacing what the case before left there.
  // In the refused case the crest and breach bottom are both 1150, so the height is 1150 - 1150 =
  // 0, and the volume is 0 too: two faults from one card, height first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string path = c.path;
    if (path.empty()) {
      path = scratch / "dam.dat";
      WriteFile(path, c.text);
    }
    const LoadedDataSet loaded = LoadDataSet(path);
    EXPECT_EQ(loaded.failure, c.failure) << LoadFailureKey(loaded.failure) << "\n"
                                         << loaded.console_text;
    EXPECT_FALSE(loaded.loaded());
    EXPECT_FALSE(loaded.data_set.has_value());
    EXPECT_FALSE(loaded.asked);
    const std::string message = LoadFailureMessage(loaded);
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the path.
    EXPECT_EQ(message.rfind(path + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    std::vector<std::string> reasons;
    for (const DataSetFault& f : loaded.faults) reasons.push_back(f.reason);
    // Compares the order as well as the keys. A card error stops the load with no faults listed,
    // so its expected list is empty.
    EXPECT_EQ(reasons, c.reasons);
    // A data set that was read and stopped shows why before the stop line.
    if (!c.text.empty()) {
      // The messages must be a non-empty, strictly shorter beginning of the console text; what
      // follows them is the stop line.
      EXPECT_FALSE(loaded.console_messages.empty());
      EXPECT_LT(loaded.console_messages.size(), loaded.console_text.size());
      EXPECT_EQ(
          loaded.console_text.compare(0, loaded.console_messages.size(), loaded.console_messages),
          0);
    }
  }
}

TEST(LoadDataSet, AFileThatCannotBeReadIsUnreadable) {
  // Root reads a file whatever its permission bits, so the load would succeed and the test would
  // fail for no fault of the loader.
  if (geteuid() == 0) GTEST_SKIP() << "every file can be read with root's rights";
  ScratchFolder scratch;
  const std::string path = scratch / "dam.dat";
  WriteFile(path, ReadFileBytes(SourcePath("examples/earthdam.dat")));
  // If the permissions could not be removed, the file would still be readable and the check below
  // would mean nothing.
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  EXPECT_EQ(LoadDataSet(path).failure, LoadFailure::kUnreadable);
}

TEST(LoadDataSet, FailureKeysAreStable) {
  // The keys are written out here, so renaming one in the loader fails this test. A new failure
  // kind needs a row of its own, since nothing here notices a missing one.
  const std::pair<LoadFailure, const char*> keys[] = {
      {LoadFailure::kNone, "none"},
      {LoadFailure::kMissing, "missing"},
      {LoadFailure::kFolder, "folder"},
      {LoadFailure::kSpecialFile, "special_file"},
      {LoadFailure::kUnreadable, "unreadable"},
      {LoadFailure::kCardError, "card_error"},
      {LoadFailure::kEndsEarly, "ends_early"},
      {LoadFailure::kRefused, "refused"},
  };
  for (const auto& [failure, key] : keys) EXPECT_EQ(LoadFailureKey(failure), key);
}

TEST(LoadDataSetText, TheTextOfAFileLoadsAsTheFileWithTheCardsAsTheyWereRead) {
  const std::string path = SourcePath("examples/earthdam.dat");
  const LoadedDataSet file = LoadDataSet(path);
  // The same path is given as the name of the text, so that console texts which mention it can be
  // equal.
  const LoadedDataSet text = LoadDataSetText(path, ReadFileBytes(path));
  ASSERT_TRUE(text.loaded()) << text.console_text;
  EXPECT_EQ(text.report_head, file.report_head);
  EXPECT_EQ(text.console_text, file.console_text);
  EXPECT_EQ(text.warnings, file.warnings);
  ASSERT_TRUE(text.cards.has_value() && file.cards.has_value());
  // The cards before the checks: the point of interest as given, not yet
  // moved onto its section, and no breach height yet.
  EXPECT_FLOAT_EQ(text.cards->DISTTN, 18.0f);
  // The same field is 0 in the cards and 100 in the data set, 1250 - 1150, which shows that the
  // cards are a copy taken before the defaults are filled in.
  EXPECT_FLOAT_EQ(text.cards->HD, 0.0f);
  EXPECT_FLOAT_EQ(text.data_set->HD, 100.0f);
}

TEST(LoadDataSetText, ARefusedDataSetKeepsItsCardsAndACardErrorHasNone) {
  // Swaps the two elevations: the height becomes 1150 - 1250 = -100. The numbers are readable, so
  // the cards are kept and the refusal comes from the checks.
  const LoadedDataSet refused = LoadDataSetText(
      "dam.dat", EarthDamWith("C4           1250.00   1150.00", "C4           1150.00   1250.00"));
  EXPECT_EQ(refused.failure, LoadFailure::kRefused);
  ASSERT_TRUE(refused.cards.has_value());
  EXPECT_FLOAT_EQ(refused.cards->HDE, 1150.0f);
  ASSERT_FALSE(refused.faults.empty());
  EXPECT_EQ(refused.faults[0].reason, "breach_height_not_positive");

  // The replacement is as wide as the original, so the other fields stay in their columns and the
  // letter X is the one thing wrong.
  const LoadedDataSet broken = LoadDataSetText("dam.dat", EarthDamWith("   1250.00", "   12X0.00"));
  EXPECT_EQ(broken.failure, LoadFailure::kCardError);
  EXPECT_FALSE(broken.cards.has_value());
  EXPECT_NE(broken.console_text.find("dam.dat"), std::string::npos) << broken.console_text;
}

}  // namespace
}  // namespace flumex
