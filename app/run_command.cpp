// The run command: the data set is read from its file with the report going
// to a file; nobody answers questions, so a data set that ends early is
// refused.
#include "app/run_command.h"

#include <cerrno>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "app/command_help.h"
#include "app/dynamic_charts.h"
#include "app/dynamic_report.h"
#include "app/html_output.h"
#include "app/output_paths.h"
#include "app/plot_folder.h"
#include "app/run_outputs.h"
#include "catalog/catalog_record.h"
#include "core/program.h"
#include "core/record_format.h"
#include "core/safe_write.h"
#include "dynamic/physical_checks.h"
#include "export/results_json.h"
#include "flumex_version.h"
#include "plots/plot_viewer.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex {
namespace {

// Keeps the results for the plot screens until the run is over.
class KeepResults : public PlotHandler {
 public:
  void Show(const RunResults& results) override {
    results_ = results;
    shown_ = true;
  }
  bool shown() const { return shown_; }
  const RunResults& results() const { return results_; }

 private:
  RunResults results_;
  bool shown_ = false;
};

// Writes the plot screens into the folder; false, with the reason, when
// they cannot be drawn or written.
bool WriteScreens(const RunResults& results, const std::string& dir, std::ostream& err) {
  std::error_code ignored;
  if (std::filesystem::exists(dir, ignored) && !std::filesystem::is_directory(dir, ignored)) {
    err << "flumex: " << dir << ": not a folder; --plots names the folder for the plot screens\n";
    return false;
  }
  std::filesystem::create_directories(dir, ignored);
  std::string error;
  if (WritePlotScreens(results, dir, AdapterProfile::kEgaColour, &error)) return true;
  err << "flumex: " << dir << ": " << error << "\n";
  return false;
}

// An output path that names the data set being read (also through a link or
// another spelling) would overwrite it: refused before anything is written.
bool NamesTheDataSet(const RunCommandOptions& options, std::ostream& err) {
  for (const std::string* output :
       {&options.report, &options.plots_dir, &options.json, &options.csv, &options.html}) {
    if (output->empty() || *output == "-" || !IsSameFile(*output, options.dataset)) continue;
    err << "flumex: " << *output << ": is the data set being read; choose another output\n";
    return true;
  }
  return false;
}

// The cause of a failed write to a stream, when the system gave one.
std::string StreamCause(int error_number) {
  return error_number != 0 ? ": " + SafeFileWriter::Cause(error_number) : "";
}

bool WriteToStandardOutput(std::ostream& out, std::string_view text, const char* what,
                           std::ostream& err) {
  errno = 0;
  out << text;
  out.flush();
  if (out) return true;
  err << "flumex: cannot write the " << what << " to standard output" << StreamCause(errno) << "\n";
  return false;
}

// A JSON or CSV file is put in place whole, or not at all.
bool WriteData(const std::string& path, std::string_view text, const char* what, std::ostream& out,
               std::ostream& err) {
  if (path == "-") return WriteToStandardOutput(out, text, what, err);
  std::string error;
  if (WriteWholeFile(path, text, &error)) return true;
  err << "flumex: cannot write the " << what << ": " << error << "\n";
  return false;
}

}  // namespace

int RunCommand(const RunCommandOptions& options, std::ostream& out, std::ostream& err) {
  const int to_stdout_count =
      (options.report == "-") + (options.json == "-") + (options.csv == "-");
  if (to_stdout_count > 1) {
    err << "flumex: only one of --report, --json and --csv can write to standard output\n";
    return kExitUsage;
  }
  for (const std::string& fault :
       {HtmlOnStandardOutputFault(options.html), SharedOutputFault({{"--report", &options.report},
                                                                    {"--plots", &options.plots_dir},
                                                                    {"--json", &options.json},
                                                                    {"--csv", &options.csv},
                                                                    {"--html", &options.html}})}) {
    if (fault.empty()) continue;
    err << "flumex: " << fault << "\n";
    return kExitUsage;
  }
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_quiet(true);
  Session session(console);

  // "-": the cards read from standard input, held in memory.
  TextLineSource from_standard_input(options.dataset_text);
  if (options.dataset == "-") {
    session.files.ReadDataSetFrom(from_standard_input);
  } else {
    if (NamesTheDataSet(options, err)) return kExitFailure;
    if (!session.files.ch5.Open(options.dataset) ||
        std::filesystem::is_directory(options.dataset)) {
      err << "flumex: " << DataSetOpenFault(options.dataset) << "\n";
      return kExitFailure;
    }
  }
  // A report for standard output is kept in memory and written out once the
  // run is complete, so a refused data set leaves nothing there. Without
  // --report, a JSON or CSV on standard output takes the place of the report.
  const bool data_to_stdout = options.json == "-" || options.csv == "-";
  const bool report_to_stdout =
      options.report == "-" || (options.report.empty() && !data_to_stdout);
  const bool report_to_file = !options.report.empty() && options.report != "-";
  TextRecordSink report_text;
  // The run closes its report file when its own report is done; with the
  // dynamic routing's part to follow, the report is kept in memory and put in
  // place whole afterwards.
  const bool report_in_memory = !report_to_file || options.dynamic;
  if (report_in_memory) {
    session.report.SendFileRecordsTo(report_text);
  } else if (!session.files.ch6.Open(options.report)) {
    err << "flumex: cannot write the report: " << session.files.ch6.error() << "\n";
    return kExitFailure;
  }

  CatalogRecord record;
  KeepResults plots;
  auto run = std::make_unique<FloodRunState>();
  FileDataSetSource source(!options.plots_dir.empty());
  bool completed = false;
  try {
    FloodRun(*run, source, record, session, plots);
    completed = true;
  } catch (const ProgramExit&) {
    completed = false;
  }
  // The dynamic routing of the same checked data set, its part of the report
  // after the classic one.
  std::optional<dynamic::DynamicResult> routed;
  if (completed && options.dynamic) {
    routed = ComputeDynamicAnswer(run->result, options.inflow);
    WriteDynamicReport(session.report.file(), run->result, *routed);
  }
  const bool closed = CloseAllFiles(session);
  console.FinishLine();

  // What reached the console (messages on the data set, the reason of a
  // refusal, the stop line) is for the operator.
  std::string messages = screen.str();
  if (!messages.empty()) err << messages;
  if (!session.files.ch6.error().empty() || !closed) {
    err << "flumex: " << session.files.ch6.error() << "\n";
    return kExitFailure;
  }
  if (!completed) {
    err << "flumex: " << options.dataset << ": the data set was not run\n";
    return kExitFailure;
  }
  if (report_to_stdout && !WriteToStandardOutput(out, report_text.text(), "report", err))
    return kExitFailure;
  if (report_to_file && report_in_memory &&
      !WriteData(options.report, report_text.text(), "report", out, err)) {
    return kExitFailure;
  }

  ExportInfo info{kFlumexVersion, options.dataset, options.units, source.warnings()};
  // The data carry the breach cross-check with its default choices.
  const BreachCheck check = CheckBreach(run->result, BreachCheckOptions{});
  const dynamic::DynamicResult* answer = routed ? &*routed : nullptr;
  if (!options.json.empty() &&
      !WriteData(options.json, RunJsonText(run->result, check, info, answer), "JSON results", out,
                 err)) {
    return kExitFailure;
  }
  if (!options.csv.empty() &&
      !WriteData(options.csv, RunCsvText(run->result, check, options.units, answer), "CSV sections",
                 out, err)) {
    return kExitFailure;
  }
  if (!options.html.empty()) {
    ReportExtras extras;
    if (routed) extras.dynamic = &*routed;
    if (!WriteHtmlOutput(run->result, options.dataset, source.warnings(), options.html, err,
                         extras)) {
      return kExitFailure;
    }
  }
  int status = kExitSuccess;
  if (!options.plots_dir.empty()) {
    PlotFolderCleanup cleanup(options.plots_dir);
    if (!plots.shown() || !WriteScreens(plots.results(), options.plots_dir, err)) {
      status = kExitPlotsNotWritten;
    } else if (routed && routed->ok) {
      std::vector<std::string> written;
      std::string error;
      if (!WriteDynamicCharts(run->result, *routed, options.plots_dir, written, error)) {
        err << "flumex: " << error << "\n";
        status = kExitPlotsNotWritten;
      }
    }
    // Only when every file was written: a failed run keeps the old files.
    if (status == kExitSuccess) cleanup.RemoveLeftovers(err);
  }
  if (routed && !routed->ok) {
    err << "flumex: " << options.dataset << ": " << routed->failure
        << "; the classic results stand alone\n";
    return kExitDynamicFailed;
  }
  if (routed && dynamic::AnyUntrusted(routed->warnings)) {
    for (const Warning& w : routed->warnings) {
      if (w.level == WarningLevel::kUntrusted) {
        err << "flumex: " << options.dataset
            << ": the dynamic answer cannot be trusted: " << w.sentence << "\n";
      }
    }
    return kExitDynamicFailed;
  }
  return status;
}

}  // namespace flumex
