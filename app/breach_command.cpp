// The breach cross-check from the command line.
#include "app/breach_command.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_help.h"
#include "app/html_output.h"
#include "app/output_paths.h"
#include "breach/cross_check_text.h"
#include "catalog/catalog_record.h"
#include "core/program.h"
#include "core/safe_write.h"
#include "export/breach_results.h"
#include "flumex_version.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex {
namespace {

// Nothing is drawn: the cross-check needs the results only.
class NoPlots : public PlotHandler {
 public:
  void Show(const RunResults&) override {}
};

// A run's results with the warnings of its input checks.
struct DataSetRun {
  FloodResult result;
  std::vector<std::string> warnings;
};

// Reads, checks and runs the data set as the command-line run does, with the
// same messages to err; the run's report is not kept. None when the data set
// was not run.
std::optional<DataSetRun> RunDataSet(const std::string& dataset, std::ostream& err) {
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_batch(true);
  Session session(console);
  if (!session.files.ch5.Open(dataset) || std::filesystem::is_directory(dataset)) {
    err << "flumex: " << DataSetOpenFault(dataset) << "\n";
    return std::nullopt;
  }
  TextRecordSink report_text;
  session.report.SendFileRecordsTo(report_text);

  CatalogRecord record;
  NoPlots plots;
  auto run = std::make_unique<FloodRunState>();
  FileDataSetSource source;
  bool completed = false;
  try {
    FloodRun(*run, source, record, session, plots);
    completed = true;
  } catch (const ProgramExit&) {
    completed = false;
  }
  CloseAllFiles(session);
  console.FinishLine();
  const std::string messages = screen.str();
  if (!messages.empty()) err << messages;
  if (!completed) {
    err << "flumex: " << dataset << ": the data set was not run\n";
    return std::nullopt;
  }
  return DataSetRun{std::move(run->result), source.warnings()};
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
  const std::optional<DataSetRun> run = RunDataSet(options.dataset, err);
  if (!run) return kExitFailure;
  const BreachCheck check = CheckBreach(run->result, options.check);

  // Without --report the text goes to standard output, unless the JSON does.
  const bool text_wanted = !options.report.empty() || options.json != "-";
  if (text_wanted) {
    std::ostringstream text;
    WriteCrossCheck(check, run->result, options.dataset, text);
    if (!WriteOutput(options.report.empty() ? "-" : options.report, text.str(), out, err)) {
      return kExitFailure;
    }
  }
  if (!options.json.empty()) {
    const ExportInfo info{kFlumexVersion, options.dataset, ExportUnits::kUs, run->warnings};
    const std::string json = JsonText(BreachResultsJson(run->result, check, info));
    if (!WriteOutput(options.json, json, out, err)) return kExitFailure;
  }
  if (!options.html.empty()) {
    ReportExtras extras;
    extras.breach = &check;
    if (!WriteHtmlOutput(run->result, options.dataset, run->warnings, options.html, err, extras)) {
      return kExitFailure;
    }
  }
  return kExitSuccess;
}

}  // namespace flumex
