// Test and benchmark helpers: the path of a file of the source tree, and a
// data set file read and checked as a run without questions reads it.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "core/program.h"
#include "core/record_sink.h"
#include "dataset/dam_data_set.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex::testing {

inline std::string SourcePath(const std::string& relative) {
  return (std::filesystem::path(FLUMEX_SOURCE_DIR) / relative).string();
}

// A data set file as the data set input leaves it: read, checked and
// defaulted (what ComputeFlood takes). The report of the input is discarded.
inline DamDataSet ReadCheckedDataSet(const std::string& dataset) {
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_quiet(true);
  Session session(console);
  TextRecordSink report;
  session.report.SendFileRecordsTo(report);
  auto state = std::make_unique<FloodRunState>();
  session.files.ch5.Open(dataset);
  FileDataSetSource source;
  source.Obtain(session, state->ds, state->input);
  session.files.CloseAll();
  return state->ds;
}

}  // namespace flumex::testing
