// Writing a study's outputs: each output kind once, for every command.
#include "study/write_study.h"

#include <cerrno>
#include <filesystem>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "breach/cross_check_text.h"
#include "core/files.h"
#include "core/printable.h"
#include "core/record_sink.h"
#include "core/safe_write.h"
#include "core/warning.h"
#include "dynamic/physical_checks.h"
#include "ensemble/ensemble_charts.h"
#include "export/breach_results.h"
#include "export/ensemble_export.h"
#include "export/hydrographs_csv.h"
#include "export/run_outputs.h"
#include "flumex_version.h"
#include "plots/dynamic_charts.h"
#include "plots/plot_viewer.h"
#include "report/dynamic_report.h"
#include "report/html_output.h"
#include "study/flood_map_outputs.h"
#include "study/plot_folder.h"
#include "terrain/geometry_file.h"

namespace flumex {
namespace {

constexpr std::string_view kStandardOutput = "-";

// What the outputs of a plan present.
enum class Subject : std::int8_t { kFloodRun, kBreachCheck, kEnsemble };

Subject SubjectOf(StudyCommand command) {
  switch (command) {
    case StudyCommand::kBreach:
      return Subject::kBreachCheck;
    case StudyCommand::kEnsemble:
      return Subject::kEnsemble;
    default:
      return Subject::kFloodRun;
  }
}

class Writer {
 public:
  Writer(const Study& study, const OutputPlan& plan, std::ostream& out, std::ostream& err)
      : study_(study), plan_(plan), out_(out), err_(err), prefix_(MessagePrefix(plan.command)) {}

  int Write();
  std::optional<maps::MapResult>& map() { return map_; }
  std::string ReportText(Subject subject) const;
  std::string JsonText(Subject subject) const;
  std::string CsvText(Subject subject) const;

 private:
  int NotRun();
  bool Emit(const std::string& path, std::string_view text, const char* what);
  bool WriteDocument();
  bool WriteRunPlots(const std::string& dir);
  bool WriteEnsembleChartsTo(const std::string& dir);
  bool EveryMemberRefused();
  bool WriteBatchEnsemble();
  bool WriteMaps();
  ExportInfo Info() const {
    return {kFlumexVersion, study_.data_set_path, plan_.units, Warnings()};
  }
  // The input checks' warnings, then the notice of a classic report written
  // in US units beside metric outputs.
  decltype(Study::warnings) Warnings() const {
    decltype(Study::warnings) warnings = study_.warnings;
    if (ClassicReportInUsUnits(plan_)) warnings.push_back(ClassicReportUnitsNotice());
    return warnings;
  }
  const dynamic::DynamicResult* Routed() const {
    return study_.dynamic ? &*study_.dynamic : nullptr;
  }

  const Study& study_;
  const OutputPlan& plan_;
  std::ostream& out_;
  std::ostream& err_;
  std::string prefix_;
  std::optional<maps::MapResult> map_;  // the flood maps, once written
};

// The axes of the plot charts in the plan's units (the classic plot screens
// stay in the program's own).
ChartUnits ChartUnitsOf(ExportUnits u) {
  if (u == ExportUnits::kUs) return {};
  return {UnitFactor(Quantity::kLength, u),
          UnitFactor(Quantity::kFlow, u),
          UnitFactor(Quantity::kRiverMile, u),
          "metres",
          "m3/s",
          "km"};
}

// The cause of a failed write to a stream, when the system gave one.
std::string StreamCause(int error_number) {
  return error_number != 0 ? ": " + SafeFileWriter::Cause(error_number) : "";
}

bool Writer::Emit(const std::string& path, std::string_view text, const char* what) {
  if (path == kStandardOutput) {
    errno = 0;
    out_ << text;
    out_.flush();
    if (out_) return true;
    err_ << prefix_ << "cannot write the " << what << " to standard output" << StreamCause(errno)
         << "\n";
    return false;
  }
  std::string error;
  if (WriteWholeFile(path, text, &error, plan_.durability)) return true;
  err_ << prefix_ << "cannot write the " << what << ": " << error << "\n";
  return false;
}

std::string Writer::ReportText(Subject subject) const {
  switch (subject) {
    case Subject::kBreachCheck: {
      std::ostringstream text;
      WriteCrossCheck(study_.breach, study_.classic, study_.data_set_path, text);
      return text.str();
    }
    case Subject::kEnsemble:
      return EnsembleTable(*study_.ensemble, plan_.units);
    case Subject::kFloodRun:
      break;
  }
  // A report streamed to its file is complete before the plots are
  // prepared; one kept in memory (for standard output, a batch, or the
  // dynamic routing's part to follow) takes the lines of the preparation.
  const bool streamed = plan_.command == StudyCommand::kRun && plan_.report != kStandardOutput &&
                        !plan_.report.empty() && !study_.request.dynamic;
  std::string text = study_.report;
  if (!streamed) text += study_.plot_preparation_lines;
  if (study_.dynamic) {
    TextRecordSink dynamic;
    WriteDynamicReport(dynamic, study_.classic, *study_.dynamic);
    text += dynamic.text();
  }
  return text;
}

std::string Writer::JsonText(Subject subject) const {
  if (subject == Subject::kEnsemble) {
    return EnsembleJson(*study_.ensemble, plan_.units, map_ ? &*map_ : nullptr);
  }
  return RunJsonText(study_.classic, study_.breach, Info(), Routed(), map_ ? &*map_ : nullptr);
}

std::string Writer::CsvText(Subject subject) const {
  if (subject == Subject::kEnsemble) return EnsembleCsv(*study_.ensemble, plan_.units);
  if (subject == Subject::kBreachCheck) return BreachRelationsCsv(study_.breach, plan_.units);
  return RunCsvText(study_.classic, study_.breach, plan_.units, Routed());
}

bool Writer::WriteDocument() {
  ReportExtras extras;
  switch (SubjectOf(plan_.command)) {
    case Subject::kFloodRun:
      extras.dynamic = Routed();
      extras.map = map_ ? &*map_ : nullptr;
      if (plan_.hydrograph_sections) {
        // Checked with the plan; a dam of a batch may have fewer sections,
        // which its document says.
        ParseHydrographSections(*plan_.hydrograph_sections, kMaxSections,
                                &extras.hydrograph_sections);
      }
      break;
    case Subject::kBreachCheck:
      extras.breach = &study_.breach;
      break;
    case Subject::kEnsemble:
      extras.ensemble = &*study_.ensemble;
      extras.map = map_ ? &*map_ : nullptr;
      break;
  }
  return WriteHtmlOutput(study_.classic, study_.data_set_path, Warnings(), plan_.html, err_, extras,
                         plan_.units);
}

// The plot screens and, when the dynamic routing ended well, its charts.
bool Writer::WriteRunPlots(const std::string& dir) {
  std::error_code ignored;
  if (std::filesystem::exists(dir, ignored) && !std::filesystem::is_directory(dir, ignored)) {
    err_ << prefix_ << dir << ": not a folder; --plots names the folder for the plot screens\n";
    return false;
  }
  // A folder that cannot be made is said once, with its cause, not once for
  // each screen.
  if (const std::string fault = MakeFolderFault(dir); !fault.empty()) {
    err_ << prefix_ << fault << "\n";
    return false;
  }
  PlotFolderCleanup cleanup(dir);
  std::string error;
  if (!WritePlotScreens(study_.classic.plots, dir, AdapterProfile::kEgaColour, &error)) {
    err_ << prefix_ << dir << ": " << error << "\n";
    return false;
  }
  if (study_.dynamic && study_.dynamic->ok) {
    std::vector<std::string> written;
    if (!WriteDynamicCharts(study_.classic, *study_.dynamic, dir, written, error,
                            ChartUnitsOf(plan_.units))) {
      err_ << prefix_ << error << "\n";
      return false;
    }
  }
  // Only when every file was written: a failed run keeps the old files. A
  // dam's folder is cleaned as a single run's is, without a word.
  std::ostringstream removed;
  cleanup.RemoveLeftovers(plan_.command == StudyCommand::kBatchDam ? removed : err_);
  return true;
}

bool Writer::WriteEnsembleChartsTo(const std::string& dir) {
  std::vector<std::string> charts;
  std::string error;
  if (WriteEnsembleCharts(*study_.ensemble, dir, charts, error, ChartUnitsOf(plan_.units))) {
    return true;
  }
  err_ << prefix_ << error << "\n";
  return false;
}

bool Writer::EveryMemberRefused() {
  if (!study_.ensemble || study_.ensemble->members_computed != 0) return false;
  err_ << prefix_ << "every member was refused:";
  for (const RefusedMembers& r : study_.ensemble->refused)
    err_ << " " << r.reason << " " << r.members;
  err_ << "\n";
  return true;
}

// The files of a batch dam's ensemble beside its others.
bool Writer::WriteBatchEnsemble() {
  if (!study_.ensemble) return true;
  if (EveryMemberRefused()) return false;
  const Subject e = Subject::kEnsemble;
  if (!plan_.ensemble_report.empty() &&
      !Emit(plan_.ensemble_report, ReportText(e), "ensemble table")) {
    return false;
  }
  if (!plan_.ensemble_json.empty() &&
      !Emit(plan_.ensemble_json, JsonText(e), "ensemble JSON results")) {
    return false;
  }
  if (!plan_.ensemble_csv.empty() &&
      !Emit(plan_.ensemble_csv, CsvText(e), "ensemble CSV sections")) {
    return false;
  }
  return plan_.ensemble_plots_dir.empty() || WriteEnsembleChartsTo(plan_.ensemble_plots_dir);
}

bool Writer::WriteMaps() {
  map_ = WriteStudyMaps(study_, plan_, err_);
  return map_.has_value();
}

// A data set that was not run: why, and for the run command the report of
// the refusal, as its report file holds it.
int Writer::NotRun() {
  const std::string& path = study_.data_set_path;
  if (!FileOpened(study_.load_failure)) err_ << "flumex: " << DataSetOpenFault(path) << "\n";
  err_ << study_.console_text;
  if (plan_.command == StudyCommand::kRun && !study_.request.dynamic && !study_.report.empty() &&
      !plan_.report.empty() && plan_.report != kStandardOutput) {
    Emit(plan_.report, study_.report, "report");
  }
  err_ << "flumex: " << EscapeUnprintable(path) << ": the data set was not run\n";
  return kExitFailure;
}

int Writer::Write() {
  if (!study_.computed()) return NotRun();
  const Subject subject = SubjectOf(plan_.command);
  if (plan_.command != StudyCommand::kEnsemble && plan_.command != StudyCommand::kBatchDam) {
    // What reached the console while the data set was read and run.
    err_ << study_.console_text;
  }
  if (subject == Subject::kEnsemble && EveryMemberRefused()) return kExitFailure;

  const char* text_name = subject == Subject::kBreachCheck ? "cross-check"
                          : subject == Subject::kEnsemble  ? "table"
                                                           : "report";
  if (ReportToStandardOutput(plan_)) {
    if (!Emit(std::string(kStandardOutput), ReportText(subject), text_name)) return kExitFailure;
  } else if (!plan_.report.empty() && plan_.report != kStandardOutput &&
             !Emit(plan_.report, ReportText(subject), text_name)) {
    return kExitFailure;
  }
  // Said once: a batch says it for all its dams.
  if (plan_.command == StudyCommand::kRun && ClassicReportInUsUnits(plan_)) {
    err_ << prefix_ << ClassicReportUnitsNotice().sentence << "\n";
  }
  if (!plan_.map_dir.empty() && !WriteMaps()) return kExitFailure;
  if (!plan_.json.empty() && !Emit(plan_.json, JsonText(subject), "JSON results")) {
    return kExitFailure;
  }
  if (!plan_.csv.empty() && !Emit(plan_.csv, CsvText(subject), "CSV sections")) {
    return kExitFailure;
  }
  if (!plan_.hydrographs.empty() && study_.dynamic && study_.dynamic->ok &&
      !Emit(plan_.hydrographs, HydrographsCsv(*study_.dynamic, plan_.units), "hydrographs CSV")) {
    return kExitFailure;
  }
  if (!plan_.html.empty() && !WriteDocument()) return kExitFailure;
  int status = kExitSuccess;
  if (!plan_.plots_dir.empty()) {
    const bool drawn = subject == Subject::kEnsemble ? WriteEnsembleChartsTo(plan_.plots_dir)
                                                     : WriteRunPlots(plan_.plots_dir);
    if (!drawn) status = kExitPlotsNotWritten;
  }
  if (plan_.command == StudyCommand::kBatchDam && status == kExitSuccess && !WriteBatchEnsemble()) {
    return kExitFailure;
  }
  if (study_.dynamic && !study_.dynamic->ok) {
    err_ << prefix_ << study_.data_set_path << ": " << study_.dynamic->failure
         << "; the classic results stand alone\n";
    return kExitDynamicFailed;
  }
  // An answer the physical checks cannot trust is written, with its
  // findings, but never passes as one that can be.
  if (study_.dynamic && dynamic::AnyUntrusted(study_.dynamic->warnings)) {
    for (const Warning& w : study_.dynamic->warnings) {
      if (w.level != WarningLevel::kUntrusted) continue;
      err_ << prefix_ << study_.data_set_path
           << ": the dynamic answer cannot be trusted: " << w.sentence << "\n";
    }
    return kExitDynamicFailed;
  }
  return status;
}

}  // namespace

std::optional<maps::MapResult> WriteStudyMaps(const Study& study, const OutputPlan& plan,
                                              std::ostream& err) {
  const std::string prefix = MessagePrefix(plan.command);
  maps::MapRequest request = MapRequestOf(plan);
  if (request.geometry_path.empty()) {
    request.geometry_path = terrain::GeometryPathFor(study.data_set_path);
  }
  const dynamic::DynamicResult* routed = study.dynamic ? &*study.dynamic : nullptr;
  const EnsembleResult* ensemble = study.ensemble ? &*study.ensemble : nullptr;
  std::string error;
  auto map =
      WriteFloodMaps(request, maps::StudyAnswersToMap(study.classic, routed, ensemble), error);
  if (!map) {
    err << prefix << error << "\n";
    return std::nullopt;
  }
  for (const Warning& w : map->warnings) err << prefix << w.sentence << "\n";
  return map;
}

int WriteStudy(const Study& study, const OutputPlan& plan, std::ostream& out, std::ostream& err,
               std::optional<maps::MapResult>* written_map) {
  Writer writer(study, plan, out, err);
  const int status = writer.Write();
  if (written_map != nullptr) *written_map = std::move(writer.map());
  return status;
}

std::string StudyReportText(const Study& study, const OutputPlan& plan) {
  std::ostringstream unused;
  return Writer(study, plan, unused, unused).ReportText(SubjectOf(plan.command));
}

std::string StudyJsonText(const Study& study, const OutputPlan& plan) {
  std::ostringstream unused;
  return Writer(study, plan, unused, unused).JsonText(SubjectOf(plan.command));
}

std::string StudyCsvText(const Study& study, const OutputPlan& plan) {
  std::ostringstream unused;
  return Writer(study, plan, unused, unused).CsvText(SubjectOf(plan.command));
}

}  // namespace flumex
