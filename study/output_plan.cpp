// The outputs each command offers and the rules every plan follows.
#include "study/output_plan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "core/printable.h"
#include "core/safe_write.h"
#include "core/units.h"
#include "dataset/dam_data_set.h"
#include "study/output_paths.h"

namespace flumex {
namespace {

// Holds the outputs of each command as tables and applies the same rules to them all. A row ties
// an option to the OutputPlan field that keeps its name, so CheckOutputPlan can walk a command's
// table without knowing the options one by one. The checks return the first fault found and write
// nothing themselves. Other functions here turn a checked plan into a map request and decide where
// the report goes.
constexpr std::string_view kStandardOutput = "-";

// The order of the rows shows in messages too: it sets how the options are listed when two want
// standard output, and which of two clashing outputs is named first.
constexpr OutputOption kRunOutputs[] = {
    {"--report", "FILE",
     "Write the report to FILE, - for standard output (default: standard output, unless the "
     "JSON or CSV goes there)",
     &OutputPlan::report},
    {"--plots", "DIR", "Write the four plot screens as PNG into DIR", &OutputPlan::plots_dir},
    {"--json", "FILE", "Write the results as JSON to FILE, - for standard output",
     &OutputPlan::json},
    {"--csv", "FILE", "Write one CSV row per cross section to FILE, - for standard output",
     &OutputPlan::csv},
    {"--html", "FILE", "Write the flood report as a self-contained HTML document to FILE",
     &OutputPlan::html},
    {"--hydrographs", "FILE",
     "With --dynamic, write its hydrographs (time, then flow and stage of every section) as CSV "
     "to FILE, - for standard output",
     &OutputPlan::hydrographs},
    {"--map", "DIR",
     "Write the flood maps on the terrain (grids, GeoPackage, GeoJSON, KML) into DIR",
     &OutputPlan::map_dir},
};

constexpr OutputOption kBreachOutputs[] = {
    {"--report", "FILE", "Write the cross-check to FILE (- or default: standard output)",
     &OutputPlan::report},
    {"--json", "FILE",
     "Write the results with the cross-check as JSON to FILE (- : standard output)",
     &OutputPlan::json},
    {"--csv", "FILE",
     "Write one CSV row per peak relation (peak, band, position of QDM) to FILE (- : standard "
     "output)",
     &OutputPlan::csv},
    {"--html", "FILE", "Write the flood report with the cross-check as an HTML document to FILE",
     &OutputPlan::html},
};

constexpr OutputOption kEnsembleOutputs[] = {
    {"--report", "FILE", "Write the table to FILE (default: standard output)", &OutputPlan::report},
    {"--json", "FILE", "Write the results as JSON to FILE (- standard output)", &OutputPlan::json},
    {"--csv", "FILE", "Write the sections as CSV to FILE (- standard output)", &OutputPlan::csv},
    {"--plots", "DIR", "Write the elevation and peak flow charts as PNG into DIR",
     &OutputPlan::plots_dir},
    {"--html", "FILE",
     "Write the flood report with the ensemble's bands as an HTML document to FILE",
     &OutputPlan::html},
    {"--map", "DIR",
     "Write the flood maps on the terrain, the probability of inundation among them, into DIR",
     &OutputPlan::map_dir},
};

// Outputs that may go to standard output: the text and the data.
bool MayGoToStandardOutput(const OutputOption& o) {
  // Compares the field a row points to, not its option text, so a row for one of these fields is
  // covered in whichever table it stands.
  return o.path == &OutputPlan::report || o.path == &OutputPlan::json ||
         o.path == &OutputPlan::csv || o.path == &OutputPlan::hydrographs;
}

// "--report, --json and --csv": the options in a sentence.
std::string Listed(const std::vector<std::string>& options) {
  std::string text;
  for (std::size_t k = 0; k < options.size(); ++k) {
    // With three options the second is preceded by a comma and the last by "and"; with two there
    // is just the "and".
    if (k > 0) text += k + 1 == options.size() ? " and " : ", ";
    text += options[k];
  }
  return text;
}

}  // namespace

// The spans point at the constant tables above, so they stay valid for the life of the program.
std::span<const OutputOption> CommandOutputs(StudyCommand command) {
  switch (command) {
    case StudyCommand::kRun:
      return kRunOutputs;
    case StudyCommand::kBreach:
      return kBreachOutputs;
    case StudyCommand::kEnsemble:
      return kEnsembleOutputs;
    case StudyCommand::kBatchDam:
      break;
  }
  return {};
}

std::string MessagePrefix(StudyCommand command) {
  switch (command) {
    case StudyCommand::kEnsemble:
      return "flumex: ensemble: ";
    case StudyCommand::kBatchDam:
      return "";  // a row of the summary says which data set
    default:
      return "flumex: ";
  }
}

std::string EmptyNameFault(std::span<const GivenPath> given) {
  for (const GivenPath& g : given) {
    if (g.name.empty()) return g.option + " needs a file or folder name, not an empty word";
  }
  return {};
}

// The order of the checks decides which message a plan with several faults gets. Empty names come
// first because an empty field otherwise reads as an output not asked for.
PlanFault CheckOutputPlan(const OutputPlan& plan) {
  if (std::string fault = EmptyNameFault(plan.given_paths); !fault.empty()) {
    return {kExitUsage, fault};
  }
  const std::span<const OutputOption> outputs = CommandOutputs(plan.command);
  std::vector<std::string> to_stdout_options;
  int to_stdout = 0;
  // Looks at the outputs this command offers and no others: a "-" in a field outside its table is
  // not counted, and the message lists just the command's own options.
  for (const OutputOption& o : outputs) {
    if (!MayGoToStandardOutput(o)) continue;
    to_stdout_options.push_back(o.option);
    to_stdout += plan.*o.path == kStandardOutput ? 1 : 0;
  }
  if (to_stdout > 1) {
    return {kExitUsage,
            "only one of " + Listed(to_stdout_options) + " can write to standard output"};
  }
  if (std::string fault = HtmlOnStandardOutputFault(plan.html); !fault.empty()) {
    return {kExitUsage, fault};
  }
  if (plan.hydrograph_sections) {
    if (plan.html.empty()) {
      return {kExitUsage,
              "--hydrograph-sections chooses the hydrographs of the document; it needs --html"};
    }
    // The data set is not read here, so the numbers are held to the most sections a data set can
    // have. A number within that limit may still be too high for the data set at hand.
    if (PlanFault fault = ParseHydrographSections(*plan.hydrograph_sections, kMaxSections);
        !fault.ok()) {
      return fault;
    }
  }
  if (plan.map_dir == kStandardOutput) {
    return {kExitUsage, "--map writes its files into a folder; give a folder name, not -"};
  }
  std::vector<NamedOutput> named;
  // Keeps pointers into the plan, not copies, which is fine because the list is used up before
  // this function returns.
  for (const OutputOption& o : outputs) named.push_back({o.option, &(plan.*o.path)});
  if (std::string fault = SharedOutputFault(named); !fault.empty()) return {kExitUsage, fault};
  const std::pair<const char*, const std::string*> inputs[] = {
      {"the data set", &plan.data_set}, {"the members file", &plan.members_file}};
  for (const OutputOption& o : outputs) {
    const std::string& path = plan.*o.path;
    if (path.empty() || path == kStandardOutput) continue;
    for (const auto& [what, input] : inputs) {
      // An input left out, such as the members file of a plain run, has an empty name and is
      // skipped. A clash is a failure, not a usage error.
      if (input->empty() || !IsSameFile(path, *input)) continue;
      return {kExitFailure, path + ": is " + what + " being read; choose another output"};
    }
  }
  return {};
}

// Starts from the plan's map request and overwrites its folder, units, durability and arrival
// depth, so values set there for these four are lost.
maps::MapRequest MapRequestOf(const OutputPlan& plan) {
  maps::MapRequest request = plan.map;
  request.folder = plan.map_dir;
  request.si = plan.units == ExportUnits::kSi;
  request.durability = plan.durability;
  const double given = plan.map_arrival_depth;
  // NaN means no depth was given. The request is in feet: the metric default of 0.3 m becomes
  // about 0.98 ft, and a given 0.6 m about 1.97 ft.
  if (std::isnan(given)) {
    request.arrival_depth_ft = request.si ? 0.3 / kMetresPerFoot : 1.0;
  } else {
    request.arrival_depth_ft = request.si ? given / kMetresPerFoot : given;
  }
  return request;
}

PlanFault ParseHydrographSections(std::string_view list, int section_count,
                                  std::vector<int>* sections, bool data_set_sections) {
  std::vector<int> numbers;
  std::size_t begin = 0;
  while (true) {
    // Without a further comma the word runs to the end of the list. An empty list, or one ending
    // in a comma, thus gives an empty last word, which is refused below.
    const std::size_t comma = std::min(list.find(',', begin), list.size());
    std::string_view word = list.substr(begin, comma - begin);
    while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    int number = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
    // The number must use up the whole word: "5x" stops early and is refused, as are a number too
    // large for an int and one outside 1 to section_count.
    if (word.empty() || error != std::errc() || end != word.data() + word.size() || number < 1 ||
        number > section_count) {
      const std::string range = "1 to " + std::to_string(section_count);
      const std::string expected =
          data_set_sections
              ? "a section of this data set, whose sections are numbered " + range
              : "a section number from " + range + " (numbers separated by commas: 1,5,12)";
      return {kExitUsage,
              "--hydrograph-sections: '" + EscapeUnprintable(word) + "' is not " + expected};
    }
    // Repeats are dropped and the order kept: "5,1,5" gives 5, 1.
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
      numbers.push_back(number);
    }
    if (comma == list.size()) break;
    begin = comma + 1;
  }
  // Reached only when the whole list is good, so on a fault the caller's vector is left as it was.
  // A null pointer asks for the check alone.
  if (sections != nullptr) *sections = std::move(numbers);
  return {};
}

bool ClassicReportInUsUnits(const OutputPlan& plan) {
  if (plan.units != ExportUnits::kSi) return false;
  // A batch dam needs its own test because ReportToStandardOutput is false for it. For a run, an
  // empty report name counts when the report goes to standard output by default.
  if (plan.command == StudyCommand::kBatchDam) return !plan.report.empty();
  return plan.command == StudyCommand::kRun &&
         (ReportToStandardOutput(plan) || !plan.report.empty());
}

Warning ClassicReportUnitsNotice() {
  return MakeWarning("classic_report_in_us_units", {});
}

bool ReportToStandardOutput(const OutputPlan& plan) {
  if (plan.command == StudyCommand::kBatchDam) return false;
  // An empty name sends the report to standard output unless JSON, CSV or hydrographs are going
  // there; plots, maps and the document do not displace it.
  return plan.report == kStandardOutput ||
         (plan.report.empty() && plan.json != kStandardOutput && plan.csv != kStandardOutput &&
          plan.hydrographs != kStandardOutput);
}

}  // namespace flumex
