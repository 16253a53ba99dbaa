// The charts of an ensemble in the style of the plot screens: the maximum
// water surface profile (invert, the median line and the band between the
// lowest and highest percentiles) and the peak flow profile with its band.
#pragma once

#include <string>
#include <vector>

#include "ensemble/ensemble_result.h"
#include "plots/chart.h"
#include "plots/chart_units.h"

namespace flumex {

// Each returns whether the chart was drawn. The line is the percentile
// nearest to 50 of the result's list, the band spans its lowest to its
// highest; with a single percentile there is no band. The axes are in the
// units given.
bool DrawEnsembleElevationChart(ChartLibrary& charts, const EnsembleResult& r,
                                const ChartUnits& units = {});
bool DrawEnsemblePeakFlowChart(ChartLibrary& charts, const EnsembleResult& r,
                               const ChartUnits& units = {});

// The two charts as PNG files in dir, named flumex-ensemble-elevation.png and
// flumex-ensemble-peak-flow.png (640 x 350, the sixteen colours of the plot
// screens); false, with the reason in error, when one cannot be drawn or
// written. `written` receives the paths of the files written.
bool WriteEnsembleCharts(const EnsembleResult& r, const std::string& dir,
                         std::vector<std::string>& written, std::string& error,
                         const ChartUnits& units = {});

}  // namespace flumex
