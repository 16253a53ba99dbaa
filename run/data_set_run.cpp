// A named data set run in memory.
#include "run/data_set_run.h"

#include <filesystem>
#include <sstream>

#include "core/program.h"
#include "core/record_sink.h"
#include "run/file_data_set_source.h"

namespace flumex {

DataSetRun RunDataSetFile(const std::string& path, bool plots, const ReportAddition& addition) {
  DataSetRun outcome;
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_quiet(true);
  Session session(console);
  std::error_code ec;
  // The error_code overload keeps a failing path query from throwing. On this early return opened
  // stays false and run stays null, so a caller tests opened before touching run.
  if (std::filesystem::is_directory(path, ec) || !session.files.ch5.Open(path)) return outcome;
  outcome.opened = true;

  TextRecordSink report;
  session.report.SendFileRecordsTo(report);
  CatalogRecord record;
  NoPlots no_plots;
  outcome.run = std::make_unique<FloodRunState>();
  FileDataSetSource source(plots);
  // A refusal arrives as ProgramExit. The state was allocated before the try, so run is non-null
  // even then; any other exception passes on to the caller.
  try {
    FloodRun(*outcome.run, source, record, session, no_plots);
    outcome.completed = true;
  } catch (const ProgramExit&) {
    outcome.completed = false;
  }
  // Must come before the report text is copied below, or what the addition writes would be missing
  // from outcome.report.
  if (outcome.completed && addition) addition(outcome.run->result, session.report.file());
  CloseAllFiles(session);
  console.FinishLine();
  outcome.messages = screen.str();
  outcome.report = report.text();
  outcome.warnings = source.warnings();
  return outcome;
}

}  // namespace flumex
