// Showing the plot screens after the report.
#include "app/viewer_plots.h"

#include "plots/display.h"
#include "plots/plot_viewer.h"

namespace flumex {

void ViewerPlots::Show(const RunResults& results) {
  std::unique_ptr<Display> display = OpenPlotDisplay(".");
  PlotEnvironment env(console_, *display);
  PlotViewer(results, env);
}

}  // namespace flumex
