// A named data set run in memory.
#include "run/data_set_run.h"

#include <filesystem>
#include <sstream>

#include "core/program.h"
#include "core/record_sink.h"
#include "run/file_data_set_source.h"

namespace flumex {

DataSetRun RunDataSetFile(const std::string& path, bool plots) {
  DataSetRun outcome;
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_batch(true);
  Session session(console);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec) || !session.files.ch5.Open(path)) return outcome;
  outcome.opened = true;

  TextRecordSink report;
  session.report.SendFileRecordsTo(report);
  std::string dam_name(41, ' '), river_name(41, ' '), poi_name(26, ' ');
  float VOL = 0, BW = 0, TFM = 0, CQDAM = 0, CYDAM = 0, CQPOI = 0, CYPOI = 0, DISTTN = 0;
  float CTTPOI = 0, CSLPOI = 0, CFLPOI = 0, CTFPOI = 0, CHBPOI = 0;
  NoPlots no_plots;
  outcome.run = std::make_unique<FloodRunState>();
  FileDataSetSource source(plots);
  try {
    FloodRun(*outcome.run, source, dam_name, river_name, poi_name, VOL, BW, TFM, CQDAM, CYDAM,
             CQPOI, CYPOI, DISTTN, CTTPOI, CSLPOI, CFLPOI, CTFPOI, CHBPOI, session.catalog.ICAT,
             session, no_plots);
    outcome.completed = true;
  } catch (const ProgramExit&) {
    outcome.completed = false;
  }
  CloseAllFiles(session);
  console.FinishLine();
  outcome.messages = screen.str();
  outcome.report = report.text();
  return outcome;
}

}  // namespace flumex
