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

// x where the water below the dam meets the dam's downstream face (a quarter
// ellipse from the crest's end XD - W / 32 down to the toe XD); the toe when
// the water stands less than about a pixel deep there. y values are the
// profile's reals: toe yB0, reservoir level yR, water at the first section yW0.
std::int32_t DamFaceWaterX(std::int32_t W, std::int32_t XD, float yB0, float yR, float yW0);

// Each moves the view origin; the next screen's viewport resets it.
void DrawValleyProfile(PlotCanvas& c, const RunResults& r);
void DrawCrossSection(PlotCanvas& c, const RunResults& r);

}  // namespace flumex
