// Screens 1 and 2: the water surface profile and the peak discharge profile
// along the river, as x-y charts over the whole screen.
#pragma once

#include <cstdint>

#include "plots/chart.h"
#include "run/run_results.h"

namespace flumex {

inline constexpr const char* kWaterSurfaceChartError = "ERROR: Can't draw Water Surface Profile";
inline constexpr const char* kPeakDischargeChartError = "ERROR: Can't draw Peak Discharge Profile";

// Each returns whether the chart was drawn.
bool DrawWaterSurfaceChart(ChartLibrary& charts, const RunResults& r);
bool DrawPeakDischargeChart(ChartLibrary& charts, const RunResults& r);

// The fixed scales of the water surface chart.
struct DistanceScale {
  float maximum;
  float tick_interval;
  std::int32_t decimals;
};
DistanceScale WaterSurfaceDistanceScale(float L);
struct ElevationScale {
  float minimum;
  float maximum;
  float tick_interval;
};
ElevationScale WaterSurfaceElevationScale(float ELMX1, float HBOTN);

}  // namespace flumex
