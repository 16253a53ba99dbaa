// One cross section's answer as the flood map reads it: the water surface,
// the friction slope and roughness that give the local velocity, and times.
#pragma once

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace flumex::maps {

inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct SectionWater {
  double water_surface_ft = kNoValue;  // ft-msl, maximum water surface; NaN: not mapped
  double friction_slope = 0;           // ft/ft, slope of the energy line at the peak
  double manning_n = 0;                // Manning n of the flooded section
  double time_max_depth_h = kNoValue;  // hours after the start of the breach
  // The stage hydrograph (the dynamic answer only; empty for the classic
  // answer, which has none): every section on the same times.
  std::vector<double> time_h;
  std::vector<double> stage_ft;  // ft-msl at each time
  // Every result of the section by name (units in the names), carried by
  // its cut line in the map's GeoPackage; the same names for every section.
  std::vector<std::pair<std::string, double>> results;
};

// The answer of a whole run along the valley, one entry per cut line.
struct ValleyWater {
  std::vector<SectionWater> sections;
  bool has_hydrographs = false;  // every section carries its stage hydrograph
};

}  // namespace flumex::maps
