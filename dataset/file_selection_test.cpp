// The opening questions of the data set input and the save offer, driven
// from typed answers.
#include "dataset/file_selection.h"

#include <gtest/gtest.h>

#include "dataset/data_set_cards.h"
#include "dataset/data_set_test_support.h"

namespace flumex {
namespace {

using testing::DataSetTest;

struct SelectionCase {
  const char* name;
  std::int32_t ICAT;
  const char* typed;
  std::int32_t IBC, IMOD, IUPD;
  OutputDestination destination;
  bool report_open, ch5_open, ch7_open;
  const char* FILIN;
  const char* first_question;
};

class Selection : public DataSetTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, SetsModesChannelsAndDestination) {
  const SelectionCase& c = GetParam();
  WriteFile("DAM.DAT", "C1        OLD DAM\n");
  StartSession(c.typed);
  session().catalog.ICAT = c.ICAT;
  session().catalog.dataset_name = "CATDAM.DAT  ";
  DataInput input;
  SelectDataSetFiles(session(), input);
  EXPECT_EQ(input.IBC, c.IBC);
  EXPECT_EQ(input.IMOD, c.IMOD);
  EXPECT_EQ(input.IUPD, c.IUPD);
  EXPECT_EQ(session().report.destination, c.destination);
  EXPECT_EQ(session().files.ch6.is_open(), c.report_open);
  EXPECT_EQ(session().files.ch5.is_open(), c.ch5_open);
  EXPECT_EQ(session().files.ch7.is_open(), c.ch7_open);
  EXPECT_EQ(input.FILIN, c.FILIN);
  EXPECT_EQ(console_output().rfind(c.first_question, 0), 0u) << console_output();
  if (c.report_open) {
    EXPECT_EQ(input.report_name, "REPORT.OUT    ");
  }
}

constexpr const char* kRunQuestion = "DO YOU WISH TO RUN AN EXISTING FILE?  (ENTER YES OR NO) ";
constexpr const char* kTerminalQuestion = "DO YOU WANT YOUR OUTPUT TO COME TO THE TERMINAL? ";
constexpr auto kConsole = OutputDestination::kConsole;
constexpr auto kFile = OutputDestination::kFile;
constexpr auto kBoth = OutputDestination::kBoth;

INSTANTIATE_TEST_SUITE_P(
    DataSetInput, Selection,
    ::testing::Values(SelectionCase{"RunToTerminal", 0, "Y\nDAM.DAT\nY\nN\n", 1, 0, 0, kConsole,
                                    false, true, false, "DAM.DAT       ", kRunQuestion},
                      SelectionCase{"RunToFile", 0, "Y\nDAM.DAT\nN\nREPORT.OUT\n", 1, 0, 0, kFile,
                                    true, true, false, "DAM.DAT       ", kRunQuestion},
                      SelectionCase{"RunToBoth", 0, "Y\nDAM.DAT\nY\nY\nREPORT.OUT\n", 1, 0, 0,
                                    kBoth, true, true, false, "DAM.DAT       ", kRunQuestion},
                      SelectionCase{"RunMissingCreated", 0, "Y\nNEW.DAT\nY\nN\nY\n", 0, 0, 1,
                                    kConsole, false, false, true, "NEW.DAT       ", kRunQuestion},
                      SelectionCase{"Modify", 0, "N\nY\nDAM.DAT\nN\nREPORT.OUT\n", 2, 1, 1, kFile,
                                    true, true, false, "DAM.DAT       ", kRunQuestion},
                      SelectionCase{"ModifyMissingCreatedEmpty", 0, "N\nY\nNEW.DAT\nY\nN\n", 2, 1,
                                    1, kConsole, false, true, false, "NEW.DAT       ",
                                    kRunQuestion},
                      SelectionCase{"Create", 0, "N\nN\nNEW.DAT\nY\nN\n", 0, 0, 1, kConsole, false,
                                    false, false, "NEW.DAT       ", kRunQuestion},
                      SelectionCase{"LowerCaseAnswersAreNo", 0, "y\ny\nNEW.DAT\ny\nREPORT.OUT\n", 0,
                                    0, 1, kFile, true, false, false, "NEW.DAT       ",
                                    kRunQuestion},
                      SelectionCase{"CatalogUpdate", 2, "N\nREPORT.OUT\n", 2, 1, 0, kFile, true,
                                    true, false, "CATDAM.DAT    ", kTerminalQuestion},
                      SelectionCase{"CatalogDam", 1, "Y\nN\n", 4, 0, 1, kConsole, false, false,
                                    false, "CATDAM.DAT    ", kTerminalQuestion}),
    [](const ::testing::TestParamInfo<SelectionCase>& p) { return p.param.name; });

TEST_F(DataSetTest, ModifyingAMissingFileCreatesItEmpty) {
  StartSession("N\nY\nNEW.DAT\nY\nN\n");
  DataInput input;
  SelectDataSetFiles(session(), input);
  EXPECT_TRUE(Exists("NEW.DAT"));
  EXPECT_EQ(ReadFile("NEW.DAT"), "");
}

TEST_F(DataSetTest, CreatingLeavesNoFileUntilSaved) {
  StartSession("N\nN\nNEW.DAT\nY\nN\nN\n");
  DataInput input;
  SelectDataSetFiles(session(), input);
  EXPECT_NE(console_output().find("\n***** A NEW FILE IS BEING CREATED INTERACTIVELY. ******\n"
                                  "WHAT IS NAME OF THE DATA SET YOU WISH TO CREATE? "),
            std::string::npos);
  EXPECT_FALSE(OfferSave(session(), input));
  CloseAllFiles(session());
  EXPECT_FALSE(Exists("NEW.DAT"));
}

TEST_F(DataSetTest, MissingRunFileNotCreatedStopsWithAnEmptyReport) {
  StartSession("Y\nNONE.DAT\nN\nREPORT.OUT\ny\n");
  DataInput input;
  EXPECT_TRUE(Stops([&] { SelectDataSetFiles(session(), input); }));
  EXPECT_NE(console_output().find("\n\n FILE=                           NONE.DAT      \n"
                                  " THIS FILE DOES NOT EXIST.  DO YOU WANT TO CREATE IT? \n"
                                  "Stop - Program terminated."),
            std::string::npos)
      << console_output();
  CloseAllFiles(session());
  EXPECT_EQ(ReadFile("REPORT.OUT"), "");
}

TEST_F(DataSetTest, ReportFileThatCannotBeWrittenIsAskedForAgain) {
  WriteFile("DAM.DAT", "");
  StartSession("Y\nDAM.DAT\nN\nNODIR/R.OUT\nREPORT.OUT\n");
  DataInput input;
  SelectDataSetFiles(session(), input);
  EXPECT_NE(
      console_output().find(
          "ENTER THE FILENAME FOR THE OUTPUT INFORMATION: \n"
          "*** THE FILE NODIR/R.OUT CANNOT BE OPENED FOR WRITING.  PLEASE ENTER ANOTHER NAME.\n"
          "ENTER THE FILENAME FOR THE OUTPUT INFORMATION: "),
      std::string::npos)
      << console_output();
  EXPECT_TRUE(session().files.ch6.is_open());
  EXPECT_EQ(input.report_name, "REPORT.OUT    ");
}

TEST_F(DataSetTest, NewFileThatCannotBeWrittenIsAskedForAgain) {
  StartSession("Y\nNODIR/X.DAT\nY\nN\nY\nNEW.DAT\n");
  DataInput input;
  SelectDataSetFiles(session(), input);
  EXPECT_NE(console_output().find("*** THE FILE NODIR/X.DAT CANNOT BE OPENED FOR WRITING.  PLEASE "
                                  "ENTER ANOTHER NAME.\n"
                                  "WHAT IS NAME OF THE DATA SET YOU WISH TO CREATE? "),
            std::string::npos)
      << console_output();
  EXPECT_TRUE(session().files.ch7.is_open());
  EXPECT_EQ(input.FILIN, "NEW.DAT       ");
}

TEST_F(DataSetTest, BannerHeadsTheReportFile) {
  ASSERT_TRUE(session().files.ch6.Open("REPORT.OUT"));
  WriteReportBanner(session());
  session().files.ch6.Close();
  const std::string report = ReadFile("REPORT.OUT");
  EXPECT_EQ(report.rfind(" VORLAN DAMBREAK MODEL (FLUMEX) VERSION: 9/91\r\n", 0), 0u);
  std::size_t lines = 0;
  for (char c : report) lines += c == '\n';
  EXPECT_EQ(lines, 5u);
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");  // ends with an empty line
}

TEST_F(DataSetTest, SuppressionQuestionOnlyWhenTheConsoleGetsTheReport) {
  const struct {
    OutputDestination destination;
    const char* typed;
    std::int32_t IXSTERM;
    bool asked;
  } cases[] = {{OutputDestination::kConsole, "Y\n", 0, true},
               {OutputDestination::kBoth, "N\n", 1, true},
               {OutputDestination::kBoth, "y\n", 1, true},
               {OutputDestination::kFile, "Y\n", 1, false}};
  for (const auto& c : cases) {
    StartSession(c.typed);
    session().report.destination = c.destination;
    AskTerminalSuppression(session());
    EXPECT_EQ(session().report.IXSTERM, c.IXSTERM);
    EXPECT_EQ(
        console_output() == "DO YOU WANT TO SUPPRESS THE CROSS SECTION INFO TO THE TERMINAL? ",
        c.asked);
  }
}

class SaveTest : public DataSetTest {
 protected:
  DamDataSet OneSection() {
    DamDataSet ds;
    ds.dam_name.replace(0, 7, "NEW DAM");
    ds.NS = 1;
    ds.NCS = 1;
    return ds;
  }
  DataInput input;
};

TEST_F(SaveTest, NoSavesNothing) {
  StartSession("N\n");
  input.FILIN = "DAM.DAT       ";
  WriteFile("DAM.DAT", "OLD\n");
  EXPECT_FALSE(OfferSave(session(), input));
  EXPECT_FALSE(session().files.ch7.is_open());
  EXPECT_EQ(console_output(), "WOULD YOU LIKE TO SAVE THE CHANGES MADE TO THE INPUT DATA SET? ");
  EXPECT_EQ(ReadFile("DAM.DAT"), "OLD\n");
}

TEST_F(SaveTest, ReplacingKeepsTheOldDataSetWholeUntilTheNewOneIsComplete) {
  WriteFile("DAM.DAT", "OLD\n");
  StartSession("Y\nY\n");
  input.FILIN = "DAM.DAT       ";
  input.ids.Reset();
  ASSERT_TRUE(session().files.ch5.Open("DAM.DAT"));
  ASSERT_TRUE(OfferSave(session(), input));
  EXPECT_FALSE(session().files.ch5.is_open());
  EXPECT_EQ(console_output(),
            "WOULD YOU LIKE TO SAVE THE CHANGES MADE TO THE INPUT DATA SET? \n"
            " FILIN=DAM.DAT     \n"
            "WOULD YOU LIKE TO REPLACE THE CURRENT DATA SET? ");
  WriteDataSet(session(), OneSection(), input);
  EXPECT_EQ(ReadFile("DAM.DAT"), "OLD\n");
  session().files.ch7.Close();
  EXPECT_EQ(ReadFile("DAM.DAT").rfind("C1        NEW DAM", 0), 0u);
}

TEST_F(SaveTest, NewNameBecomesFilinAndAnUnwritableOneIsAskedAgain) {
  WriteFile("DAM.DAT", "OLD\n");
  StartSession("Y\nN\nNODIR/D.DAT\nCOPY.DAT\n");
  input.FILIN = "DAM.DAT       ";
  ASSERT_TRUE(OfferSave(session(), input));
  EXPECT_EQ(input.FILIN, "COPY.DAT      ");
  EXPECT_NE(console_output().find(
                "WHERE WOULD YOU LIKE THE MODIFIED DATA SET TO BE STORED? \n"
                "*** THE FILE NODIR/D.DAT CANNOT BE OPENED FOR WRITING.  PLEASE ENTER ANOTHER "
                "NAME.\n"
                "WHERE WOULD YOU LIKE THE MODIFIED DATA SET TO BE STORED? "),
            std::string::npos)
      << console_output();
  WriteDataSet(session(), OneSection(), input);
  session().files.ch7.Close();
  EXPECT_EQ(ReadFile("DAM.DAT"), "OLD\n");
  EXPECT_EQ(ReadFile("COPY.DAT").rfind("C1        NEW DAM", 0), 0u);
}

TEST_F(SaveTest, EndOfConsoleInputWhileAskingForANameStops) {
  StartSession("Y\nN\nNODIR/D.DAT\n");
  input.FILIN = "DAM.DAT       ";
  EXPECT_TRUE(Stops([&] { OfferSave(session(), input); }));
}

}  // namespace
}  // namespace flumex
