// The plot screens of the console program: the results handed over by the
// flood run are shown by the plot viewer, in a window on a graphical desktop
// and otherwise as PNG files in the working folder, which then holds that
// run's screens only.
#pragma once

#include <ostream>

#include "core/console.h"
#include "run/plot_handler.h"

namespace flumex {

class ViewerPlots : public PlotHandler {
 public:
  // Notices beside the console's dialog (the plot files of an earlier run
  // removed) go to notices, never into the console's transcript.
  ViewerPlots(Console& console, std::ostream& notices) : console_(console), notices_(notices) {}
  void Show(const RunResults& results) override;

 private:
  Console& console_;
  std::ostream& notices_;
};

}  // namespace flumex
