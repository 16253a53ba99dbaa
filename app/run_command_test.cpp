// The command-line run: the report of a data set on standard output or in a
// file, exit status and messages for data sets that cannot be run, and the
// plot screens as PNG files.
#include "app/run_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/command_line.h"
#include "app/run_command_test_support.h"
#include "flumex_version.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::CommandOutcome;
using testing::ReadFileBytes;
using testing::RunCaptured;
using testing::ScratchFolder;
using testing::SourcePath;

// The three strings are the data set, the report file and the plots folder. An empty report name
// sends the report to standard output, and a named one leaves standard output empty, so the run is
// made both ways and the two texts compared byte for byte.
TEST(RunCommand, ReportOnStandardOutputIsTheReportFile) {
  ScratchFolder scratch;
  const std::string dataset = SourcePath("examples/earthdam.dat");
  CommandOutcome to_stdout = RunCaptured({dataset, "", ""});
  CommandOutcome to_file = RunCaptured({dataset, scratch.Path("earth.out"), ""});
  EXPECT_EQ(to_stdout.status, 0);
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_stdout.err, "");
  EXPECT_EQ(to_file.out, "");
  std::string report = scratch.Read("earth.out");
  EXPECT_EQ(to_stdout.out, report);
  // The same report the flood run tests hold for this example.
  EXPECT_EQ(report, ReadFileBytes(SourcePath("run/testdata/earth_dam_long_valley.report")));
}

// The message is looked for as a part of standard error, so other words may stand around it.
struct FailureCase {
  const char* what;
  std::string text;     // data set contents; empty: no file at all
  const char* message;  // expected on standard error
};

TEST(RunCommand, DataSetsThatCannotBeRunEndWithStatusOneAndAMessage) {
  const std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // The cut falls just before the card C6- 3, which leaves the 17 cards that the expected message
  // counts.
  std::string ends_early = earth.substr(0, earth.find("C6- 3"));
  std::string one_section = earth;
  // Both strings are 20 characters long, so NS goes from 12 to 1 while every later byte of the
  // data set keeps its place.
  one_section.replace(one_section.find("C5                12"), 20, "C5                 1");
  const FailureCase cases[] = {
      {"missing", "", "cannot open the data set"},
      {"ends early", ends_early, "THE DATA SET ENDS AFTER   17 CARDS, BEFORE ITS LAST CARD."},
      {"refused", one_section, "CARD C5: NS =   1."},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    // Nothing is written for the missing case, so its path names no file.
    if (!c.text.empty()) scratch.Write("dam.dat", c.text);
    CommandOutcome r = RunCaptured({scratch.Path("dam.dat"), "", ""});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(RunCommand, ADataSetEndingEarlyGetsOnlyTheRefusalOfARunWithoutQuestions) {
  const std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // The empty text is written as a file of no bytes here, so it counts as a data set that ends
  // early and not as a missing one.
  for (const std::string& text : {std::string(), earth.substr(0, earth.find("C4"))}) {
    ScratchFolder scratch;
    scratch.Write("dam.dat", text);
    CommandOutcome r = RunCaptured({scratch.Path("dam.dat"), "", ""});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("BEFORE ITS LAST CARD"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("INTERACTIVELY"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("NCARDS="), std::string::npos) << r.err;
  }
}

TEST(RunCommand, BytesOfABinaryCardAreShownEscaped) {
  std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // The length 3 is given because a string built from the literal alone would end at its first
  // zero byte. The bytes replaced are the LON of LONG VALLEY DAM, so the G is the first letter
  // left.
  earth.replace(10, 3, std::string("\0\0\x01", 3));
  ScratchFolder scratch;
  scratch.Write("dam.dat", earth);
  CommandOutcome r = RunCaptured({scratch.Path("dam.dat"), "", ""});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\\x00\\x00\\x01G VALLEY DAM"), std::string::npos);
  EXPECT_EQ(r.out.find('\0'), std::string::npos);
}

TEST(RunCommand, PlotsNamingAFileSayItIsNotAFolder) {
  ScratchFolder scratch;
  scratch.Write("plots", "a file");
  CommandOutcome r = RunCaptured(
      {SourcePath("examples/gravity.dat"), scratch.Path("gravity.out"), scratch.Path("plots")});
  // A plots failure ends with 3 and not 1, since the report itself was written.
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find(scratch.Path("plots") + ": not a folder"), std::string::npos) << r.err;
  // Both searches give the same place when the first "screen" is the start of "screens", or npos
  // when neither occurs. A message naming a single screen ahead of that would make them differ.
  EXPECT_EQ(r.err.find("screen"), r.err.find("screens")) << r.err;  // no screen named
}

TEST(RunCommand, ReportFileThatCannotBeWrittenIsAnError) {
  CommandOutcome r =
      RunCaptured({SourcePath("examples/earthdam.dat"), "/nonexistent-dir/x.out", ""});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot write the report"), std::string::npos);
}

TEST(RunCommand, PlotsAreWrittenAsPngFilesIntoTheFolder) {
  ScratchFolder scratch;
  CommandOutcome r = RunCaptured(
      {SourcePath("examples/gravity.dat"), scratch.Path("gravity.out"), scratch.Path("plots")});
  EXPECT_EQ(r.status, 0) << r.err;
  // The test makes no plots folder, so finding the files there also shows that the run made it.
  for (const char* name : {"flumex-screen0-poi.png", "flumex-screen1-water-surface.png",
                           "flumex-screen2-peak-discharge.png", "flumex-screen3-table.png"}) {
    EXPECT_TRUE(std::filesystem::exists(scratch.Path(std::string("plots/") + name))) << name;
  }
}

TEST(CommandLine, RunWithoutADataSetIsAUsageError) {
  std::string program = "flumex", run = "run";
  // FlumexMain takes writable char pointers, as main does, so the words are held in strings that
  // outlive the call. The count 2 leaves out the closing null pointer.
  char* argv[] = {program.data(), run.data(), nullptr};
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  int status = FlumexMain(2, argv);
  ::testing::internal::GetCapturedStdout();
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(status, 0);
  EXPECT_NE(err.find("DATASET"), std::string::npos) << err;
}

TEST(CommandLine, VersionNamesTheBuildVersionAndSucceeds) {
  std::string program = "flumex", version = "--version";
  char* argv[] = {program.data(), version.data(), nullptr};
  ::testing::internal::CaptureStdout();
  int status = FlumexMain(2, argv);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(out, std::string("flumex ") + kFlumexVersion + "\n");
}

}  // namespace
}  // namespace flumex
