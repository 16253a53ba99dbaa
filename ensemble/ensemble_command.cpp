// The ensemble command: options checked, the data set read and checked once,
// the size refused before any work, the members run in parallel and the
// outputs written whole.
#include "ensemble/ensemble_command.h"

#include <tbb/task_arena.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <vector>

#include "core/exit_status.h"
#include "core/progress_bar.h"
#include "core/safe_write.h"
#include "core/usable_cores.h"
#include "ensemble/ensemble_charts.h"
#include "ensemble/ensemble_data_set.h"
#include "ensemble/ensemble_memory.h"
#include "ensemble/ensemble_outputs.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/members_file.h"
#include "ensemble/percentiles.h"

namespace flumex {
namespace {

// Turns one set of ensemble options into an exit status, with tables, data and charts as its
// products. Checks run from cheap to costly: the options alone, then the data set, then the
// members file, then the size against memory, and the first refusal ends the run with a message on
// err. What survives is gathered in one request, run inside a task arena, and the single result
// feeds the caller's copy, the text outputs and, last, the charts.
constexpr std::string_view kStandardOutput = "-";

// Cuts trailing blanks only, so "CEDAR CREEK  " becomes "CEDAR CREEK"; leading blanks stay and an
// all-blank name becomes empty.
std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// An output path that is the data set or the members file being read.
bool SameFile(const std::string& output, const std::string& input) {
  if (output.empty() || input.empty() || output == kStandardOutput) return false;
  // Compares the files themselves, not the spelling of the paths, so a link or a relative path to
  // the input is caught. An output that does not exist yet counts as different, as does a failed
  // comparison.
  std::error_code ec;
  return std::filesystem::equivalent(output, input, ec) && !ec;
}

std::optional<std::string> CheckSigma(const char* option, double sigma) {
  // Both limits are allowed, and NaN and infinity are refused. The message spells its limits out,
  // so it has to change together with kMaxSigma.
  if (std::isfinite(sigma) && sigma >= 0 && sigma <= kMaxSigma) return std::nullopt;
  return std::string(option) + " must be from 0 to 2 (log10 units)";
}

// Writes one output: to standard output for "-", else whole to its path.
bool Emit(const std::string& path, const std::string& contents, std::ostream& out,
          std::ostream& err) {
  if (path == kStandardOutput) {
    out << contents;
    // Flushed before the test, since a failed write may only show once the buffer is emptied.
    out.flush();
    if (!out) {
      err << "flumex: standard output: write failed\n";
      return false;
    }
    return true;
  }
  std::string error;
  if (!WriteWholeFile(path, contents, &error)) {
    err << "flumex: " << error << "\n";
    return false;
  }
  return true;
}

}  // namespace

// Wrong options return kExitUsage; an output that would replace an input, unreadable input, too
// large a size, no computed member or a failed output return kExitFailure; failed charts alone
// return kExitPlotsNotWritten.
int RunEnsembleCommand(const EnsembleOptions& options, std::ostream& out, std::ostream& err,
                       bool err_is_terminal, EnsembleResult* kept) {
  // The options, before anything is read.
  const bool from_file = !options.members_file.empty();
  // Equal when both sources are given or neither is, so exactly one passes.
  if (from_file == (options.members > 0)) {
    err << "flumex: ensemble: give either --members N (N from 1 to " << kMaxMembers
        << ") or --members-file FILE\n";
    return kExitUsage;
  }
  if (!from_file) {
    // Only the count is known here, so zeros stand in for the sections and the memory; the same
    // check runs again with both once the data set is read.
    if (auto refusal = RefuseEnsembleSize(options.members, 0, false, 0)) {
      err << "flumex: ensemble: " << *refusal << "\n";
      return kExitUsage;
    }
  }
  const std::pair<const char*, double> sigmas[] = {{"--bw-sigma", options.bw_sigma},
                                                   {"--tfm-sigma", options.tfm_sigma},
                                                   {"--n-sigma", options.n_sigma},
                                                   {"--vol-sigma", options.vol_sigma}};
  for (const auto& [name, sigma] : sigmas) {
    if (auto refusal = CheckSigma(name, sigma)) {
      err << "flumex: ensemble: " << *refusal << "\n";
      return kExitUsage;
    }
  }
  std::string error;
  const auto percentiles = ParsePercentileList(options.percentiles, error);
  if (!percentiles) {
    err << "flumex: ensemble: --percentiles: " << error << "\n";
    return kExitUsage;
  }
  // Counts the outputs sent to "-", as two of them would run together in one stream.
  const int to_stdout = (options.report == kStandardOutput ? 1 : 0) +
                        (options.json == kStandardOutput ? 1 : 0) +
                        (options.csv == kStandardOutput ? 1 : 0);
  if (to_stdout > 1) {
    err << "flumex: ensemble: only one of --report, --json and --csv may go to standard output\n";
    return kExitUsage;
  }
  for (const std::string* output : {&options.report, &options.json, &options.csv}) {
    for (const std::string* input : {&options.dataset, &options.members_file}) {
      if (SameFile(*output, *input)) {
        err << "flumex: ensemble: " << *output << ": an output may not replace the file " << *input
            << " being read\n";
        return kExitFailure;
      }
    }
  }

  // The data set, read and checked once.
  std::string messages;
  const std::optional<DamDataSet> ds = ReadEnsembleDataSet(options.dataset, messages);
  if (!ds) {
    err << messages << "flumex: " << options.dataset << ": the data set was not run\n";
    return kExitFailure;
  }

  EnsembleRequest request;
  request.defaulted = *ds;
  request.seed = options.seed;
  request.spread = {options.bw_sigma, options.tfm_sigma, options.n_sigma, options.vol_sigma};
  request.percentiles = *percentiles;
  if (options.dynamic) request.dynamic = dynamic::DynamicOptions{};
  // The request keeps a pointer to this vector, so it must outlive the RunEnsemble call.
  std::vector<MemberValues> file_members;
  if (from_file) {
    std::ifstream in(options.members_file);
    std::error_code ec;
    // On some platforms a directory opens as a stream without error, hence the separate test.
    if (!in || std::filesystem::is_directory(options.members_file, ec)) {
      err << "flumex: " << options.members_file << ": cannot open the members file\n";
      return kExitFailure;
    }
    auto members = ReadMembersFile(in, options.members_file, CentreValues(*ds), kMaxMembers, error);
    if (!members) {
      err << "flumex: " << error << "\n";
      return kExitFailure;
    }
    file_members = std::move(*members);
    request.members_file = &file_members;
  }
  const std::uint64_t M = from_file ? file_members.size() : options.members;
  request.members = M;
  if (auto refusal = RefuseEnsembleSize(M, ds->NS, from_file, AvailableMemoryBytes())) {
    err << "flumex: ensemble: " << *refusal << "\n";
    return kExitFailure;
  }

  // The members, on the threads allowed: an arena of its own, so an ensemble
  // of each dam of a batch takes its threads beside the other dams' instead
  // of limiting the whole process.
  const auto threads = options.threads > 0 ? options.threads : UsableCores();
  tbb::task_arena arena(static_cast<int>(threads));
  // Shared by the running members and the progress bar, hence atomic.
  std::atomic<std::uint64_t> done{0};
  EnsembleResult result;
  {
    // The inner block ends the bar before anything later is written to err. The execute call
    // returns only when the run is over, so the captured references stay valid.
    ProgressBar bar(err, done, M, "members", err_is_terminal);
    arena.execute([&] { result = RunEnsemble(request, &done); });
  }
  result.data_set = options.dataset;
  result.dam_name = Trimmed(ds->dam_name);
  result.river_name = Trimmed(ds->river_name);
  result.members_file = options.members_file;
  // Some refused members are tolerated; only a run with none computed fails, listing each reason
  // with its count.
  if (result.members_computed == 0) {
    err << "flumex: ensemble: every member was refused:";
    for (const RefusedMembers& r : result.refused) err << " " << r.reason << " " << r.members;
    err << "\n";
    return kExitFailure;
  }

  // Copied before any output is written, so the caller has the result even when writing fails.
  if (kept != nullptr) *kept = result;
  // The outputs: the table unless only data go to standard output.
  const bool data_to_stdout = options.json == kStandardOutput || options.csv == kStandardOutput;
  bool written = true;
  // With no report path, --csv - leaves the table out, while --csv out.csv still prints it to
  // standard output. The &= lets later outputs be tried after one has failed.
  if (!options.report.empty() || !data_to_stdout) {
    written &= Emit(options.report.empty() ? std::string(kStandardOutput) : options.report,
                    EnsembleTable(result), out, err);
  }
  if (!options.json.empty()) written &= Emit(options.json, EnsembleJson(result), out, err);
  if (!options.csv.empty()) written &= Emit(options.csv, EnsembleCsv(result), out, err);
  if (!written) return kExitFailure;
  if (!options.plots_dir.empty()) {
    std::vector<std::string> charts;
    if (!WriteEnsembleCharts(result, options.plots_dir, charts, error)) {
      err << "flumex: " << error << "\n";
      return kExitPlotsNotWritten;
    }
  }
  return kExitSuccess;
}

}  // namespace flumex
