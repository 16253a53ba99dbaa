// The module's calls into the floors below.
#include "python/study_calls.h"

#include <tbb/info.h>
#include <tbb/task_arena.h>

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
#include "dataset/data_set_checks.h"
#include "ensemble/ensemble_memory.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/members_file.h"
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

namespace {

// The cards of a data set file's text, read as the command reads them.
CardsRead ReadCardsText(std::string text, const std::string& name) {
  CardsRead read;
  read.text = std::move(text);
  QuietSession quiet;
  TextLineSource lines(read.text);
  quiet.session.files.ReadDataSetFrom(lines);
  quiet.session.report.destination = OutputDestination::kFile;
  DamDataSet ds;
  DataInput input;
  input.IBC = 1;
  try {
    if (ReadDataSet(quiet.session, ds, input, Card::kC1) == ReadResult::kComplete) {
      read.data_set = ds;
      return read;
    }
    read.failure.message = name + ": the data set ends after " + std::to_string(input.NCARDS) +
                           " cards, before its last card";
    read.failure.faults.push_back({"ends_early", {" " + read.failure.message}});
  } catch (const ProgramExit&) {
    read.failure.message = name + ": " + Tidy(quiet.Messages());
    read.failure.faults.push_back({"card_error", {" " + read.failure.message}});
  }
  return read;
}

std::string WithoutTrailingBlanks(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

}  // namespace

CardsRead ReadCards(const std::string& path) {
  std::error_code ec;
  InputFile probe;
  if (std::filesystem::is_directory(path, ec) || !probe.Open(path)) {
    CardsRead read;
    read.failure.message = DataSetOpenFault(path);
    read.failure.faults.push_back({"cannot_open", {" " + read.failure.message}});
    return read;
  }
  probe.Close();
  std::ifstream file(path, std::ios::binary);
  return ReadCardsText(
      std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), path);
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

EnsembleValues EnsembleOf(const std::string& cards, const std::string& name,
                          const EnsembleCall& call) {
  EnsembleValues values;
  CardsRead read = ReadCardsText(cards, name);
  if (!read.data_set) {
    values.failure = read.failure;
    return values;
  }
  DamDataSet ds = *read.data_set;
  ApplyDataSetDefaults(ds);
  DamDataSet limited = ds;
  limited.BW = LimitBreachWidth(ds, ds.BW).BW;
  std::vector<DataSetFault> faults = FindUncomputableFaults(limited);
  if (!faults.empty()) {
    DataSetFailure failure;
    for (const DataSetFault& fault : faults) {
      for (const std::string& record : fault.records) {
        std::string text = Tidy(record.empty() ? record : record.substr(1));
        if (!text.empty()) failure.message += text + "\n";
      }
    }
    failure.message += name + ": the data set cannot be routed";
    failure.faults = std::move(faults);
    values.failure = failure;
    return values;
  }
  EnsembleRequest request;
  request.defaulted = ds;
  request.seed = call.seed;
  request.spread = call.spread;
  request.percentiles = call.percentiles;
  request.members = call.members;
  if (!call.members_file.empty()) {
    std::ifstream in(call.members_file);
    std::error_code ec;
    if (!in || std::filesystem::is_directory(call.members_file, ec)) {
      values.members_fault = call.members_file + ": cannot open the members file";
      values.members_file_unreadable = true;
      return values;
    }
    std::string error;
    auto members = ReadMembersFile(in, call.members_file, CentreValues(ds), kMaxMembers, error);
    if (!members) {
      values.members_fault = error;
      return values;
    }
    values.file_members = std::move(*members);
    request.members_file = &values.file_members;
    request.members = values.file_members.size();
  }
  if (auto refusal = RefuseEnsembleSize(request.members, ds.NS, !call.members_file.empty(),
                                        AvailableMemoryBytes())) {
    values.refusal = *refusal;
    return values;
  }
  const int threads =
      call.threads > 0 ? static_cast<int>(call.threads) : tbb::info::default_concurrency();
  tbb::task_arena arena(threads);
  arena.execute([&] { values.result = RunEnsemble(request); });
  values.result.data_set = name;
  values.result.dam_name = WithoutTrailingBlanks(ds.dam_name);
  values.result.river_name = WithoutTrailingBlanks(ds.river_name);
  values.result.members_file = call.members_file;
  if (values.result.members_computed == 0) {
    values.refusal = "every member was refused:";
    for (const RefusedMembers& r : values.result.refused) {
      values.refusal += " " + r.reason + " " + std::to_string(r.members);
    }
  }
  return values;
}

}  // namespace flumex::python
