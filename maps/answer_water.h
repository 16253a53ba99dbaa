// The answers of the flood models as the flood map reads them: each section's
// maximum water surface, the friction slope and Manning n of its peak, its
// times, and the stage hydrograph where the model gives one.
#pragma once

#include <vector>

#include "dynamic/dynamic_result.h"
#include "maps/section_water.h"
#include "run/flood_result.h"

namespace flumex::maps {

// One section's answer as the run's results report it: every value the
// float the JSON document carries, so that a map made later from that
// document is the map made with the run. The flood times are NaN where the
// section is not flooded (null in the document).
struct SectionAnswer {
  float river_mile = 0;         // miles from the dam
  float invert_ft = 0;          // ft-msl
  float max_flow_cfs = 0;       // cfs
  float max_elevation_ft = 0;   // ft-msl, maximum water surface
  float max_depth_ft = 0;       // ft
  float time_max_depth_h = 0;   // hours after the start of the breach
  float time_flooding_h = 0;    // hours; NaN when not flooded
  float time_deflooding_h = 0;  // hours; NaN when not flooded
  float flood_depth_ft = 0;     // ft, FLD
  float top_width_ft = 0;       // ft, active top width at the maximum depth
  float velocity_fps = 0;       // ft/s, mean velocity of the peak
  float manning_n = 0;          // Manning n at the maximum water surface (ManningAt)
  // The stage hydrograph (the dynamic answer only): hours and ft-msl.
  std::vector<double> time_h;
  std::vector<double> stage_ft;
};

// The answers of the classic run, section by section.
std::vector<SectionAnswer> ClassicAnswers(const FloodResult& result);

// The dynamic answer of the same data set (`classic` gives its sections'
// Manning n), with its stage hydrographs where it has one for every section.
std::vector<SectionAnswer> DynamicAnswers(const FloodResult& classic,
                                          const dynamic::DynamicResult& result);

// The map's answer from sections' answers; `classic` gives the bed slopes of
// the reaches (the friction slope of a section carrying no flow). The stage
// hydrographs are kept when every section has one.
ValleyWater WaterOf(const std::vector<SectionAnswer>& answer,
                    const std::vector<SectionAnswer>& classic);

// The classic answer: no stage hydrograph, the time of maximum depth and the
// times of flooding and deflooding of each section.
ValleyWater ClassicWater(const FloodResult& result);

// The dynamic answer of the same data set: the stage hydrographs as well.
ValleyWater DynamicWater(const FloodResult& classic, const dynamic::DynamicResult& result);

// Manning n of section i (1-based) of the data set at the elevation: the n
// of the lowest level at or above it, the top level's above the table (the
// data set's levels being elevations, ft-msl).
float ManningAt(const DamDataSet& ds, int i, double elevation_ft);

// The friction slope that carries the mean velocity V (ft/s) of a flow Q
// (cfs) over a top width B (ft) with Manning n, the hydraulic radius taken as
// the mean depth Q / (V B) of a wide section: (n V / (1.486 R^(2/3)))^2.
// `fallback` when the section carries no flow.
double FrictionSlope(double Q_cfs, double V_fps, double B_ft, double n, double fallback);

}  // namespace flumex::maps
