// The hand-off of a finished flood run to the plot screens: the program entry
// supplies the viewer, a run without graphics supplies NoPlots.
#pragma once

#include "run/run_results.h"

namespace flumex {

class PlotHandler {
 public:
  virtual ~PlotHandler() = default;
  // Shows the plot screens for the results and returns in text mode.
  virtual void Show(const RunResults& results) = 0;
};

// Shows nothing: for runs without a display.
class NoPlots : public PlotHandler {
 public:
  void Show(const RunResults& results) override { (void)results; }
};

}  // namespace flumex
