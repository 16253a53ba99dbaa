// The flood report document of a command's run.
#include "report/html_output.h"

#include <filesystem>
#include <ostream>

#include "report/map_figure_image.h"
#include "report/report_file.h"
#include "report/screen_images.h"

namespace flumex {

// Gathers a finished run, its warnings and the optional extras into the inputs of the report,
// draws the pictures, then has the file written. The pictures are optional: when the screens or
// the map figures fail, err gets a message and the document is still written without them. The
// result tells only whether the file was written.
bool WriteHtmlOutput(const FloodResult& result, const std::string& dataset,
                     const std::vector<Warning>& warnings, const std::string& path,
                     std::ostream& err, const ReportExtras& extras, ExportUnits units) {
  HtmlReportInputs inputs;
  inputs.flood = &result;
  inputs.data_set = std::filesystem::path(dataset).filename().string();
  inputs.run_time = RunTimeText(ReportTime());
  inputs.warnings = warnings;
  inputs.extras = extras;
  inputs.units = units;
  std::string screens_error;
  if (!DrawScreenImages(result.plots, inputs.screens, &screens_error)) {
    // With the list empty, the screens section prints screens_missing as its reason.
    inputs.screens.clear();
    inputs.screens_missing = screens_error;
    err << "flumex: " << path << ": the plot screens are left out: " << screens_error << "\n";
  }
  std::string error;
  if (extras.map != nullptr &&
      !MapReportParts(*extras.map, inputs.map_figures, inputs.map_notes, &error, units)) {
    // Notes already gathered stay, and are enough to give the document a maps section.
    inputs.map_figures.clear();
    err << "flumex: " << path << ": the map figures are left out: " << error << "\n";
  }
  if (WriteHtmlReportFile(path, inputs, &error)) return true;
  err << "flumex: " << error << "\n";
  return false;
}

}  // namespace flumex
