// The charts of a dynamic routing beside the classic answer, in the style of
// the plot screens: the water surface and peak flow profiles of both answers,
// and the flow hydrographs at the dam and at the point of interest.
#pragma once

#include <string>
#include <vector>

#include "dynamic/dynamic_result.h"
#include "plots/chart.h"
#include "plots/chart_units.h"
#include "run/flood_result.h"

namespace flumex {

// Each returns whether the chart was drawn, its axes in the units given.
bool DrawBothWaterSurfaceChart(ChartLibrary& charts, const FloodResult& classic,
                               const dynamic::DynamicResult& d, const ChartUnits& units = {});
bool DrawBothPeakFlowChart(ChartLibrary& charts, const FloodResult& classic,
                           const dynamic::DynamicResult& d, const ChartUnits& units = {});
// The dynamic hydrograph at the dam with the classic triangle beside it.
bool DrawDamHydrographChart(ChartLibrary& charts, const FloodResult& classic,
                            const dynamic::DynamicResult& d, const ChartUnits& units = {});
bool DrawPoiHydrographChart(ChartLibrary& charts, const FloodResult& classic,
                            const dynamic::DynamicResult& d, const ChartUnits& units = {});

// The four charts as PNG files in dir: flumex-dynamic-water-surface.png,
// flumex-dynamic-peak-flow.png, flumex-dynamic-dam-hydrograph.png and
// flumex-dynamic-poi-hydrograph.png (640 x 350, the sixteen colours of the
// plot screens). False, with the reason in error, when one cannot be drawn
// or written; `written` receives the paths of the files written.
bool WriteDynamicCharts(const FloodResult& classic, const dynamic::DynamicResult& d,
                        const std::string& dir, std::vector<std::string>& written,
                        std::string& error, const ChartUnits& units = {});

}  // namespace flumex
