// The units of a chart's axes: each value of the program's own units times
// its factor, the axis named in its unit. The default is the program's own.
#pragma once

#include <string>

namespace flumex {

struct ChartUnits {
  double per_foot = 1;  // lengths and elevations: one foot in the chart's unit
  double per_cfs = 1;   // flows: one cfs in the chart's unit
  double per_mile = 1;  // distances along the river: one mile in the chart's unit
  // The units as the axis titles write them, in the plot screens' ASCII.
  std::string length = "feet";
  std::string flow = "cfs";
  std::string distance = "miles";
};

// Axis titles in those units: ELEVATION or (PEAK) FLOW, a blank, the code
// page 437 vertical bar, a blank, the unit; DISTANCE - and the unit.
inline std::string ElevationTitle(const ChartUnits& u) {
  return "ELEVATION \xB3 " + u.length;
}
inline std::string PeakFlowTitle(const ChartUnits& u) {
  return "PEAK FLOW \xB3 " + u.flow;
}
inline std::string FlowTitle(const ChartUnits& u) {
  return "FLOW \xB3 " + u.flow;
}
inline std::string DistanceTitle(const ChartUnits& u) {
  return "DISTANCE - " + u.distance;
}

}  // namespace flumex
