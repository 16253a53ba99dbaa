// The module's calls into the floors below.
#include "python/study_calls.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/dynamic_report.h"
#include "app/run_outputs.h"
#include "catalog/catalog_record.h"
#include "core/files.h"
#include "core/program.h"
#include "dataset/data_set_cards.h"
#include "python/data_set_binding.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex::python {
namespace {

// A quiet program session: no answers, its console kept as text.
struct QuietSession {
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console{no_answers, screen, /*echo_ends_line=*/false};
  Session session{console};
  QuietSession() { console.set_quiet(true); }
  std::string Messages() {
    console.FinishLine();
    return screen.str();
  }
};

std::string Tidy(std::string text) {
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ' || text.front() == '\r')) {
    text.erase(text.begin());
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) {
    text.pop_back();
  }
  return text;
}

}  // namespace

CardsRead ReadCards(const std::string& path) {
  CardsRead read;
  std::error_code ec;
  QuietSession quiet;
  if (std::filesystem::is_directory(path, ec) || !quiet.session.files.ch5.Open(path)) {
    read.failure.message = DataSetOpenFault(path);
    read.failure.faults.push_back({"cannot_open", {read.failure.message}});
    return read;
  }
  std::ifstream file(path, std::ios::binary);
  read.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  TextLineSource lines(read.text);
  quiet.session.files.ReadDataSetFrom(lines);
  DamDataSet ds;
  DataInput input;
  try {
    if (ReadDataSet(quiet.session, ds, input, Card::kC1) == ReadResult::kComplete) {
      read.data_set = ds;
      return read;
    }
    read.failure.message = path + ": the data set ends after " + std::to_string(input.NCARDS) +
                           " cards, before its last card";
    read.failure.faults.push_back({"ends_early", {read.failure.message}});
  } catch (const ProgramExit&) {
    read.failure.message = path + ": " + Tidy(quiet.Messages());
    read.failure.faults.push_back({"card_error", {read.failure.message}});
  }
  return read;
}

StudyValues StudyDataSet(const std::string& cards, const std::string& name,
                         const StudyRequest& request) {
  StudyValues study;
  study.data_set = name;
  QuietSession quiet;
  TextLineSource card_lines(cards);
  quiet.session.files.ReadDataSetFrom(card_lines);
  TextRecordSink report;
  quiet.session.report.SendFileRecordsTo(report);
  CatalogRecord record;
  NoPlots no_plots;
  auto run = std::make_unique<FloodRunState>();
  FileDataSetSource source(false);
  bool completed = false;
  try {
    FloodRun(*run, source, record, quiet.session, no_plots);
    completed = true;
  } catch (const ProgramExit&) {
  }
  if (completed && request.dynamic) {
    study.dynamic = ComputeDynamicAnswer(run->result, request.inflow);
    WriteDynamicReport(quiet.session.report.file(), run->result, *study.dynamic);
  }
  CloseAllFiles(quiet.session);
  study.report = report.text();
  study.warnings = source.warnings();
  if (!completed) {
    DataSetFailure failure;
    failure.message = Tidy(quiet.Messages());
    failure.faults = FindUncomputableFaults(run->ds);
    study.failure = failure;
    return study;
  }
  study.flood = run->result;
  study.check = CheckBreach(study.flood, request.breach);
  return study;
}

}  // namespace flumex::python
