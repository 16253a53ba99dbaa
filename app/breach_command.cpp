// The breach cross-check from the command line.
#include "app/breach_command.h"

#include <ostream>
#include <sstream>
#include <string>

#include "app/command_help.h"
#include "app/html_output.h"
#include "app/output_paths.h"
#include "breach/cross_check_text.h"
#include "core/files.h"
#include "core/safe_write.h"
#include "export/breach_results.h"
#include "flumex_version.h"
#include "run/data_set_run.h"

namespace flumex {
namespace {

// The messages of a run of the data set to err, as the command-line run
// writes them (its report is not kept); false, with the reason, when the data
// set was not run.
bool RanDataSet(const DataSetRun& run, const std::string& dataset, std::ostream& err) {
  if (!run.opened) {
    err << "flumex: " << DataSetOpenFault(dataset) << "\n";
    return false;
  }
  if (!run.messages.empty()) err << run.messages;
  if (!run.completed) {
    err << "flumex: " << dataset << ": the data set was not run\n";
    return false;
  }
  return true;
}

// Writes text to the file, or to out for "-"; false with a message to err.
bool WriteOutput(const std::string& path, const std::string& text, std::ostream& out,
                 std::ostream& err) {
  if (path == "-") {
    out << text;
    out.flush();
    if (out) return true;
    err << "flumex: cannot write to standard output\n";
    return false;
  }
  std::string error;
  if (WriteWholeFile(path, text, &error)) return true;
  err << "flumex: " << error << "\n";
  return false;
}

}  // namespace

int RunBreachCommand(const BreachCommandOptions& options, std::ostream& out, std::ostream& err) {
  const std::string fault = BreachOptionsFault(options.check);
  if (!fault.empty()) {
    err << "flumex: breach: " << fault << "\n";
    return kExitUsage;
  }
  if ((options.report == "-") + (options.json == "-") > 1) {
    err << "flumex: only one of --report and --json can write to standard output\n";
    return kExitUsage;
  }
  for (const std::string& output_fault :
       {HtmlOnStandardOutputFault(options.html), SharedOutputFault({{"--report", &options.report},
                                                                    {"--json", &options.json},
                                                                    {"--html", &options.html}})}) {
    if (output_fault.empty()) continue;
    err << "flumex: " << output_fault << "\n";
    return kExitUsage;
  }
  for (const std::string* path : {&options.report, &options.json, &options.html}) {
    if (!path->empty() && *path != "-" && IsSameFile(*path, options.dataset)) {
      err << "flumex: " << *path << ": this is the data set being read; it is not written over\n";
      return kExitFailure;
    }
  }
  const DataSetRun ran = RunDataSetFile(options.dataset, /*plots=*/false);
  if (!RanDataSet(ran, options.dataset, err)) return kExitFailure;
  const FloodResult& result = ran.run->result;
  const BreachCheck check = CheckBreach(result, options.check);

  // Without --report the text goes to standard output, unless the JSON does.
  const bool text_wanted = !options.report.empty() || options.json != "-";
  if (text_wanted) {
    std::ostringstream text;
    WriteCrossCheck(check, result, options.dataset, text);
    if (!WriteOutput(options.report.empty() ? "-" : options.report, text.str(), out, err)) {
      return kExitFailure;
    }
  }
  if (!options.json.empty()) {
    const ExportInfo info{kFlumexVersion, options.dataset, ExportUnits::kUs, ran.warnings};
    const std::string json = JsonText(BreachResultsJson(result, check, info));
    if (!WriteOutput(options.json, json, out, err)) return kExitFailure;
  }
  if (!options.html.empty()) {
    ReportExtras extras;
    extras.breach = &check;
    if (!WriteHtmlOutput(result, options.dataset, ran.warnings, options.html, err, extras)) {
      return kExitFailure;
    }
  }
  return kExitSuccess;
}

}  // namespace flumex
