// Transcripts of the whole data set input for an existing data set: typed
// answers in, console bytes and report file compared.
#include "dataset/obtain_data_set.h"

#include <gtest/gtest.h>

#include "dataset/data_set_cards.h"
#include "dataset/data_set_test_support.h"

namespace flumex {
namespace {

using testing::DataSetTest;
using testing::ExpectMatchesGolden;

class ObtainTest : public DataSetTest {
 protected:
  // Runs the data set input on the test data set, typed as DAM.DAT.
  void Run(const std::string& typed) {
    WriteFile("DAM.DAT", TestData("moraine.dat"));
    StartSession(typed);
    ObtainDataSet(session(), ds, input);
    CloseAllFiles(session());
  }
  static std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t k = text.find(what); k != std::string::npos; k = text.find(what, k + 1)) ++n;
    return n;
  }
  DamDataSet ds;
  DataInput input;
};

TEST_F(ObtainTest, RunAnExistingFileWithTheReportToAFileOnly) {
  Run("Y\nDAM.DAT\nN\nREPORT.OUT\n");
  ExpectMatchesGolden(ReadFile("REPORT.OUT"), "dataset/testdata/run_to_file.report");
  ExpectMatchesGolden(console_output(), "dataset/testdata/run_to_file.console");
  // The checked data set as the flood run receives it.
  EXPECT_EQ(input.IBC, 1);
  EXPECT_EQ(input.IUPD, 0);
  EXPECT_EQ(input.NCARDS, 21);
  EXPECT_EQ(ds.NPOI, 3);
  EXPECT_FLOAT_EQ(ds.DISTTN, 10.0f);
  EXPECT_FLOAT_EQ(ds.SA, 100.0f);
  EXPECT_FLOAT_EQ(ds.BW, 150.0f);
  EXPECT_FLOAT_EQ(ds.TFM, 5.0f);
  EXPECT_FLOAT_EQ(ds.CMS, 0.5f);
  EXPECT_EQ(std::string(ds.DEFMARK.begin(), ds.DEFMARK.end()), "**  * **");
  EXPECT_EQ(session().report.IXSTERM, 1);  // set for a run, not asked for a file-only report
  EXPECT_EQ(ReadFile("DAM.DAT"), TestData("moraine.dat"));  // nothing saved
}

TEST_F(ObtainTest, ReportToBothWithTheCrossSectionsSuppressedOnTheConsole) {
  Run("Y\nDAM.DAT\nY\nY\nREPORT.OUT\nY\n\n\n");
  const std::string console = console_output();
  const std::string report = ReadFile("REPORT.OUT");
  ExpectMatchesGolden(console, "dataset/testdata/run_to_both.console");
  EXPECT_EQ(session().report.IXSTERM, 0);
  // The echo goes to the file only; the banner too.
  EXPECT_EQ(Count(console, "VORLAN DAMBREAK MODEL"), 0u);
  EXPECT_EQ(Count(console, "NS=  4"), 0u);
  EXPECT_EQ(Count(report, "NS=  4"), 1u);
  EXPECT_EQ(Count(report, "X-S NO."), 4u);
  // The summary: complete in the file, without the sections on the console,
  // with its two pauses there.
  EXPECT_EQ(Count(console, "THE DATA FOR THIS DAM IS AS FOLLOWS:"), 1u);
  EXPECT_EQ(Count(report, "THE DATA FOR THIS DAM IS AS FOLLOWS:"), 1u);
  EXPECT_EQ(Count(console, "CROSS SECTION NO."), 0u);
  EXPECT_EQ(Count(report, "CROSS SECTION NO."), 4u);
  EXPECT_EQ(Count(console, "HIT ENTER TO CONTINUE"), 2u);
  EXPECT_EQ(Count(console, "MOVED TO THE CROSS SECTION"), 1u);
  EXPECT_EQ(Count(report, "MOVED TO THE CROSS SECTION"), 1u);
  // The file holds the same report as with the file alone, after its echo.
  EXPECT_EQ(report, testing::ReadFileBytes(std::filesystem::path(FLUMEX_SOURCE_DIR) / "dataset" /
                                           "testdata" / "run_to_file.report"));
}

TEST_F(ObtainTest, ReportToTheTerminalOnly) {
  Run("Y\nDAM.DAT\nY\nN\nN\n\n\n\n");
  const std::string console = console_output();
  EXPECT_FALSE(Exists("REPORT.OUT"));
  EXPECT_EQ(session().report.IXSTERM, 1);
  // The echo of cards C1 to C5 only, then the pause at the end of the input
  // and the two of the summary, which shows the sections.
  EXPECT_EQ(Count(console, "NS=  4"), 1u);
  EXPECT_EQ(Count(console, "X-S NO."), 0u);
  EXPECT_EQ(Count(console, "HIT ENTER TO CONTINUE"), 3u);
  EXPECT_EQ(Count(console, "CROSS SECTION NO."), 4u);
}

TEST_F(ObtainTest, RecordNumberComesFromTheCatalogAndGoesBack) {
  std::string file = TestData("moraine.dat");
  // IREC in columns 51-60 of card C3.
  std::size_t c3 = file.find("C3   ");
  file.replace(c3 + 50, 10, "        42");
  WriteFile("DAM.DAT", file);
  StartSession("Y\nDAM.DAT\nN\nREPORT.OUT\n");
  session().catalog.IREC = 7;
  ObtainDataSet(session(), ds, input);
  EXPECT_EQ(ds.IREC, 42);
  EXPECT_EQ(session().catalog.IREC, 42);
}

TEST_F(ObtainTest, DefaultMarksStartBlank) {
  ds.DEFMARK.fill('*');
  Run("Y\nDAM.DAT\nN\nREPORT.OUT\n");
  EXPECT_EQ(ds.DEFMARK[2], ' ');
  EXPECT_EQ(ds.DEFMARK[3], ' ');
}

TEST_F(ObtainTest, FileEndingEarlyIsCompletedOnTheConsoleAndSavedOverItself) {
  // The test data set without its last section.
  std::string full = TestData("moraine.dat");
  std::string truncated = full.substr(0, full.find("C6- 4"));
  WriteFile("DAM.DAT", truncated);
  StartSession(
      "Y\nDAM.DAT\nN\nREPORT.OUT\n"  // run, report to a file
      "\n"                           // the pause after the end-of-file notice
      "N\nN\nN\nN\nN\n"              // dam, count and three section summaries unchanged
      "15\n5\n958\n250\n0\n0\n966\n500\n100\n.045\n982\n1100\n400\n0\n"  // section 4
      "N\n"                                                              // its summary
      "Y\nY\n");                                                         // save over the file read
  ObtainDataSet(session(), ds, input);
  EXPECT_NE(console_output().find("NCARDS=   17     NCARD=  -17"), std::string::npos);
  EXPECT_EQ(input.IBC, 0);
  EXPECT_EQ(input.IUPD, 1);
  EXPECT_TRUE(input.resuming);
  EXPECT_FALSE(session().files.ch7.is_open());
  EXPECT_NE(ReadFile("DAM.DAT").find("C6- 4"), std::string::npos);  // in place already
  // Saved as entered, before the defaults, and complete before the flood run
  // starts: the file read back holds the whole data set again.
  DamDataSet saved;
  DataInput again;
  StartSession("");
  ASSERT_TRUE(session().files.ch5.Open("DAM.DAT"));
  ASSERT_EQ(ReadDataSet(session(), saved, again, Card::kC1), ReadResult::kComplete);
  DamDataSet original;
  WriteFile("FULL.DAT", full);
  ASSERT_TRUE(session().files.ch5.Open("FULL.DAT"));
  ASSERT_EQ(ReadDataSet(session(), original, again, Card::kC1), ReadResult::kComplete);
  EXPECT_EQ(saved.SA, 0.0f);
  EXPECT_EQ(saved.CM(3, 4), 0.0f);
  for (int J = 1; J <= 3; ++J) {
    EXPECT_EQ(saved.HS(J, 4), original.HS(J, 4));
    EXPECT_EQ(saved.BS(J, 4), original.BS(J, 4));
    EXPECT_EQ(saved.BSS(J, 4), original.BSS(J, 4));
    EXPECT_EQ(saved.CM(J, 4), original.CM(J, 4));
  }
  EXPECT_EQ(saved.D(4), 15.0f);
  EXPECT_EQ(saved.HDE, original.HDE);
  EXPECT_EQ(saved.dam_name, original.dam_name);
}

}  // namespace
}  // namespace flumex
