// The outputs of one command as a plan, checked once before anything is
// read: every rule about outputs lives in CheckOutputPlan, the same for
// every command. A new output kind is a row of a command's outputs
// (CommandOutputs), its writer in WriteStudy, and its test.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/exit_status.h"
#include "core/safe_write.h"
#include "core/warning.h"
#include "export/export_units.h"
#include "maps/map_answers.h"

namespace flumex {

// The commands whose outputs are planned; a dam of a batch has the outputs
// of "flumex run" (and its ensemble's) under the batch's folder.
enum class StudyCommand : std::int8_t { kRun, kBreach, kEnsemble, kBatchDam };

// A file or folder option as the command line gave it: "--json" and the
// name after it (each name of a list).
struct GivenPath {
  std::string option;
  std::string name;
};

// The rule every file or folder option follows, planned or not: a name given
// is never empty (an unset variable of a script, say), which would otherwise
// be taken for an output not asked for or an input left out. The message of
// the first given empty, or empty when none is.
std::string EmptyNameFault(std::span<const GivenPath> given);

// Where an output is written: a file, or "-" for standard output; an empty
// name is an output not asked for.
struct OutputPlan {
  StudyCommand command = StudyCommand::kRun;
  std::string report;       // the command's text: the report, the cross-check, the table
  std::string json;         // its results as JSON
  std::string csv;          // its rows as CSV
  std::string html;         // the flood report document
  std::string plots_dir;    // a folder for its plot screens and charts
  std::string hydrographs;  // the dynamic routing's hydrographs as CSV (a run with --dynamic)
  std::string map_dir;      // a folder for the flood maps on the terrain
  // --hydrograph-sections as given ("1,5,12"): the sections whose stage and
  // flow hydrographs the document shows; none: the dam's and the point of
  // interest's.
  std::optional<std::string> hydrograph_sections;
  // What the maps are made from and of (its folder is map_dir; an empty
  // geometry is the data set's own geometry file).
  maps::MapRequest map;
  // --arrival-depth in the plan's units (ft, or m with si); NaN: 1 ft or 0.3 m.
  double map_arrival_depth = std::numeric_limits<double>::quiet_NaN();
  // A dam of a batch: the files of its ensemble.
  std::string ensemble_report, ensemble_json, ensemble_csv, ensemble_plots_dir;
  ExportUnits units = ExportUnits::kUs;  // of the JSON and CSV values
  // Whether a file written whole is flushed to disk on its own, or only
  // renamed into place for its caller to flush (a batch, dam by dam).
  Durability durability = Durability::kSynced;
  // The files being read, which no output may replace.
  std::string data_set;
  std::string members_file;
  // The file and folder options given on the command line, with their names.
  std::vector<GivenPath> given_paths;
};

// One output a command offers: its option, the kind of name it takes, its
// help, and where the plan keeps its name.
struct OutputOption {
  const char* option;     // "--report"
  const char* type_name;  // "FILE" or "DIR"
  const char* help;
  std::string OutputPlan::*path;
};

// The map request of a plan in its units: metres with si, the arrival depth
// converted to feet (1 ft or 0.3 m when not given), its files as durable as
// the plan's.
maps::MapRequest MapRequestOf(const OutputPlan& plan);

// The outputs of a command, in the order of its help. Empty for a dam of a
// batch, whose outputs the batch names.
std::span<const OutputOption> CommandOutputs(StudyCommand command);

// How the command's messages begin ("flumex: ", "flumex: ensemble: "; a
// dam's messages go into its row of the batch summary as they are).
std::string MessagePrefix(StudyCommand command);

struct PlanFault {
  int status = kExitSuccess;  // kExitUsage or kExitFailure
  std::string message;        // without the prefix and the line end
  bool ok() const { return status == kExitSuccess; }
};

// The first rule the plan breaks, in this order: a file or folder option
// given an empty name, more than one output on standard output, the
// document on standard output, hydrograph sections without the document or
// not numbers of sections, two outputs naming one file (usage errors); an
// output that would replace a file being read (a failure). ok() when the
// plan can be followed.
PlanFault CheckOutputPlan(const OutputPlan& plan);

// The section numbers of a --hydrograph-sections list ("1,5,12"), each once
// in the order given, into sections; a usage error naming the first word
// that is not a whole number from 1 to section_count (an empty list too):
// the most sections a data set holds, or, with data_set_sections, those of
// the data set being run.
PlanFault ParseHydrographSections(std::string_view list, int section_count,
                                  std::vector<int>* sections = nullptr,
                                  bool data_set_sections = false);

// Whether the command's text goes to standard output: asked for with "-",
// or by default when no other output goes there.
bool ReportToStandardOutput(const OutputPlan& plan);

// Whether the plan writes a classic report, which stays in US units, beside
// outputs in metric units (--units si): the run command's report on standard
// output or in a file, a batch dam's report.
bool ClassicReportInUsUnits(const OutputPlan& plan);

// The notice that says so, code "classic_report_in_us_units": said once on
// standard error and listed with the warnings of the JSON and the document.
Warning ClassicReportUnitsNotice();

}  // namespace flumex
