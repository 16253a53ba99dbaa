// Test helper for flood runs: a console and session captured in memory, runs
// of a data set held in memory, a scratch folder that is the working folder
// while it lives (for the dialog, whose file names are typed), and the
// catalog record a caller lends to the run.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/golden.h"
#include "core/program.h"
#include "hydraulics/hydraulics.h"
#include "run/data_set_file_test_support.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex::testing {

// A fresh folder under the system's temporary folder, made the working
// folder (file names typed in a dialog have at most 14 characters).
class ScratchFolder {
 public:
  ScratchFolder() : previous_(std::filesystem::current_path()) {
    static int count = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("flumex-run-test-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    std::filesystem::create_directories(path_);
    std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }
  std::string Read(const std::string& name) const { return ReadFileBytes(path_ / name); }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The catalog record a caller lends to the run, blank and zero at start.
using CatalogFields = CatalogRecord;

// Records what the plots were handed.
class RecordingPlots : public PlotHandler {
 public:
  void Show(const RunResults& r) override {
    results = r;
    ++calls;
  }
  RunResults results;
  int calls = 0;
};

// A run state and its hydraulics, reporting to a session whose console is
// kept in memory (out): for tests that lay out a valley by hand and drive
// parts of the run on it.
struct HandMadeRun {
  std::istringstream in;
  std::ostringstream out;
  Console console{in, out, /*echo_ends_line=*/false};
  Session session{console};
  std::unique_ptr<FloodRunState> run = std::make_unique<FloodRunState>();
  Hydraulics h{run->ds, run->tables, run->slopes, run->depth, session.report, session.console};
};

// One flood run with its console input given as text.
struct CapturedRun {
  explicit CapturedRun(const std::string& input)
      : in(input), console(in, out, /*echo_ends_line=*/false), session(console) {}

  // Runs the flood run; false when the program was stopped on the way.
  bool Run(DataSetSource& source) {
    try {
      FloodRun(*state, source, fields, session, plots);
    } catch (const ProgramExit&) {
      session.files.CloseAll();
      return false;
    }
    session.files.CloseAll();
    return true;
  }

  std::istringstream in;
  std::ostringstream out;
  Console console;
  Session session;
  CatalogFields fields;
  RecordingPlots plots;
  std::unique_ptr<FloodRunState> state = std::make_unique<FloodRunState>();
  // A run held in memory (RunTextQuietly): its data set and its report.
  std::unique_ptr<TextLineSource> data_set;
  TextRecordSink report;
};

// Runs a data set file without questions, the report going to report_path.
inline bool RunFileQuietly(CapturedRun& run, const std::string& dataset,
                           const std::string& report_path, bool force_plots = false) {
  run.console.set_quiet(true);
  if (!run.session.files.ch5.Open(dataset)) return false;
  if (!run.session.files.ch6.Open(report_path)) return false;
  FileDataSetSource source(force_plots);
  return run.Run(source);
}

// Runs a data set held in memory without questions, the report kept in
// run.report: no file and no working folder are involved.
inline bool RunTextQuietly(CapturedRun& run, const std::string& dataset_text,
                           bool force_plots = false) {
  run.console.set_quiet(true);
  run.data_set = std::make_unique<TextLineSource>(dataset_text);
  run.session.files.ReadDataSetFrom(*run.data_set);
  run.session.report.SendFileRecordsTo(run.report);
  FileDataSetSource source(force_plots);
  return run.Run(source);
}

// The lines of a text (CR LF or LF ends).
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream s(text);
  std::string line;
  while (std::getline(s, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace flumex::testing
