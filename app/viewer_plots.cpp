// Showing the plot screens after the report.
#include "app/viewer_plots.h"

#include "plots/display.h"
#include "plots/plot_viewer.h"

namespace flumex {

void ViewerPlots::Show(const RunResults& results) {
  std::unique_ptr<Display> display = OpenPlotDisplay(".");
  PlotEnvironment env(console_, *display);
  PlotViewer(results, env);
  // Without a desktop the screens are files: any that could not be written
  // is named with its cause.
  if (const auto* files = dynamic_cast<const PngDisplay*>(display.get())) {
    for (const std::string& error : files->errors()) {
      console_.Write("' *** ',A", {std::string_view(error)});
    }
  }
}

}  // namespace flumex
