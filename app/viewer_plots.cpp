// Showing the plot screens after the report.
#include "app/viewer_plots.h"

#include <optional>

#include "plots/display.h"
#include "plots/plot_viewer.h"
#include "study/plot_folder.h"

namespace flumex {

void ViewerPlots::Show(const RunResults& results) {
  std::unique_ptr<Display> display = OpenPlotDisplay(".");
  const auto* files = dynamic_cast<const PngDisplay*>(display.get());
  // Without a desktop the working folder is the run's plot folder: the
  // screens an earlier run left there (and this run's viewer, ended early,
  // did not write again) go, as for "flumex run --plots".
  std::optional<PlotFolderCleanup> cleanup;
  if (files != nullptr) {
    std::string folder = files->WrittenTo();
    if (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    cleanup.emplace(folder);
  }
  PlotEnvironment env(console_, *display);
  PlotViewer(results, env);
  if (files == nullptr) return;
  // Any screen that could not be written is named with its cause; the old
  // files then stay, as a failed run's do.
  for (const std::string& error : files->errors()) {
    console_.Write("' *** ',A", {std::string_view(error)});
  }
  if (files->errors().empty()) cleanup->RemoveLeftovers(notices_);
}

}  // namespace flumex
