// The opening questions of the data set input, the report file banner and
// the offer to save a created or changed data set.
#include "dataset/file_selection.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "core/safe_write.h"
#include "dataset/data_set_cards.h"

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
// A data set to modify that does not exist: nothing is read from it.
constexpr std::string_view kModifyMissing = "/,2X,'FILE= ',A40/'  THIS FILE DOES NOT EXIST.'";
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
// Typed names the console cannot take as they are; the question is asked again.
constexpr std::string_view kNameTooLong =
    "' *** THE NAME ',A,' IS LONGER THAN 14 CHARACTERS.  PLEASE ENTER A SHORTER NAME.'";
constexpr std::string_view kNameHasControl =
    "' *** THE NAME HOLDS A CONTROL CHARACTER.  PLEASE ENTER ANOTHER NAME.'";
// The report and the data set never share a file.
constexpr std::string_view kNamesTheDataSet =
    "' *** THE FILE ',A,' IS THE DATA SET.  PLEASE ENTER ANOTHER NAME.'";
constexpr std::string_view kNamesTheReport =
    "' *** THE FILE ',A,' IS THE REPORT FILE.  PLEASE ENTER ANOTHER NAME.'";
// A save over a file that is not the data set's own; NO asks for another name.
constexpr std::string_view kAskReplaceExisting =
    "' *** THE FILE ',A,' ALREADY EXISTS.  DO YOU WANT TO REPLACE IT? ',\\";
// A save whose writing failed (a full disk); it is offered again.
constexpr std::string_view kSaveFailed =
    "' *** THE FILE ',A,' COULD NOT BE WRITTEN (',A,').  PLEASE ENTER ANOTHER NAME.'";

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

bool HasControlCharacter(std::string_view text) {
  for (char c : text) {
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20 || code == 0x7f) return true;
  }
  return false;
}

// Writes the question and reads a name into the A14 field. A name with a
// control character (which would end the name early when the file is opened)
// or one longer than the field is refused and the question asked again.
std::string AskFileName(Console& console, std::string_view question) {
  for (;;) {
    console.Write(question);
    std::string line = ReadAnswerLine(console);
    if (HasControlCharacter(line)) {
      console.Write(kNameHasControl);
      continue;
    }
    const auto length = static_cast<std::size_t>(kFileNameLength);
    if (line.size() > length && line.find_first_not_of(' ', length) != std::string::npos) {
      std::string shown = FileNameFromField(line);
      console.Write(kNameTooLong, {std::string_view(shown)});
      continue;
    }
    line.resize(length, ' ');
    return line;
  }
}

// Says why a name cannot be taken for this output (and returns true), or
// returns false.
using NameRefusal = std::function<bool(const std::string& name)>;

// Opens file on name; when the name is refused or cannot be written, says so
// and asks question again (the end of console input stops the program).
void OpenForWriting(Console& console, OutputFile& file, std::string& name,
                    std::string_view question, const NameRefusal& refused) {
  for (;;) {
    std::string shown = FileNameFromField(name);
    if (!refused(shown)) {
      if (file.Open(shown)) return;
      console.Write(kCannotWrite, {std::string_view(shown)});
    }
    name = AskFileName(console, question);
  }
}

bool NamesReportFile(Session& session, const DataInput& input, const std::string& name) {
  if (!session.report.FileIsDestination() ||
      !IsSameFile(name, FileNameFromField(input.report_name))) {
    return false;
  }
  session.console.Write(kNamesTheReport, {std::string_view(name)});
  return true;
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
  const std::string data_set = FileNameFromField(input.FILIN);
  OpenForWriting(console, session.files.ch6, input.report_name, kAskReportName,
                 [&](const std::string& name) {
                   if (!IsSameFile(name, data_set)) return false;
                   console.Write(kNamesTheDataSet, {std::string_view(name)});
                   return true;
                 });
  session.report.destination = both ? OutputDestination::kBoth : OutputDestination::kFile;
}

// The data set file cannot be read: create it, or end the program.
void OfferToCreate(Session& session, DataInput& input) {
  Console& console = session.console;
  input.IBC = 0;
  session.files.ch5.Close();
  console.Write(kAskCreateMissing, {std::string_view(input.FILIN)});
  // Not created: the run ends for want of its data set.
  if (!AnswerIsYes(console)) StopProgram(console, 1);
  console.Write(kNewFileNotice);
  OpenForWriting(console, session.files.ch7, input.FILIN, kAskCreateName,
                 [&](const std::string& name) { return NamesReportFile(session, input, name); });
  input.IMOD = 0;
  input.IUPD = 1;
}

// The catalog's data set name (12 characters) followed by two blanks.
std::string CatalogFileName(const CatalogLink& catalog) {
  std::string name = catalog.dataset_name;
  name.resize(12, ' ');
  return name + "  ";
}

// Opens channel 5 on the data set to read; a file that cannot be read is
// offered to be created.
void OpenDataSet(Session& session, DataInput& input) {
  const std::string name = FileNameFromField(input.FILIN);
  if (session.files.ch5.Open(name)) {
    input.read_from = name;
  } else {
    OfferToCreate(session, input);
  }
}

// A file that does not exist is not made: the dialog finds no card to read
// and asks for the whole data set, which is saved only if the operator says so.
void SelectModify(Session& session, DataInput& input) {
  AskReportQuestions(session, input);
  std::error_code ec;
  if (!std::filesystem::exists(FileNameFromField(input.FILIN), ec)) {
    session.console.Write(kModifyMissing, {std::string_view(input.FILIN)});
    return;
  }
  OpenDataSet(session, input);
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
  input.read_from.clear();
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
    OpenDataSet(session, input);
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
  OpenSaveFile(session, input);
  return true;
}

void OpenSaveFile(Session& session, DataInput& input) {
  Console& console = session.console;
  OpenForWriting(console, session.files.ch7, input.FILIN, kAskSaveName,
                 [&](const std::string& name) {
                   if (NamesReportFile(session, input, name)) return true;
                   std::error_code ec;
                   if (!std::filesystem::exists(name, ec) || IsSameFile(name, input.read_from)) {
                     return false;
                   }
                   console.Write(kAskReplaceExisting, {std::string_view(name)});
                   return !AnswerIsYes(console);
                 });
}

void SaveDataSet(Session& session, const DamDataSet& ds, DataInput& input) {
  for (;;) {
    WriteDataSet(session, ds, input);
    if (session.files.ch7.Close()) return;
    const std::string shown = FileNameFromField(input.FILIN);
    const std::string cause = UpperCase(session.files.ch7.cause());
    session.console.Write(kSaveFailed, {std::string_view(shown), std::string_view(cause)});
    input.FILIN = AskFileName(session.console, kAskSaveName);
    OpenSaveFile(session, input);
  }
}

}  // namespace flumex
