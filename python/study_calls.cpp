// The module's calls into the study floor.
#include "python/study_calls.h"

#include <tbb/info.h>
#include <tbb/task_arena.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/files.h"
#include "ensemble/ensemble_memory.h"
#include "ensemble/members_file.h"
#include "study/load_data_set.h"
#include "study/run_study.h"

namespace flumex::python {
namespace {

// The console's messages about the data set, without the blank lines
// around them.
std::string Messages(const std::string& text) {
  const std::size_t first = text.find_first_not_of("\r\n ");
  // Text of nothing but blanks and line ends comes back empty, which is what lets FailureOf fall
  // back on its other message.
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of("\r\n ");
  // Both ends are inclusive, hence the + 1: in "\r\n FAULT \n" first is 3 and last is 7, so 5
  // characters are kept.
  return text.substr(first, last - first + 1);
}

// Why a data set was not loaded: every fault of a refusal, or the one
// failure of the reading named by its key.
DataSetFailure FailureOf(const LoadedDataSet& loaded) {
  DataSetFailure failure;
  // A file that cannot be opened shows nothing on the console.
  failure.message = Messages(loaded.console_messages);
  if (failure.message.empty()) failure.message = LoadFailureMessage(loaded);
  // A refusal that lists no faults takes the other branch too, so a failure built here has at
  // least one fault.
  if (loaded.failure == LoadFailure::kRefused && !loaded.faults.empty()) {
    failure.faults = loaded.faults;
  } else {
    failure.faults.push_back(
        {std::string(LoadFailureKey(loaded.failure)), {" " + failure.message}});
  }
  return failure;
}

}  // namespace

CardsRead ReadCards(const std::string& path) {
  CardsRead read;
  const LoadedDataSet loaded = LoadDataSet(path);
  // Tests the cards and not loaded(), so a data set that was read but refused still passes, with
  // no failure set.
  if (!loaded.cards) {
    read.failure = FailureOf(loaded);
    return read;
  }
  read.data_set = *loaded.cards;
  // Binary mode keeps the file's line ends as they are, so the text matches the file byte for
  // byte.
  std::ifstream file(path, std::ios::binary);
  read.text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return read;
}

std::optional<DataSetFailure> UnreadableCards(const std::string& cards, const std::string& name) {
  const LoadedDataSet loaded = LoadDataSetText(name, cards);
  if (loaded.cards) return std::nullopt;
  return FailureOf(loaded);
}

StudyValues StudyDataSet(const std::string& cards, const std::string& name,
                         const StudyRequest& request) {
  StudyValues values;
  const LoadedDataSet loaded = LoadDataSetText(name, cards);
  // Stricter than the test in UnreadableCards: cards that can be read but are refused stop here
  // with their faults.
  if (!loaded.loaded()) {
    values.failure = FailureOf(loaded);
    return values;
  }
  values.study = RunStudy(loaded, request);
  // The study stays in values beside the failure, so a caller has to look at failure before using
  // its numbers.
  if (!values.study.computed()) {
    DataSetFailure failure;
    failure.message = Messages(values.study.console_messages);
    failure.faults.push_back({"results_not_finite", {" " + failure.message}});
    values.failure = failure;
    return values;
  }
  return values;
}

// Stops at the first obstacle, in the order data set, members file, size, run. Each reports
// through its own field (failure, members_fault or refusal), so a caller must check all three
// before reading the study.
EnsembleValues EnsembleOf(const std::string& cards, const std::string& name,
                          const EnsembleCall& call) {
  EnsembleValues values;
  const LoadedDataSet loaded = LoadDataSetText(name, cards);
  if (!loaded.loaded()) {
    values.failure = FailureOf(loaded);
    return values;
  }
  StudyRequest request;
  EnsembleStudyRequest& e = request.ensemble.emplace();
  e.members = call.members;
  e.seed = call.seed;
  e.spread = call.spread;
  e.percentiles = call.percentiles;
  e.dynamic = call.dynamic;
  e.keep_member_surfaces = call.map_surfaces;
  if (!call.members_file.empty()) {
    InputFile in;
    if (!in.Open(call.members_file)) {
      values.members_fault = OpenFault(call.members_file, "the members file");
      values.members_file_unreadable = true;
      return values;
    }
    std::string error;
    const MemberValues centre = CentreValues(EnsembleRequestFor(loaded, e).defaulted);
    auto members = ReadMembersFile(in, call.members_file, centre, kMaxMembers, error);
    if (!members) {
      values.members_fault = error;
      return values;
    }
    // Copied before the next statement moves the members into the request and leaves the source
    // without them.
    values.file_members = *members;
    e.members_file = std::move(*members);
    e.from_file = true;
    e.members_file_path = call.members_file;
  }
  // A members file overrides call.members: a file of 40 members counts as 40 even when the call
  // says 0.
  const std::uint64_t count = e.from_file ? e.members_file.size() : e.members;
  // Checked before the run starts, against the memory available at this moment.
  if (auto refusal =
          RefuseEnsembleSize(count, loaded.data_set->NS, e.from_file, AvailableMemoryBytes())) {
    values.refusal = *refusal;
    return values;
  }
  const int threads =
      call.threads > 0 ? static_cast<int>(call.threads) : tbb::info::default_concurrency();
  tbb::task_arena arena(threads);
  // execute returns only when the lambda has finished, so capturing the locals by reference holds,
  // and values.study is complete on the next line.
  arena.execute([&] { values.study = RunStudy(loaded, request); });
  if (!values.study.computed() || !values.study.ensemble) {
    DataSetFailure failure;
    failure.message = Messages(values.study.console_messages);
    failure.faults.push_back({"results_not_finite", {" " + failure.message}});
    values.failure = failure;
    return values;
  }
  // Reached only with an ensemble present. If reason a refused 3 members and b refused 2, the text
  // ends "refused: a 3 b 2". When only some members are refused, refusal stays empty and the
  // counts are found in the ensemble.
  if (values.study.ensemble->members_computed == 0) {
    values.refusal = "every member was refused:";
    for (const RefusedMembers& r : values.study.ensemble->refused) {
      values.refusal += " " + r.reason + " " + std::to_string(r.members);
    }
  }
  return values;
}

}  // namespace flumex::python
