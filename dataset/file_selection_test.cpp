// The opening questions of the data set input and the save offer, driven
// from typed answers.
#include "dataset/file_selection.h"

#include <gtest/gtest.h>

#include <iostream>

#include "core/scratch_test_support.h"
#include "dataset/data_set_cards.h"
#include "dataset/data_set_test_support.h"

namespace flumex {
namespace {

using testing::DataSetTest;

// Feeds typed console answers to the file selection and the save offer, then compares the modes,
// open channels, console text and files on disk. StartSession queues the answers, one per line,
// and SelectDataSetFiles and OfferSave take them in the order asked, so one question more or less
// shifts every answer behind it. Both work on one session, whose channels ch5 (data set read), ch6
// (report) and ch7 (data set written) stay open between calls, and on a DataInput that carries
// FILIN from selection to save. Tests that check what is left on disk close the files first,
// because a data set being replaced changes only when ch7 closes.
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

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// SelectionCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SelectionCase& c, std::ostream* os) {
  *os << c.name;
}

// The leading :: matters: inside flumex a plain testing means flumex::testing, which holds
// DataSetTest, and not the test library.
class Selection : public DataSetTest, public ::testing::WithParamInterface<SelectionCase> {};

TEST_P(Selection, SetsModesChannelsAndDestination) {
  const SelectionCase& c = GetParam();
  // DAM.DAT and CATDAM.DAT are the data sets that exist. NEW.DAT is left out on purpose, since the
  // cases about a missing file type that name.
  WriteFile("DAM.DAT", "C1        OLD DAM\n");
  WriteFile("CATDAM.DAT", "C1        CATALOG DAM\n");
  StartSession(c.typed);
  session().catalog.ICAT = c.ICAT;
  // The catalog name is 12 characters wide while the expected FILIN is 14, so the catalog cases
  // also check that the name is padded again.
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
  // Searching backwards from position 0 can match only at the start, so this is a prefix test: the
  // session must open with this question.
  EXPECT_EQ(console_output().rfind(c.first_question, 0), 0u) << console_output();
  // A report name is asked for only when a file gets the report, so it is compared only in those
  // cases.
  if (c.report_open) {
    EXPECT_EQ(input.report_name, "REPORT.OUT    ");
  }
}

// With ICAT 0 the dialog starts here. With ICAT 1 or 2 the data set name comes from the catalog,
// so the terminal question is the first one.
constexpr const char* kRunQuestion = "DO YOU WISH TO RUN AN EXISTING FILE?  (ENTER YES OR NO) ";
constexpr const char* kTerminalQuestion = "DO YOU WANT YOUR OUTPUT TO COME TO THE TERMINAL? ";
constexpr auto kConsole = OutputDestination::kConsole;
constexpr auto kFile = OutputDestination::kFile;
constexpr auto kBoth = OutputDestination::kBoth;

// Answers run in the order run, modify, name, terminal, report file. A YES to run skips the modify
// question, and a NO to the terminal goes straight to the report name. RunMissingCreated shows
// that a missing file is dealt with last: Y, NEW.DAT, Y (terminal), N (no file as well), Y (create
// it), which opens ch7 and turns the run into IBC 0 with IUPD 1. In LowerCaseAnswersAreNo each y
// counts as NO, so the same path as Create is taken, with the report going to a file. The last
// argument makes the case name part of the test name, so names must be unique and without blanks.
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
                      SelectionCase{"ModifyMissingNotCreated", 0, "N\nY\nNEW.DAT\nY\nN\n", 2, 1, 1,
                                    kConsole, false, false, false, "NEW.DAT       ", kRunQuestion},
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

TEST_F(DataSetTest, ModifyingAMissingFileSaysSoAndMakesNoFile) {
  StartSession("N\nY\nNEW.DAT\nY\nN\n");
  DataInput input;
  SelectDataSetFiles(session(), input);
  // Unlike a run, a modification gets only the notice: no question about creating the file
  // follows, and the answers typed hold none for it.
  EXPECT_NE(console_output().find("\n\n FILE=                           NEW.DAT       \n"
                                  " THIS FILE DOES NOT EXIST."),
            std::string::npos)
      << console_output();
  CloseAllFiles(session());
  EXPECT_FALSE(Exists("NEW.DAT"));
}

TEST_F(DataSetTest, CreatingLeavesNoFileUntilSaved) {
  // Selection uses the first five answers. The sixth, N, is for the save question that OfferSave
  // asks.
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

TEST_F(DataSetTest, MissingRunFileNotCreatedStopsAndKeepsTheOldReport) {
  WriteFile("REPORT.OUT", "OLD REPORT\r\n");
  // The closing y is lower case and so counts as NO to creating the file, which stops the program.
  // By then REPORT.OUT has already been named as the report, yet its old contents must survive.
  StartSession("Y\nNONE.DAT\nN\nREPORT.OUT\ny\n");
  DataInput input;
  EXPECT_TRUE(Stops([&] { SelectDataSetFiles(session(), input); }));
  EXPECT_NE(console_output().find("\n\n FILE=                           NONE.DAT      \n"
                                  " THIS FILE DOES NOT EXIST.  DO YOU WANT TO CREATE IT? \n"
                                  "Stop - Program terminated."),
            std::string::npos)
      << console_output();
  CloseAllFiles(session());
  EXPECT_EQ(ReadFile("REPORT.OUT"), "OLD REPORT\r\n");
}

// Typed names the console cannot take whole: the question comes again, and
// the file a cut name would reach is left alone.
TEST_F(DataSetTest, NamesWithControlCharactersOrTooLongAreAskedAgain) {
  const std::string refused_control =
      "*** THE NAME HOLDS A CONTROL CHARACTER.  PLEASE ENTER ANOTHER NAME.\n";
  // typed is a std::string because the first name contains a zero byte: the explicit length 7
  // keeps E.DAT, the zero and X, where a plain literal would end at E.DAT. In the last case the
  // message shows 13 characters, but the limit counts from the first column typed: 3 blanks + 5 +
  // 7 blanks + 1 = 16. Cut to 14, that line would name E.DAT.
  const struct {
    std::string typed;
    std::string message;
  } cases[] = {
      {std::string("E.DAT\0X", 7), refused_control},
      {"E.DAT\tX", refused_control},
      {"E.DAT\x1b", refused_control},
      {"earthdam_wide_breach.dat",
       "*** THE NAME earthdam_wide_breach.dat IS LONGER THAN 14 CHARACTERS.  PLEASE ENTER A "
       "SHORTER NAME.\n"},
      {"   E.DAT       X",
       "*** THE NAME E.DAT       X IS LONGER THAN 14 CHARACTERS.  PLEASE ENTER A SHORTER NAME.\n"},
  };
  const std::string question = "ENTER THE FILENAME FOR THE OUTPUT INFORMATION: ";
  for (const auto& c : cases) {
    WriteFile("DAM.DAT", "");
    WriteFile("E.DAT", "KEEP\n");
    StartSession("Y\nDAM.DAT\nN\n" + c.typed + "\nREPORT.OUT\n");
    DataInput input;
    SelectDataSetFiles(session(), input);
    // The pieces are searched for as one string, so the refusal must directly follow the first
    // question and the repeated question must directly follow the refusal.
    EXPECT_NE(console_output().find(question + "\n" + c.message + question), std::string::npos)
        << console_output();
    EXPECT_EQ(input.report_name, "REPORT.OUT    ");
    // Something has to be written to the report before the files close. Otherwise an untouched
    // E.DAT would not show that the output went elsewhere.
    WriteReportBanner(session());
    CloseAllFiles(session());
    EXPECT_EQ(ReadFile("E.DAT"), "KEEP\n");
    EXPECT_TRUE(Exists("REPORT.OUT"));
  }
  // Trailing blanks after 14 characters are not part of the name.
  StartSession("N\nN\nSHORT.DAT                \nY\nN\n");
  DataInput input;
  SelectDataSetFiles(session(), input);
  EXPECT_EQ(input.FILIN, "SHORT.DAT     ");
}

TEST_F(DataSetTest, ReportNamingTheDataSetIsRefused) {
  // Three spellings reach one file: its name, a path to it and a symbolic link. Comparing the
  // names as text would catch only the first.
  for (const char* report : {"DAM.DAT", "./DAM.DAT", "LINK.DAT"}) {
    WriteFile("DAM.DAT", "C1        OLD DAM\n");
    // Creating a link over an existing name throws, so the link from the previous pass is removed.
    // Removing a missing file is no error, which covers the first pass.
    std::filesystem::remove("LINK.DAT");
    std::filesystem::create_symlink("DAM.DAT", "LINK.DAT");
    StartSession(std::string("Y\nDAM.DAT\nN\n") + report + "\nREPORT.OUT\n");
    DataInput input;
    SelectDataSetFiles(session(), input);
    EXPECT_NE(console_output().find(std::string("*** THE FILE ") + report +
                                    " IS THE DATA SET.  PLEASE ENTER ANOTHER NAME.\n"
                                    "ENTER THE FILENAME FOR THE OUTPUT INFORMATION: "),
              std::string::npos)
        << console_output();
    // Writing and closing would damage DAM.DAT if the refused name had still been opened as the
    // report.
    WriteReportBanner(session());
    CloseAllFiles(session());
    EXPECT_EQ(ReadFile("DAM.DAT"), "C1        OLD DAM\n");
  }
}

// Nothing is left behind when no data set is saved: a NO to the save
// question, or the end of console input, after a file was chosen for one.
TEST_F(DataSetTest, NoEmptyDataSetFileIsLeftBehind) {
  const struct {
    const char* typed;
    bool offer_save;
  } cases[] = {
      {"Y\nNEW.DAT\nY\nN\nY\nN\n", true},  // run a missing file, create it, do not save
      {"Y\nNEW.DAT\nY\nN\nY\n", false},    // console input ends in the dialog
      {"N\nN\nNEW.DAT\nY\nN\nN\n", true},  // create, do not save
      {"N\nY\nNEW.DAT\nY\nN\nN\n", true},  // modify a missing file, do not save
  };
  for (const auto& c : cases) {
    StartSession(c.typed);
    DataInput input;
    SelectDataSetFiles(session(), input);
    if (c.offer_save) {
      EXPECT_FALSE(OfferSave(session(), input)) << c.typed;
    } else {
      // The typed answers are used up, so the next read meets the end of input and stops, as a
      // dialog cut short would.
      EXPECT_TRUE(Stops([&] { ReadAnswerLine(session().console); }));
    }
    CloseAllFiles(session());
    EXPECT_FALSE(Exists("NEW.DAT")) << c.typed;
    // Counts the entries of the working directory. Zero also rules out a leftover temporary file
    // under another name. This works because the cases send the report to the console only; a
    // report file would be counted too.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                            std::filesystem::directory_iterator()),
              0)
        << c.typed;
  }
}

TEST_F(DataSetTest, ReportFileThatCannotBeWrittenIsAskedForAgain) {
  WriteFile("DAM.DAT", "");
  // NODIR does not exist, so opening a file in it fails. The next answer is then taken as another
  // report name.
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
  // The fifth answer, Y, agrees to create the missing file, and only then does opening it fail.
  // The question that follows asks for a name to create, so NEW.DAT is opened without a second
  // request for consent.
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
  // The channel is opened directly, so the banner is tested without the selection dialog.
  ASSERT_TRUE(session().files.ch6.Open("REPORT.OUT"));
  WriteReportBanner(session());
  session().files.ch6.Close();
  const std::string report = ReadFile("REPORT.OUT");
  EXPECT_EQ(report.rfind(" VORLAN DAMBREAK MODEL (FLUMEX) VERSION: 9/91\r\n", 0), 0u);
  std::size_t lines = 0;
  // The comparison adds 1 for each line feed, so this counts lines. They end in a carriage return
  // and a line feed, as the last check requires.
  for (char c : report) lines += c == '\n';
  EXPECT_EQ(lines, 5u);
  EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");  // ends with an empty line
}

// IXSTERM 0 suppresses the cross sections on the console and 1 shows them; only a capital Y gives
// 0. In the kFile case a Y is waiting, so a result of 1 also shows that the answer was not used.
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
  // Replacing seven characters by seven keeps the width of the name field. On the card the name
  // starts in column 11, which is why the saved file is expected to begin with C1, eight blanks
  // and NEW DAM.
  DamDataSet OneSection() {
    DamDataSet ds;
    ds.dam_name.replace(0, 7, "NEW DAM");
    ds.NS = 1;
    ds.NCS = 1;
    return ds;
  }
  // Each test gets a new fixture and so a fresh input, but passes of a loop within a test share
  // it. OfferSave can change FILIN, so those loops set it again.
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
  // Marks DAM.DAT as the file the data came from. Agreeing to replace the current data set is then
  // enough, and two answers complete the offer; without this the question about an existing file
  // would follow.
  input.read_from = "DAM.DAT";
  input.ids.Reset();
  // Leaves the data set open for reading, as a selection does, so that the check after the offer
  // can show that OfferSave closes it.
  ASSERT_TRUE(session().files.ch5.Open("DAM.DAT"));
  ASSERT_TRUE(OfferSave(session(), input));
  EXPECT_FALSE(session().files.ch5.is_open());
  EXPECT_EQ(console_output(),
            "WOULD YOU LIKE TO SAVE THE CHANGES MADE TO THE INPUT DATA SET? \n"
            " FILIN=DAM.DAT     \n"
            "WOULD YOU LIKE TO REPLACE THE CURRENT DATA SET? ");
  WriteDataSet(session(), OneSection(), input);
  EXPECT_EQ(ReadFile("DAM.DAT"), "OLD\n");
  // Closing ch7 is the step that puts the new data set in place. Until then the written cards must
  // not show under DAM.DAT.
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

TEST_F(SaveTest, NewDataSetAsksBeforeReplacingAFile) {
  const std::string replace_question =
      "*** THE FILE DAM.DAT ALREADY EXISTS.  DO YOU WANT TO REPLACE IT? ";
  // The first answer agrees to save and the second says whether to keep the name in FILIN. Y, Y,
  // N, COPY.DAT keeps DAM.DAT, declines to overwrite it and is then asked for another name. Y, N,
  // COPY.DAT leaves DAM.DAT at once, so the question about the existing file does not come.
  const struct {
    const char* typed;
    const char* saved_in;
    bool asked;
  } cases[] = {
      {"Y\nY\nY\n", "DAM.DAT", true},
      {"Y\nY\nN\nCOPY.DAT\n", "COPY.DAT", true},
      {"Y\nY\ny\nCOPY.DAT\n", "COPY.DAT", true},  // only a capital Y is YES
      {"Y\nN\nCOPY.DAT\n", "COPY.DAT", false},    // a name that is free
  };
  for (const auto& c : cases) {
    WriteFile("DAM.DAT", "OLD\n");
    // A COPY.DAT left by the previous pass would itself raise the replace question, and the typed
    // answers hold no reply to it.
    std::filesystem::remove("COPY.DAT");
    StartSession(c.typed);
    input.FILIN = "DAM.DAT       ";  // a new data set: nothing was read from DAM.DAT
    ASSERT_TRUE(OfferSave(session(), input));
    EXPECT_EQ(console_output().find(replace_question) != std::string::npos, c.asked) << c.typed;
    // SaveDataSet completes the file itself, so it can be read back without closing the channels,
    // unlike after WriteDataSet.
    SaveDataSet(session(), OneSection(), input);
    EXPECT_EQ(ReadFile(c.saved_in).rfind("C1        NEW DAM", 0), 0u) << c.typed;
    if (std::string(c.saved_in) != "DAM.DAT") {
      EXPECT_EQ(ReadFile("DAM.DAT"), "OLD\n");
    }
  }
}

TEST_F(SaveTest, NameOfTheReportFileIsRefused) {
  StartSession("Y\nY\nCOPY.DAT\n");
  input.FILIN = "REPORT.OUT    ";
  // The report name, destination and open channel are set by hand to the state that selecting a
  // report file leaves. The padded FILIN names the same file, so the second Y cannot be accepted
  // and COPY.DAT is taken instead.
  input.report_name = "REPORT.OUT    ";
  session().report.destination = OutputDestination::kFile;
  ASSERT_TRUE(session().files.ch6.Open("REPORT.OUT"));
  ASSERT_TRUE(OfferSave(session(), input));
  EXPECT_NE(console_output().find("*** THE FILE REPORT.OUT IS THE REPORT FILE.  PLEASE ENTER "
                                  "ANOTHER NAME.\n"
                                  "WHERE WOULD YOU LIKE THE MODIFIED DATA SET TO BE STORED? "),
            std::string::npos)
      << console_output();
  EXPECT_EQ(input.FILIN, "COPY.DAT      ");
}

// A save that cannot be written (a full disk) says so with the cause and is
// offered again; the operator's data set reaches the other name whole.
TEST_F(SaveTest, FailedSaveSaysSoAndIsOfferedAgain) {
  std::filesystem::create_directory("FULL");
  SmallTmpfs disk("FULL", 16);
  // On Linux this device can be opened, but writing to it fails for lack of space. The failure
  // therefore comes during the save and not when the name is entered, and the case needs no
  // mounted disk.
  std::vector<std::string> targets = {"/dev/full"};
  if (disk.mounted()) {
    // Fill the small disk, leaving an old data set on it.
    WriteFile("FULL/D.DAT", "OLD\n");
    // The stream is local to this block, so it is flushed and closed before the first save is
    // tried. The old data set is written ahead of it, while there is still room.
    std::ofstream filler("FULL/FILLER", std::ios::binary);
    const std::string block(1024, 'x');
    for (int i = 0; i < 64 && filler.write(block.data(), 1024); ++i) {
    }
    targets.push_back("FULL/D.DAT");
  } else {
    std::cout << "[ SKIPPED  ] the full-disk case: " << disk.reason() << "\n";
  }
  for (const std::string& target : targets) {
    std::filesystem::remove("COPY.DAT");
    // Y saves, N declines the current name, and the target follows. Both targets exist, so the
    // next Y agrees to replace; COPY.DAT is used only after the write has failed, when SaveDataSet
    // asks for a name itself.
    StartSession("Y\nN\n" + target + "\nY\nCOPY.DAT\n");
    input.FILIN = "DAM.DAT       ";
    ASSERT_TRUE(OfferSave(session(), input));
    SaveDataSet(session(), OneSection(), input);
    EXPECT_NE(console_output().find("*** THE FILE " + target +
                                    " COULD NOT BE WRITTEN (NO SPACE LEFT ON DEVICE).  PLEASE "
                                    "ENTER ANOTHER NAME.\n"
                                    "WHERE WOULD YOU LIKE THE MODIFIED DATA SET TO BE STORED? "),
              std::string::npos)
        << console_output();
    EXPECT_EQ(input.FILIN, "COPY.DAT      ");
    EXPECT_EQ(ReadFile("COPY.DAT").rfind("C1        NEW DAM", 0), 0u);
  }
  if (disk.mounted()) {
    EXPECT_EQ(ReadFile("FULL/D.DAT"), "OLD\n");
    // The two entries are D.DAT and FILLER. A third would be a partly written file left behind by
    // the failed save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("FULL"),
                            std::filesystem::directory_iterator()),
              2);
  }
}

TEST_F(SaveTest, EndOfConsoleInputWhileAskingForANameStops) {
  // The only name typed cannot be opened, so the question is repeated with no input left. The
  // offer must then stop instead of asking without end.
  StartSession("Y\nN\nNODIR/D.DAT\n");
  input.FILIN = "DAM.DAT       ";
  EXPECT_TRUE(Stops([&] { OfferSave(session(), input); }));
}

}  // namespace
}  // namespace flumex
