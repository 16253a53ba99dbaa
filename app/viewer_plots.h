// The plot screens of the console program: the results handed over by the
// flood run are shown by the plot viewer, in a window on a graphical desktop
// and otherwise as PNG files in the working folder.
#pragma once

#include "core/console.h"
#include "run/plot_handler.h"

namespace flumex {

class ViewerPlots : public PlotHandler {
 public:
  explicit ViewerPlots(Console& console) : console_(console) {}
  void Show(const RunResults& results) override;

 private:
  Console& console_;
};

}  // namespace flumex
