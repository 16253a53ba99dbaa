// The opening questions of the data set input, the report file banner and
// the offer to save a created or changed data set.
#include "dataset/file_selection.h"

#include <string>
#include <string_view>

namespace flumex {
namespace {

constexpr std::string_view kAskRun =
    "' DO YOU WISH TO RUN AN EXISTING FILE?  (ENTER YES OR NO) ',\\";
constexpr std::string_view kAskRunName = "' WHAT IS NAME OF THE DATA SET YOU WISH TO RUN? ',\\";
constexpr std::string_view kAskModify =
    "' DO YOU WISH TO MODIFY AN EXISTING FILE?  (ENTER YES OR NO) ',\\";
constexpr std::string_view kAskModifyName =
    "' WHAT IS NAME OF THE DATA SET YOU WISH TO UPDATE? ',\\";
constexpr std::string_view kNewFileNotice =
    "' ***** A NEW FILE IS BEING CREATED INTERACTIVELY. ******'";
constexpr std::string_view kAskCreateName =
    "' WHAT IS NAME OF THE DATA SET YOU WISH TO CREATE? ',\\";
constexpr std::string_view kAskTerminal = "' DO YOU WANT YOUR OUTPUT TO COME TO THE TERMINAL? ',\\";
constexpr std::string_view kAskAlsoFile = "' DO YOU ALSO WANT TO STORE THE OUTPUT IN A FILE? ',\\";
constexpr std::string_view kAskReportName = "' ENTER THE FILENAME FOR THE OUTPUT INFORMATION: ',\\";
constexpr std::string_view kAskCreateMissing =
    "/,2X,'FILE= ',A40/'  THIS FILE DOES NOT EXIST.  DO YOU WANT TO CREATE IT? ',\\";
constexpr std::string_view kAskSuppress =
    "' DO YOU WANT TO SUPPRESS THE CROSS SECTION INFO TO THE TERMINAL? ',\\";
constexpr std::string_view kAskSave =
    "' WOULD YOU LIKE TO SAVE THE CHANGES MADE TO THE INPUT DATA SET? ',\\";
constexpr std::string_view kShowFilin = "'  FILIN=',A12";
constexpr std::string_view kAskReplace = "' WOULD YOU LIKE TO REPLACE THE CURRENT DATA SET? ',\\";
constexpr std::string_view kAskSaveName =
    "' WHERE WOULD YOU LIKE THE MODIFIED DATA SET TO BE STORED? ',\\";
// A typed name that cannot be written; the question is asked again.
constexpr std::string_view kCannotWrite =
    "' *** THE FILE ',A,' CANNOT BE OPENED FOR WRITING.  PLEASE ENTER ANOTHER NAME.'";

// The head of a report file: the model line, three credit lines, an empty line.
constexpr std::string_view kReportBanner =
    "' VORLAN DAMBREAK MODEL (FLUMEX) VERSION: 9/91'/"
    "' FLUMEX DAM-BREAK FLOOD FORECASTING MODEL, VERSION OF SEPTEMBER 1991.'/"
    "' IT FORECASTS THE PEAK OUTFLOW OF A BREACHED DAM AND ROUTES THE FLOOD DOWN'/"
    "' THE VALLEY TO THE DEPTHS AND FLOODING TIMES AT EACH CROSS SECTION.'/";

constexpr int kFileNameLength = 14;  // A14

bool AnswerIsYes(Console& console) {
  return ReadAnswerChar(console) == 'Y';
}

std::string AskFileName(Console& console, std::string_view question) {
  console.Write(question);
  return ReadAnswerText(console, kFileNameLength, kFileNameLength);
}

// Opens file on name; when it cannot be written, names it and asks question
// again (the end of console input stops the program).
void OpenForWriting(Console& console, OutputFile& file, std::string& name,
                    std::string_view question) {
  while (!file.Open(FileNameFromField(name))) {
    std::string shown = FileNameFromField(name);
    console.Write(kCannotWrite, {std::string_view(shown)});
    name = AskFileName(console, question);
  }
}

void AskReportQuestions(Session& session, DataInput& input) {
  Console& console = session.console;
  bool both = false;
  console.Write(kAskTerminal);
  if (AnswerIsYes(console)) {
    console.Write(kAskAlsoFile);
    if (!AnswerIsYes(console)) {
      session.report.destination = OutputDestination::kConsole;
      return;
    }
    both = true;
  }
  input.report_name = AskFileName(console, kAskReportName);
  OpenForWriting(console, session.files.ch6, input.report_name, kAskReportName);
  session.report.destination = both ? OutputDestination::kBoth : OutputDestination::kFile;
}

// The data set file cannot be read: create it, or end the program.
void OfferToCreate(Session& session, DataInput& input) {
  Console& console = session.console;
  input.IBC = 0;
  session.files.ch5.Close();
  console.Write(kAskCreateMissing, {std::string_view(input.FILIN)});
  if (!AnswerIsYes(console)) StopProgram(console);
  console.Write(kNewFileNotice);
  OpenForWriting(console, session.files.ch7, input.FILIN, kAskCreateName);
  input.IMOD = 0;
  input.IUPD = 1;
}

// The catalog's data set name (12 characters) followed by two blanks.
std::string CatalogFileName(const CatalogLink& catalog) {
  std::string name = catalog.dataset_name;
  name.resize(12, ' ');
  return name + "  ";
}

void SelectModify(Session& session, DataInput& input) {
  AskReportQuestions(session, input);
  if (!session.files.ch5.OpenOrCreate(FileNameFromField(input.FILIN))) {
    OfferToCreate(session, input);
  }
}

void SelectNew(Session& session, DataInput& input) {
  input.IUPD = 1;
  AskReportQuestions(session, input);
}

}  // namespace

void SelectDataSetFiles(Session& session, DataInput& input) {
  Console& console = session.console;
  input.IBC = 0;
  input.IMOD = 0;
  input.IUPD = 0;
  session.report.destination = OutputDestination::kFile;

  if (session.catalog.ICAT == 2) {
    input.IBC = 2;
    input.IMOD = 1;
    input.FILIN = CatalogFileName(session.catalog);
    SelectModify(session, input);
    return;
  }
  if (session.catalog.ICAT == 1) {
    input.IBC = 4;
    input.FILIN = CatalogFileName(session.catalog);
    SelectNew(session, input);
    return;
  }

  console.Write(kAskRun);
  if (AnswerIsYes(console)) {
    input.IBC = 1;
    input.FILIN = AskFileName(console, kAskRunName);
    AskReportQuestions(session, input);
    if (!session.files.ch5.Open(FileNameFromField(input.FILIN))) OfferToCreate(session, input);
    return;
  }

  console.Write(kAskModify);
  if (AnswerIsYes(console)) {
    input.IBC = 2;
    input.IMOD = 1;
    input.IUPD = 1;
    input.FILIN = AskFileName(console, kAskModifyName);
    SelectModify(session, input);
    return;
  }
  console.Write(kNewFileNotice);
  input.FILIN = AskFileName(console, kAskCreateName);
  SelectNew(session, input);
}

void WriteReportBanner(Session& session) {
  session.report.file().Write(kReportBanner);
}

void AskTerminalSuppression(Session& session) {
  session.report.IXSTERM = 1;
  if (!session.report.ConsoleIsDestination()) return;
  session.console.Write(kAskSuppress);
  if (AnswerIsYes(session.console)) session.report.IXSTERM = 0;
}

bool OfferSave(Session& session, DataInput& input) {
  Console& console = session.console;
  session.files.ch5.Close();
  session.files.ch7.Close();
  console.Write(kAskSave);
  if (!AnswerIsYes(console)) return false;
  console.Write(kShowFilin, {std::string_view(input.FILIN)});
  console.Write(kAskReplace);
  if (!AnswerIsYes(console)) input.FILIN = AskFileName(console, kAskSaveName);
  OpenForWriting(console, session.files.ch7, input.FILIN, kAskSaveName);
  return true;
}

}  // namespace flumex
