// The stage and flow hydrographs of the dynamic-wave routing at the cross
// sections a reader chose, as charts of the flood report.
#pragma once

#include <string>
#include <vector>

#include "dynamic/dynamic_result.h"
#include "export/export_units.h"
#include "report/svg_chart.h"
#include "run/flood_result.h"

namespace flumex {

// The two charts of one section: its flow and its water surface (stage)
// against time, the routing's own values at every report step.
struct HydrographCharts {
  int section = 0;    // number from 1
  std::string place;  // "the dam (section 1, mile 0.00)", "section 5, km 14.48"
  SvgChart flow;
  SvgChart stage;
};

// The sections whose hydrographs are shown: the chosen numbers (from 1),
// each once in the order given, that the routing reported; none chosen: the
// dam's and the point of interest's (once when they are the same).
std::vector<int> ShownHydrographSections(const FloodResult& classic,
                                         const dynamic::DynamicResult& d,
                                         const std::vector<int>& chosen);

// The charts of section I (from 1), which the routing reported, in the
// document's units.
HydrographCharts HydrographChartsOf(const FloodResult& classic, const dynamic::DynamicResult& d,
                                    int I, ExportUnits units);

}  // namespace flumex
