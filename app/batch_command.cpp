// The batch of many data sets: plan, share, parallel loop, summary, merge.
#include "app/batch_command.h"

#include <sys/stat.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>

#include "batch/batch_list.h"
#include "batch/batch_loop.h"
#include "batch/batch_summary.h"
#include "breach/breach_check.h"
#include "core/blank_padding.h"
#include "core/exit_status.h"
#include "core/files.h"
#include "core/printable.h"
#include "core/safe_write.h"
#include "core/units.h"
#include "core/usable_cores.h"
#include "ensemble/ensemble_memory.h"
#include "export/number_text.h"
#include "study/load_data_set.h"
#include "study/run_study.h"
#include "study/write_study.h"
#include "terrain/geometry_file.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

constexpr int kMostJobs = 4096;           // data sets at once, as for the threads of an ensemble
constexpr float kNoWarningHours = 0.25f;  // flooding within 15 minutes of the failure

// A dam's outputs under the folder, "{}" standing for its name.
constexpr const char* kReportFile = "{}.report";
constexpr const char* kJsonFile = "{}.json";
constexpr const char* kCsvFile = "{}.csv";
constexpr const char* kHtmlFile = "{}.html";
constexpr const char* kPlotsFolder = "{}-plots";
constexpr const char* kEnsembleReportFile = "{}.ensemble.txt";
constexpr const char* kEnsembleJsonFile = "{}.ensemble.json";
constexpr const char* kEnsembleCsvFile = "{}.ensemble.csv";
constexpr const char* kEnsemblePlotsFolder = "{}-ensemble-plots";
// A dam's flood maps under the maps folder: a folder of its name.
constexpr const char* kMapsFolder = "{}";

// The shortest decimal that reads back to the same float; empty for a value
// that is not a number.
std::string Number(float v) {
  std::string text = FloatText(v);
  return text == "null" ? std::string() : text;
}

// A value of the quantity in the units, as the summary writes it.
std::string Number(float v, Quantity quantity, ExportUnits units) {
  return Number(InUnits(v, quantity, units));
}

void FillRow(const FloodResult& result, const BreachCheck& check, ExportUnits units,
             SummaryRow& row) {
  const DamDataSet& ds = result.ds;
  row.dam = EscapeUnprintable(WithoutTrailingBlanks(ds.dam_name));
  row.river = EscapeUnprintable(WithoutTrailingBlanks(ds.river_name));
  row.qdm = Number(result.QDM, Quantity::kFlow, units);
  for (const PeakEstimate& p : check.peaks) {
    if (p.relation == PeakRelation::kFroehlich1995a && p.qdm_position) {
      row.froehlich_1995a = std::string(PositionId(*p.qdm_position));
    }
  }
  if (ds.NPOI >= 1 && static_cast<std::size_t>(ds.NPOI) <= result.sections.size()) {
    const SectionResult& poi = result.sections[static_cast<std::size_t>(ds.NPOI - 1)];
    row.poi_river_distance = Number(poi.river_mile, Quantity::kRiverMile, units);
    row.poi_max_flow = Number(poi.max_flow_cfs, Quantity::kFlow, units);
    row.poi_max_depth = Number(poi.max_depth_ft, Quantity::kLength, units);
    if (poi.flooded) row.poi_time_flooding_h = Number(poi.time_flooding_h);
  }
  for (std::size_t k = 0; k < result.sections.size(); ++k) {
    const SectionResult& s = result.sections[k];
    if (s.flooded && s.time_flooding_h < kNoWarningHours) {
      row.no_warning_section = std::to_string(k + 1);
      row.no_warning_river_distance = Number(s.river_mile, Quantity::kRiverMile, units);
      break;
    }
  }
}

// The classic answer's flooded area (as the dam's JSON gives it) and the
// people of the structures it floods.
void FillMapColumns(const maps::MapResult& map, ExportUnits units, SummaryRow& row) {
  for (const maps::MapAnswer& a : map.answers) {
    if (a.answer != "classic") continue;
    const double acres = a.flooded_area_m2 / (kSquareMetresPerSquareFoot * kSquareFeetPerAcre);
    row.flooded_area = Number(static_cast<float>(acres), Quantity::kArea, units);
    if (a.has_people) row.people_at_risk = Number(static_cast<float>(a.people.total));
  }
}

// Runs one data set and writes its outputs under the folder, as a single
// run (and, with an ensemble, the ensemble command) would write them.
SummaryRow RunOne(const BatchEntry& entry, const BatchCommandOptions& options,
                  std::uint32_t threads) {
  SummaryRow row;
  const LoadedDataSet loaded = LoadDataSet(entry.path, LoadOptions{.plots = options.plots});
  if (!FileOpened(loaded.failure)) {
    row.status = "refused";
    row.message = DataSetOpenFault(entry.path);
    return row;
  }
  StudyRequest request;
  request.dynamic = options.dynamic;
  if (options.ensemble > 0 && loaded.loaded()) {
    if (auto refusal = RefuseEnsembleSize(options.ensemble, loaded.data_set->NS, false,
                                          AvailableMemoryBytes())) {
      row.status = "failed";
      row.message = "flumex: ensemble: " + *refusal;
      return row;
    }
    EnsembleStudyRequest& e = request.ensemble.emplace();
    e.members = options.ensemble;
    e.dynamic = options.dynamic;
    e.keep_member_surfaces = !options.map_dir.empty();
  }
  // The dam's ensemble on its share of the threads, in an arena of its own
  // beside the other dams' runs.
  Study study;
  tbb::task_arena arena(static_cast<int>(threads));
  arena.execute([&] { study = RunStudy(loaded, request); });
  if (!study.computed()) {
    // The names, when the cards that hold them were read.
    row.dam = EscapeUnprintable(WithoutTrailingBlanks(loaded.dam_name));
    row.river = EscapeUnprintable(WithoutTrailingBlanks(loaded.river_name));
    row.status = "refused";
    row.message = OneLine(study.console_messages);
    if (row.message.empty()) row.message = "the data set was not run";
    return row;
  }
  FillRow(study.classic, study.breach, options.units, row);
  row.status = "ok";
  auto path = [&](const char* pattern) { return OutputPath(options.out_dir, pattern, entry); };
  OutputPlan plan;
  plan.command = StudyCommand::kBatchDam;
  plan.units = options.units;
  // Renamed into place at once; the batch loop flushes them to disk before
  // the dam's row marks them complete.
  plan.durability = Durability::kRenamed;
  plan.report = path(kReportFile);
  if (options.json) plan.json = path(kJsonFile);
  if (options.csv) plan.csv = path(kCsvFile);
  if (options.html) plan.html = path(kHtmlFile);
  plan.hydrograph_sections = options.hydrograph_sections;
  if (options.plots) plan.plots_dir = path(kPlotsFolder);
  if (options.ensemble > 0) {
    plan.ensemble_report = path(kEnsembleReportFile);
    if (options.json) plan.ensemble_json = path(kEnsembleJsonFile);
    if (options.csv) plan.ensemble_csv = path(kEnsembleCsvFile);
    if (options.plots) plan.ensemble_plots_dir = path(kEnsemblePlotsFolder);
  }
  // A dam without a geometry file has its other outputs, and fails for the
  // maps it lacks: a resumed batch maps it once the file is made.
  std::string no_maps;
  if (!options.map_dir.empty()) {
    const std::string geometry = terrain::GeometryPathFor(entry.path);
    std::error_code ec;
    if (fs::exists(geometry, ec)) {
      plan.map_dir = OutputPath(options.map_dir, kMapsFolder, entry);
      plan.map = options.map;
      plan.map.geometry_path = geometry;
      plan.map_arrival_depth = options.map_arrival_depth;
    } else {
      no_maps = "no flood maps: " + geometry +
                ": no geometry file beside the data set (flumex sections makes one)";
    }
  }
  std::ostringstream no_output, messages;
  std::optional<maps::MapResult> map;
  if (WriteStudy(study, plan, no_output, messages, &map) != kExitSuccess) {
    row.status = "failed";
    row.message = OneLine(messages.str());
  } else if (!no_maps.empty()) {
    row.status = "failed";
    row.message = no_maps;
  }
  if (map) FillMapColumns(*map, options.units, row);
  return row;
}

// The data sets that did not run (refused) and those that ran but failed (an
// output or the dynamic routing), counted apart: "2 of 5 data sets did not
// run, 1 of 5 failed"; empty when every one is ok.
std::string NotRunOrFailed(const std::vector<SummaryRow>& rows) {
  std::size_t refused = 0, failed = 0;
  for (const SummaryRow& r : rows) {
    refused += r.status == "refused" ? 1 : 0;
    failed += r.status != "refused" && r.status != "ok" ? 1 : 0;
  }
  const std::string of = " of " + std::to_string(rows.size()) + " data sets ";
  std::string text;
  if (refused != 0) text = std::to_string(refused) + of + "did not run";
  if (failed != 0) {
    text += (text.empty() ? "" : ", ") + std::to_string(failed) + of +
            "ran but failed (an output or the dynamic routing)";
  }
  return text;
}

// Puts the summary in place: a file, or standard output for "-". False
// after saying why on err.
bool WriteSummary(const std::string& summary, const std::string& csv, std::ostream& out,
                  std::ostream& err) {
  if (summary == "-") {
    out << csv << std::flush;
    if (out) return true;
    err << "flumex: cannot write the summary to standard output\n";
    return false;
  }
  std::string error;
  if (WriteWholeFile(summary, csv, &error)) return true;
  err << "flumex: " << error << "\n";
  return false;
}

bool ReadText(const std::string& path, std::string& text, std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *error = path + ": not a readable summary file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  if (!in.good() && !in.eof()) {
    *error = path + ": reading failed";
    return false;
  }
  text = s.str();
  return true;
}

// The summaries to join: files as named, and in folders every
// "summary-K-of-N.csv" (with all N of them present).
bool CollectSummaries(const std::vector<std::string>& names, std::vector<std::string>& files,
                      std::string* error) {
  for (const std::string& name : names) {
    std::error_code ec;
    if (!fs::is_directory(name, ec)) {
      files.push_back(name);
      continue;
    }
    std::vector<std::string> found;
    int of = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(name, ec)) {
      static const std::regex kShardSummary("summary-[0-9]+-of-([0-9]+)\\.csv");
      const std::string file = e.path().filename().string();
      std::smatch match;
      int N = 0;
      if (std::regex_match(file, match, kShardSummary) &&
          std::from_chars(&*match[1].first, &*match[1].first + match[1].length(), N).ec ==
              std::errc()) {
        if (of != 0 && N != of) {
          *error = name + ": holds summaries of shards of " + std::to_string(of) + " and of " +
                   std::to_string(N);
          return false;
        }
        of = N;
        found.push_back(e.path().string());
      }
    }
    if (found.empty()) {
      *error = name + ": no shard summaries (summary-K-of-N.csv) in this folder";
      return false;
    }
    if (static_cast<int>(found.size()) != of) {
      *error = name + ": " + std::to_string(found.size()) + " of the " + std::to_string(of) +
               " shard summaries are there; the others have not finished";
      return false;
    }
    std::sort(found.begin(), found.end());
    files.insert(files.end(), found.begin(), found.end());
  }
  return true;
}

int Merge(const BatchCommandOptions& options, std::ostream& out, std::ostream& err) {
  std::vector<std::string> files;
  std::string error;
  if (!CollectSummaries(options.merge, files, &error)) {
    err << "flumex: " << error << "\n";
    return kExitFailure;
  }
  std::vector<std::vector<SummaryRow>> parts;
  std::string units, first_file;  // the first summary's units
  for (const std::string& file : files) {
    std::string text, in_units;
    std::vector<SummaryRow> rows;
    if (!ReadText(file, text, &error) || !ParseSummary(text, file, rows, &error, &in_units)) {
      err << "flumex: " << error << "\n";
      return kExitFailure;
    }
    // Values of two units in one column would read as one.
    if (first_file.empty()) {
      first_file = file;
      units = in_units;
    } else if (in_units != units) {
      err << "flumex: " << file << ": written in " << in_units << " units, and " << first_file
          << " in " << units << " units: shards of one batch are run with one --units\n";
      return kExitFailure;
    }
    // A shard run before a data set it lists was changed holds a stale row.
    std::error_code ec;
    const auto written = fs::last_write_time(file, ec);
    for (const SummaryRow& r : rows) {
      std::error_code changed_ec;
      const auto changed = fs::last_write_time(r.path, changed_ec);
      if (!ec && !changed_ec && changed > written) {
        err << "flumex: " << file << ": older than the data set " << r.path
            << " it lists, changed since; run its shard again\n";
        return kExitFailure;
      }
    }
    parts.push_back(std::move(rows));
  }
  std::vector<SummaryRow> merged;
  if (!MergeSummaries(parts, merged, &error)) {
    err << "flumex: " << error << "\n";
    return kExitFailure;
  }
  if (!WriteSummary(options.summary.empty() ? "-" : options.summary, SummaryCsv(merged, units), out,
                    err)) {
    return kExitFailure;
  }
  if (const std::string counts = NotRunOrFailed(merged); !counts.empty()) {
    err << "flumex: " << counts << "; the summary says which\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

// The identity of a file that exists, to tell whether an output would land
// on a file being read.
struct FileId {
  dev_t dev;
  ino_t ino;
  bool operator<(const FileId& o) const { return dev != o.dev ? dev < o.dev : ino < o.ino; }
};

std::optional<FileId> IdOf(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

// The first output of the batch (a dam's file, its row or the summary) that
// is one of the files being read (a data set or the list), however spelled;
// empty when there is none. Only an output that exists already can be one.
std::string OutputOverAnInput(const std::vector<BatchEntry>& plan, const BatchLoopOptions& loop,
                              const std::string& summary, const std::string& list) {
  std::map<FileId, std::string> inputs;
  for (const BatchEntry& e : plan) {
    if (const std::optional<FileId> id = IdOf(e.path)) inputs.emplace(*id, e.path);
  }
  if (!list.empty()) {
    if (const std::optional<FileId> id = IdOf(list)) inputs.emplace(*id, list);
  }
  auto check = [&](const std::string& output) -> std::string {
    const std::optional<FileId> id = IdOf(output);
    if (!id) return {};
    const auto found = inputs.find(*id);
    if (found == inputs.end()) return {};
    return output + ": is " + found->second + ", which the batch reads; choose another " +
           (output == summary ? "--summary" : "--out folder");
  };
  if (summary != "-") {
    if (std::string fault = check(summary); !fault.empty()) return fault;
  }
  for (const BatchEntry& e : plan) {
    for (const std::string& pattern : loop.outputs) {
      if (std::string fault = check(OutputPath(loop.out_dir, pattern, e)); !fault.empty()) {
        return fault;
      }
    }
    if (std::string fault = check(RowFilePath(loop.out_dir, e)); !fault.empty()) return fault;
  }
  return {};
}

// The data set one of whose files under the output folder the summary
// would replace; empty when there is none.
std::string SummaryOverADamsFile(const std::vector<BatchEntry>& plan, const BatchLoopOptions& loop,
                                 const std::string& summary) {
  if (summary == "-") return {};
  const fs::path target(summary);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  // The patterns whose files go into the summary's folder (the maps may go
  // into another).
  std::vector<std::string> patterns;
  for (const std::string& pattern : loop.outputs) {
    const fs::path in = fs::path(OutputPath(loop.out_dir, pattern, BatchEntry{})).parent_path();
    if (IsSameFile(folder.string(), in.string())) patterns.push_back(pattern);
  }
  const bool rows_there = IsSameFile(folder.string(), loop.out_dir);
  if (patterns.empty() && !rows_there) return {};
  const std::string file = target.filename().string();
  for (const BatchEntry& e : plan) {
    if (rows_there && fs::path(RowFilePath(loop.out_dir, e)).filename() == file) return e.path;
    for (const std::string& pattern : patterns) {
      if (fs::path(OutputPath(loop.out_dir, pattern, e)).filename() == file) return e.path;
    }
  }
  return {};
}

// Makes the folder when missing; empty when it is a folder then, otherwise
// the cause.
std::string MakeFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  std::error_code is_folder;
  if (fs::is_directory(folder, is_folder)) return {};
  return fs::exists(folder, is_folder) ? "a file of that name is there"
         : ec                          ? ec.message()
                                       : "it is not a folder";
}

// Empty when a file can be made in the folder (a temporary made and
// removed again, as every output is made); otherwise the cause.
std::string CannotWriteIn(const std::string& folder) {
  SafeFileWriter probe;
  std::string error;
  if (!probe.Open((fs::path(folder) / "write-test").string(), &error)) {
    return SafeFileWriter::Cause(probe.error_number());
  }
  probe.Abandon();
  return {};
}

// The options of a run that go against each other or out of their range: a
// usage error said, or none.
std::optional<int> RunOptionsFault(const BatchCommandOptions& options, std::ostream& err) {
  if (options.datasets.empty() == options.list.empty()) {
    err << "flumex: batch takes data sets or --list FILE (one of the two)\n";
    return kExitUsage;
  }
  if (options.out_dir.empty()) {
    err << "flumex: batch needs --out DIR for the outputs\n";
    return kExitUsage;
  }
  if (options.jobs < 0 || options.jobs > kMostJobs) {
    err << "flumex: --jobs must be 1 to " << kMostJobs << " (0 or none: all cores), not "
        << options.jobs << "\n";
    return kExitUsage;
  }
  if (options.threads > static_cast<std::uint32_t>(kMostJobs)) {
    err << "flumex: --threads must be 1 to " << kMostJobs
        << " (0 or none: the cores over the jobs), not " << options.threads << "\n";
    return kExitUsage;
  }
  if (options.hydrograph_sections) {
    if (!options.dynamic || !options.html) {
      err << "flumex: --hydrograph-sections chooses the hydrographs of each dam's document; it "
             "needs --dynamic and --html\n";
      return kExitUsage;
    }
    // Each dam's document shows those of its sections (and says which it
    // lacks).
    if (const PlanFault fault = ParseHydrographSections(*options.hydrograph_sections, kMaxSections);
        !fault.ok()) {
      err << "flumex: " << fault.message << "\n";
      return kExitUsage;
    }
  }
  return std::nullopt;
}

// The output and maps folders made and found writable before the first dam
// is computed, not after the last: a fault said with its status, or none.
std::optional<int> OutputFoldersFault(const BatchCommandOptions& options, std::ostream& err) {
  if (options.map_dir == "-") {
    err << "flumex: --map writes its files into a folder; give a folder name, not -\n";
    return kExitUsage;
  }
  std::error_code ec;
  if (const std::string cause = MakeFolder(options.out_dir); !cause.empty()) {
    err << "flumex: " << options.out_dir << ": cannot make the output folder (" << cause << ")\n";
    return kExitFailure;
  }
  // A folder nothing can be written in (read-only, gone, a system folder) is
  // found before the first dam is computed, not after the last.
  if (const std::string cause = CannotWriteIn(options.out_dir); !cause.empty()) {
    err << "flumex: --out " << options.out_dir << ": cannot write in this folder (" << cause
        << ")\n";
    return kExitFailure;
  }
  if (!options.map_dir.empty()) {
    if (const std::string cause = MakeFolder(options.map_dir); !cause.empty()) {
      err << "flumex: --map " << options.map_dir << ": cannot make the maps folder (" << cause
          << ")\n";
      return kExitFailure;
    }
    // A dam's maps folder is named as its other outputs are: beside them,
    // one would be another dam's folder of plots.
    if (IsSameFile(options.map_dir, options.out_dir)) {
      err << "flumex: --map " << options.map_dir
          << " is the --out folder; give the maps a folder of their own (DIR/maps, say)\n";
      return kExitUsage;
    }
    if (const std::string cause = CannotWriteIn(options.map_dir); !cause.empty()) {
      err << "flumex: --map " << options.map_dir << ": cannot write in this folder (" << cause
          << ")\n";
      return kExitFailure;
    }
    if (const std::string& structures = options.map.structures_path;
        !structures.empty() && !fs::exists(structures, ec)) {
      err << "flumex: --structures " << structures << ": no such file\n";
      return kExitFailure;
    }
  }

  return std::nullopt;
}

// What the loop of dams is given: the folders, the parallelism, the outputs
// each dam writes.
BatchLoopOptions LoopOptionsOf(const BatchCommandOptions& options, std::size_t batch_size,
                               const BatchParallelism& parallel) {
  BatchLoopOptions loop;
  loop.out_dir = options.out_dir;
  loop.jobs = parallel.jobs;
  loop.resume = options.resume;
  loop.batch_size = batch_size;
  loop.progress = options.progress;
  loop.sync_every_s = options.sync_every_s;
  loop.units = std::string(UnitsName(options.units));
  loop.outputs = {kReportFile};
  if (options.json) loop.outputs.push_back(kJsonFile);
  if (options.csv) loop.outputs.push_back(kCsvFile);
  if (options.html) loop.outputs.push_back(kHtmlFile);
  if (options.plots) loop.outputs.push_back(kPlotsFolder);
  if (options.ensemble > 0) {
    loop.outputs.push_back(kEnsembleReportFile);
    if (options.json) loop.outputs.push_back(kEnsembleJsonFile);
    if (options.csv) loop.outputs.push_back(kEnsembleCsvFile);
    if (options.plots) loop.outputs.push_back(kEnsemblePlotsFolder);
  }
  if (!options.map_dir.empty()) {
    // Kept in its own folder, whatever the output folder.
    std::error_code ec;
    const fs::path maps = fs::absolute(options.map_dir, ec);
    loop.outputs.push_back((maps / kMapsFolder).string());
    loop.other_folders.push_back(maps.string());
  }
  return loop;
}

// The summary's file: the one given, or summary.csv (summary-K-of-N.csv for
// a shard) in the output folder.
std::string SummaryPathOf(const BatchCommandOptions& options, const Shard& shard) {
  std::string summary = options.summary;
  if (summary.empty()) {
    summary = (fs::path(options.out_dir) / (options.shard.empty()
                                                ? std::string("summary.csv")
                                                : "summary-" + std::to_string(shard.K) + "-of-" +
                                                      std::to_string(shard.N) + ".csv"))
                  .string();
  }
  return summary;
}

// The summary's place and every output checked against the inputs and the
// rows kept from an earlier run, before anything is written: a fault said
// with its status, or none.
std::optional<int> SummaryPlaceFault(const BatchCommandOptions& options,
                                     const std::vector<BatchEntry>& plan,
                                     const std::vector<BatchEntry>& share,
                                     const BatchLoopOptions& loop, const std::string& summary,
                                     std::ostream& err) {
  std::error_code ec;
  // A summary that could not be put in place is found before the batch runs,
  // not after it.
  if (summary != "-") {
    const fs::path folder =
        fs::path(summary).has_parent_path() ? fs::path(summary).parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
      err << "flumex: --summary " << summary << ": the folder " << folder.string()
          << " does not exist\n";
      return kExitFailure;
    }
    if (const std::string cause = CannotWriteIn(folder.string()); !cause.empty()) {
      err << "flumex: --summary " << summary << ": cannot write in the folder " << folder.string()
          << " (" << cause << ")\n";
      return kExitFailure;
    }
  }
  if (const std::string dam = SummaryOverADamsFile(plan, loop, summary); !dam.empty()) {
    err << "flumex: --summary " << summary << " is a file of the data set " << dam
        << " under the output folder; choose another\n";
    return kExitFailure;
  }
  // Nothing is written when an output would replace a data set or the list.
  if (const std::string fault = OutputOverAnInput(plan, loop, summary, options.list);
      !fault.empty()) {
    err << "flumex: " << fault << "\n";
    return kExitFailure;
  }
  // Rows kept from a run in other units would mix two units in a column.
  if (options.resume) {
    if (const std::string fault = OtherUnitsFault(share, loop, summary); !fault.empty()) {
      err << "flumex: " << fault << "\n";
      return kExitFailure;
    }
  }
  return std::nullopt;
}

// The dams run, those that did not end ok said, and the summary written.
int RunAndSummarise(const BatchCommandOptions& options, const std::vector<BatchEntry>& share,
                    const BatchLoopOptions& loop, const BatchParallelism& parallel,
                    const Shard& shard, const std::string& summary, std::ostream& out,
                    std::ostream& err, std::ostream& terminal) {
  const std::vector<SummaryRow> rows = RunBatchLoop(
      share, loop, [&](const BatchEntry& e) { return RunOne(e, options, parallel.threads); },
      terminal);
  // The summary says which share of the batch it holds.
  std::vector<SummaryRow> shard_rows = rows;
  for (SummaryRow& r : shard_rows) {
    r.shard = static_cast<std::size_t>(shard.K);
    r.shards = static_cast<std::size_t>(shard.N);
  }
  // The dams that did not end ok are said first: a summary that cannot be
  // written does not lose them.
  for (const SummaryRow& r : rows) {
    if (r.status != "ok") {
      err << "flumex: " << r.path << ": " << r.status << ": " << r.message << "\n";
    }
  }
  if (!WriteSummary(summary, SummaryCsv(shard_rows, loop.units), out, err)) return kExitFailure;
  if (const std::string counts = NotRunOrFailed(rows); !counts.empty()) {
    err << "flumex: " << counts << "; see " << summary << "\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace

BatchParallelism ChooseParallelism(int jobs, std::uint32_t threads, unsigned cores) {
  const unsigned usable = std::max(cores, 1u);
  BatchParallelism p;
  if (jobs > 0) {
    p.jobs = jobs;
  } else {
    const unsigned each = std::max(threads, 1u);
    p.jobs = static_cast<int>(std::max(usable / each, 1u));
  }
  p.threads = threads > 0 ? threads : std::max(usable / static_cast<unsigned>(p.jobs), 1u);
  return p;
}

int BatchCommand(const BatchCommandOptions& options, std::ostream& out, std::ostream& terminal) {
  // Every message echoes paths and text from the command line, the list and
  // the summaries: their bytes a terminal cannot show are escaped. The
  // progress line goes to the terminal as it is.
  EscapingStream err(terminal);
  if (const std::string fault = EmptyNameFault(options.given_paths); !fault.empty()) {
    err << "flumex: " << fault << "\n";
    return kExitUsage;
  }
  if (!options.merge.empty()) {
    // A merge runs nothing: an option of a run would be ignored without a word.
    const bool run_option =
        !options.datasets.empty() || !options.list.empty() || !options.out_dir.empty() ||
        !options.shard.empty() || options.jobs != 0 || options.threads != 0 || options.resume ||
        options.json || options.csv || options.plots || options.html || options.dynamic ||
        options.ensemble > 0 || options.units != ExportUnits::kUs || !options.map_dir.empty() ||
        options.hydrograph_sections.has_value();
    if (run_option) {
      err << "flumex: --merge only joins summaries (--summary FILE); data sets, --list, --out, "
             "--map and the options of a run cannot go with it\n";
      return kExitUsage;
    }
    return Merge(options, out, err);
  }

  if (const std::optional<int> status = RunOptionsFault(options, err)) return *status;
  Shard shard;
  std::string error;
  if (!options.shard.empty() && !ParseShard(options.shard, shard, &error)) {
    err << "flumex: " << error << "\n";
    return kExitUsage;
  }
  std::vector<std::string> paths = options.datasets;
  if (!options.list.empty() && !ReadBatchList(options.list, paths, &error)) {
    err << "flumex: " << error << "\n";
    return kExitFailure;
  }
  if (const std::optional<int> status = OutputFoldersFault(options, err)) return *status;

  const std::vector<BatchEntry> plan = PlanBatch(std::move(paths));
  const std::vector<BatchEntry> share = ShardOf(plan, shard);
  const BatchParallelism parallel = ChooseParallelism(options.jobs, options.threads, UsableCores());
  const BatchLoopOptions loop = LoopOptionsOf(options, plan.size(), parallel);
  const std::string summary = SummaryPathOf(options, shard);
  if (const std::optional<int> status =
          SummaryPlaceFault(options, plan, share, loop, summary, err)) {
    return *status;
  }
  // Every dam's report is a classic one: said once for the batch.
  if (options.units == ExportUnits::kSi) {
    err << "flumex: " << ClassicReportUnitsNotice().sentence << "\n";
  }
  return RunAndSummarise(options, share, loop, parallel, shard, summary, out, err, terminal);
}

}  // namespace flumex
