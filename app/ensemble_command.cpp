// The ensemble command: options and the plan checked, the data set read and
// checked once, the size refused before any work, the members run in
// parallel within the study, and its outputs written whole.
#include "app/ensemble_command.h"

#include <tbb/task_arena.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "core/exit_status.h"
#include "core/files.h"
#include "core/printable.h"
#include "core/progress_bar.h"
#include "core/usable_cores.h"
#include "ensemble/ensemble_memory.h"
#include "ensemble/members_file.h"
#include "ensemble/percentiles.h"
#include "study/load_data_set.h"
#include "study/run_study.h"
#include "study/write_study.h"

namespace flumex {
namespace {

std::optional<std::string> CheckSigma(const char* option, double sigma) {
  if (std::isfinite(sigma) && sigma >= 0 && sigma <= kMaxSigma) return std::nullopt;
  return std::string(option) + " must be from 0 to 2 (log10 units)";
}

}  // namespace

int EnsembleCommand(const EnsembleOptions& options, std::ostream& out, std::ostream& terminal,
                    bool err_is_terminal) {
  // Messages echo paths and the members file's text: their bytes a terminal
  // cannot show are escaped. The progress line goes to the terminal as it is.
  EscapingStream err(terminal);
  const std::string prefix = MessagePrefix(StudyCommand::kEnsemble);
  // The options, before anything is read.
  const bool from_file = !options.members_file.empty();
  if (from_file == (options.members > 0)) {
    err << prefix << "give either --members N (N from 1 to " << kMaxMembers
        << ") or --members-file FILE\n";
    return kExitUsage;
  }
  if (!from_file) {
    if (auto refusal = RefuseEnsembleSize(options.members, 0, false, 0)) {
      err << prefix << *refusal << "\n";
      return kExitUsage;
    }
  }
  const std::pair<const char*, double> sigmas[] = {{"--bw-sigma", options.bw_sigma},
                                                   {"--tfm-sigma", options.tfm_sigma},
                                                   {"--n-sigma", options.n_sigma},
                                                   {"--vol-sigma", options.vol_sigma}};
  for (const auto& [name, sigma] : sigmas) {
    if (auto refusal = CheckSigma(name, sigma)) {
      err << prefix << *refusal << "\n";
      return kExitUsage;
    }
  }
  std::string error;
  const auto percentiles = ParsePercentileList(options.percentiles, error);
  if (!percentiles) {
    err << prefix << "--percentiles: " << error << "\n";
    return kExitUsage;
  }
  OutputPlan plan = options;
  plan.data_set = options.dataset;
  plan.members_file = options.members_file;
  if (const PlanFault fault = CheckOutputPlan(plan); !fault.ok()) {
    err << prefix << fault.message << "\n";
    return fault.status;
  }

  // The data set, read and checked once; the document takes its plot
  // screens.
  const LoadedDataSet loaded =
      LoadDataSet(options.dataset, LoadOptions{.plots = !options.html.empty()});
  StudyRequest request;
  EnsembleStudyRequest& e = request.ensemble.emplace();
  e.seed = options.seed;
  e.spread = {options.bw_sigma, options.tfm_sigma, options.n_sigma, options.vol_sigma};
  e.percentiles = *percentiles;
  e.members = options.members;
  e.members_file_path = options.members_file;
  e.dynamic = options.dynamic;
  e.keep_member_surfaces = !options.map_dir.empty();
  if (loaded.loaded() && from_file) {
    InputFile in;
    if (!in.Open(options.members_file)) {
      err << "flumex: " << OpenFault(options.members_file, "the members file") << "\n";
      return kExitFailure;
    }
    auto members = ReadMembersFile(in, options.members_file, CentreValues(*loaded.data_set),
                                   kMaxMembers, error);
    if (!members) {
      err << "flumex: " << error << "\n";
      return kExitFailure;
    }
    e.members_file = std::move(*members);
    e.from_file = true;
  }
  const std::uint64_t M = from_file ? e.members_file.size() : options.members;
  if (loaded.loaded()) {
    if (auto refusal =
            RefuseEnsembleSize(M, loaded.data_set->NS, from_file, AvailableMemoryBytes())) {
      err << prefix << *refusal << "\n";
      return kExitFailure;
    }
  }

  // The members, on the threads allowed: an arena of its own, so an ensemble
  // takes its threads beside others instead of limiting the whole process.
  const auto threads = options.threads > 0 ? options.threads : UsableCores();
  tbb::task_arena arena(static_cast<int>(threads));
  std::atomic<std::uint64_t> done{0};
  std::optional<Study> study;
  {
    ProgressBar bar(terminal, done, loaded.loaded() ? M : 0, "members", err_is_terminal);
    arena.execute([&] { study = RunStudy(loaded, request, &done); });
  }
  return WriteStudy(*study, plan, out, err);
}

}  // namespace flumex
