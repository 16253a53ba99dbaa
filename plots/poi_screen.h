// Screen 0 drawings: the valley profile from the reservoir to the last cross
// section with the town at the point of interest, and the cross section
// there with its maximum water surface and flood stage.
#pragma once

#include <cstdint>

#include "plots/plot_canvas.h"
#include "run/run_results.h"

namespace flumex {

// Pixel frame of the valley profile for a screen size.
struct ValleyFrame {
  std::int32_t XR, YB, Y0, XD, XL, XT;
  std::int32_t origin_x, origin_y;
};
ValleyFrame ValleyProfileFrame(std::int32_t W, std::int32_t H);

// Pixel frame of the cross section for a screen size.
struct SectionFrame {
  std::int32_t Y1, HW, QW;
  std::int32_t origin_x, origin_y;
};
SectionFrame CrossSectionFrame(std::int32_t W, std::int32_t H);

// Each moves the view origin; the next screen's viewport resets it.
void DrawValleyProfile(PlotCanvas& c, const RunResults& r);
void DrawCrossSection(PlotCanvas& c, const RunResults& r);

}  // namespace flumex
