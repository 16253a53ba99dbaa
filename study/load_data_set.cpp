// Reading and checking a data set file on a quiet console of its own.
#include "study/load_data_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <sstream>

#include "catalog/catalog_record.h"
#include "core/files.h"
#include "core/printable.h"
#include "core/program.h"
#include "core/record_sink.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"
#include "study/quiet_console.h"

namespace flumex {
namespace {

// Why the file cannot be opened, before anything is read; kNone for a
// regular file that can be read.
LoadFailure OpenFailure(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link is judged by its target and a dangling one counts as
  // missing.
  if (stat(path.c_str(), &info) != 0) return LoadFailure::kMissing;
  if (S_ISDIR(info.st_mode)) return LoadFailure::kFolder;
  // Must come before any open: opening a FIFO for reading would block until some process writes to
  // it.
  if (!S_ISREG(info.st_mode)) return LoadFailure::kSpecialFile;
  if (access(path.c_str(), R_OK) != 0) return LoadFailure::kUnreadable;
  return LoadFailure::kNone;
}

// Where the reading stopped, by how far it came.
LoadFailure StopFailure(FileDataSetSource::Stage stage) {
  switch (stage) {
    case FileDataSetSource::Stage::kEndedEarly:
      return LoadFailure::kEndsEarly;
    case FileDataSetSource::Stage::kObtained:
      return LoadFailure::kRefused;
    // Any stage not named above, including kChecking, is reported as a card error.
    default:
      return LoadFailure::kCardError;
  }
}

}  // namespace

bool FileOpened(LoadFailure failure) {
  // Lists the failures found before reading, so a new kind of open failure has to be added here or
  // it counts as opened.
  return failure != LoadFailure::kMissing && failure != LoadFailure::kFolder &&
         failure != LoadFailure::kSpecialFile && failure != LoadFailure::kUnreadable;
}

std::string_view LoadFailureKey(LoadFailure failure) {
  switch (failure) {
    case LoadFailure::kNone:
      return "none";
    case LoadFailure::kMissing:
      return "missing";
    case LoadFailure::kFolder:
      return "folder";
    case LoadFailure::kSpecialFile:
      return "special_file";
    case LoadFailure::kUnreadable:
      return "unreadable";
    case LoadFailure::kCardError:
      return "card_error";
    case LoadFailure::kEndsEarly:
      return "ends_early";
    case LoadFailure::kRefused:
      return "refused";
  }
  // Reached only by a value outside the enumerators; with no default above, compilers can warn
  // when a new one lacks its key.
  return "unknown";
}

namespace {

// Reads and checks the data set the session's channel 5 (or the text it
// reads the data set from) holds, into out.
void ReadAndCheck(LoadedDataSet& out, QuietConsole& quiet, Session& session,
                  const LoadOptions& options) {
  TextRecordSink report;
  session.report.SendFileRecordsTo(report);
  auto run = std::make_unique<FloodRunState>();
  CatalogRecord record;
  FileDataSetSource source(options.plots);
  try {
    // A stop arrives as ProgramExit, and the stage the source had reached tells its cause. On a
    // normal return the failure stays kNone, as both callers pass it in.
    ObtainFloodRunDataSet(*run, source, record, session);
  } catch (const ProgramExit&) {
    out.failure = StopFailure(source.stage());
  }
  // From here on the code runs after a stop as well, which is how a refused or broken data set
  // still delivers its texts, warnings, names and card count.
  CloseAllFiles(session);
  quiet.Finish(out.console_text, out.console_messages);
  out.asked = quiet.console.asked();
  out.report_head = report.text();
  out.warnings = source.warnings();
  out.cards_read = run->input.NCARDS;
  out.dam_name = run->ds.dam_name;
  out.river_name = run->ds.river_name;
  out.defaulted_breach_width = source.defaulted_breach_width();
  // Relies on the order in which Stage declares its enumerators: moving one changes which stopped
  // readings hand over their cards.
  if (source.stage() >= FileDataSetSource::Stage::kChecking) out.cards = source.cards();
  if (out.failure == LoadFailure::kRefused) out.faults = FindUncomputableFaults(run->ds);
  // Must follow the catch above, which settles the failure; a stopped reading leaves data_set
  // empty.
  if (out.loaded()) out.data_set = run->ds;
}

}  // namespace

LoadedDataSet LoadDataSet(const std::string& path, const LoadOptions& options) {
  LoadedDataSet out;
  out.path = path;
  out.failure = OpenFailure(path);
  // Here loaded() means only that the checks before opening passed; nothing has been read yet.
  if (!out.loaded()) return out;

  QuietConsole quiet;
  Session session(quiet.console);
  // The file can change after those checks, so opening may still fail; a file removed in between
  // is reported as unreadable, not missing.
  if (!session.files.ch5.Open(path)) {
    out.failure = LoadFailure::kUnreadable;
    return out;
  }
  ReadAndCheck(out, quiet, session, options);
  return out;
}

// No file is examined here, so the failure starts as kNone and can only become one of the reading
// failures from StopFailure.
LoadedDataSet LoadDataSetText(const std::string& path, const std::string& text,
                              const LoadOptions& options) {
  LoadedDataSet out;
  out.path = path;
  QuietConsole quiet;
  Session session(quiet.console);
  // Standard input ("-") is no file: its cards are told by their line.
  TextLineSource lines(text, path == "-" ? std::string() : path);
  session.files.ReadDataSetFrom(lines);
  ReadAndCheck(out, quiet, session, options);
  return out;
}

std::string LoadFailureMessage(const LoadedDataSet& loaded) {
  if (loaded.loaded()) return {};
  if (!FileOpened(loaded.failure)) return DataSetOpenFault(loaded.path);
  return EscapeUnprintable(loaded.path) + ": the data set was not run";
}

std::string OneLine(const std::string& messages) {
  std::string text;
  std::istringstream in(messages);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line of blanks and form feeds gives npos, which substr would reject by throwing, hence the
    // skip. For example "  A\r\n\n\fB" becomes "A B": the return is dropped, the empty line
    // skipped and the form feed stripped. Blanks at the end of a line are kept.
    const std::size_t b = line.find_first_not_of(" \f");
    if (b == std::string::npos) continue;
    if (!text.empty()) text += ' ';
    text += line.substr(b);
  }
  return text;
}

}  // namespace flumex
