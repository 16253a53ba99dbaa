// The flood report document of a command-line run.
#include "app/html_output.h"

#include <filesystem>
#include <ostream>

#include "app/command_help.h"
#include "app/output_paths.h"
#include "core/safe_write.h"
#include "report/report_file.h"
#include "report/screen_images.h"
#include "run/data_set_run.h"

namespace flumex {

// Writes the flood report document of a computed run, and runs the ensemble command with that
// document as a further output. RunEnsembleSubcommand checks the output paths, then calls either
// the plain command or RunEnsembleWithHtml, which runs the ensemble, then the data set's classic
// run, and hands both results to WriteHtmlOutput. Missing charts or plot screens do not hold the
// document back; other failures end the sequence with their own status.
bool WriteHtmlOutput(const FloodResult& result, const std::string& dataset,
                     const std::vector<std::string>& warnings, const std::string& path,
                     std::ostream& err, const ReportExtras& extras) {
  HtmlReportInputs inputs;
  // Held by pointer, so the result must outlive the writing of the document below.
  inputs.flood = &result;
  inputs.data_set = std::filesystem::path(dataset).filename().string();
  inputs.run_time = RunTimeText(ReportTime());
  inputs.warnings = warnings;
  inputs.extras = extras;
  std::string screens_error;
  if (!DrawScreenImages(result.plots, inputs.screens, &screens_error)) {
    // Images drawn before the failure are dropped too, so the document has either the full set or
    // the reason for its absence.
    inputs.screens.clear();
    inputs.screens_missing = screens_error;
    err << "flumex: " << path << ": the plot screens are left out: " << screens_error << "\n";
  }
  std::string error;
  if (WriteHtmlReportFile(path, inputs, &error)) return true;
  err << "flumex: " << error << "\n";
  return false;
}

int RunEnsembleWithHtml(const EnsembleOptions& options, const std::string& html_path,
                        std::ostream& out, std::ostream& err, bool err_is_terminal) {
  // Tested before the ensemble runs, since the document is written last and would replace an
  // input. An empty members_file means drawn members and is not compared.
  if (IsSameFile(html_path, options.dataset) ||
      (!options.members_file.empty() && IsSameFile(html_path, options.members_file))) {
    err << "flumex: ensemble: " << html_path << ": an output may not replace a file being read\n";
    return kExitFailure;
  }
  EnsembleResult ensemble;
  const int status = RunEnsembleCommand(options, out, err, err_is_terminal, &ensemble);
  // Charts that could not be written still leave a usable ensemble, so the document is made and
  // the final return passes that status on.
  if (status != kExitSuccess && status != kExitPlotsNotWritten) return status;
  // The classic run of the data set the members were drawn around.
  const DataSetRun run = RunDataSetFile(options.dataset, /*plots=*/true);
  if (!run.completed) {
    err << "flumex: " << options.dataset << ": the data set was not run\n";
    return kExitFailure;
  }
  ReportExtras extras;
  // Points to the local result above, which lives until the document has been written.
  extras.ensemble = &ensemble;
  if (!WriteHtmlOutput(run.run->result, options.dataset, run.warnings, html_path, err, extras)) {
    return kExitFailure;
  }
  return status;
}

int RunEnsembleSubcommand(const EnsembleOptions& options, const std::string& html_path,
                          std::ostream& out, std::ostream& err, bool err_is_terminal) {
  // Both checks run before the loop starts; the first fault that is not empty is reported, the one
  // about standard output ahead of the one about shared files.
  for (const std::string& fault :
       {HtmlOnStandardOutputFault(html_path), SharedOutputFault({{"--report", &options.report},
                                                                 {"--json", &options.json},
                                                                 {"--csv", &options.csv},
                                                                 {"--plots", &options.plots_dir},
                                                                 {"--html", &html_path}})}) {
    if (fault.empty()) continue;
    err << "flumex: ensemble: " << fault << "\n";
    return kExitUsage;
  }
  if (!html_path.empty()) return RunEnsembleWithHtml(options, html_path, out, err, err_is_terminal);
  return RunEnsembleCommand(options, out, err, err_is_terminal);
}

}  // namespace flumex
