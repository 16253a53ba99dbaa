// Section answers of the classic and dynamic models for the flood map.
#include "maps/answer_water.h"

#include <algorithm>
#include <cmath>

#include "core/units.h"

namespace flumex::maps {
namespace {

constexpr double kLeastSlope = 1e-5;  // ft/ft, slope given to a flat or adverse reach

// Manning n of section i (1-based) at the level reaching the elevation, the
// data set's levels being elevations (ft-msl).
double ManningAt(const DamDataSet& ds, int i, double elevation_ft) {
  int j = 1;
  while (j < ds.NCS && static_cast<double>(ds.HS(j, i)) < elevation_ft) ++j;
  return static_cast<double>(ds.CM(j, i));
}

// The bed slope about section i (1-based): the mean of its reaches'.
double BedSlope(const FloodResult& r, int i) {
  const int n = static_cast<int>(r.sections.size());
  double sum = 0;
  int count = 0;
  for (int k : {i - 1, i}) {
    if (k < 1 || k >= n) continue;
    const SectionResult& a = r.sections[static_cast<std::size_t>(k - 1)];
    const SectionResult& b = r.sections[static_cast<std::size_t>(k)];
    const double length = static_cast<double>(b.river_mile - a.river_mile) * kFeetPerMile;
    if (length > 0) {
      sum += static_cast<double>(a.invert_ft - b.invert_ft) / length;
      ++count;
    }
  }
  return std::max(kLeastSlope, count ? sum / count : kLeastSlope);
}

template <typename Section>
std::vector<std::pair<std::string, double>> ResultsOf(const Section& s) {
  return {{"invert_ft", static_cast<double>(s.invert_ft)},
          {"max_flow_cfs", static_cast<double>(s.max_flow_cfs)},
          {"max_elevation_ft", static_cast<double>(s.max_elevation_ft)},
          {"max_depth_ft", static_cast<double>(s.max_depth_ft)},
          {"time_max_depth_h", static_cast<double>(s.time_max_depth_h)},
          {"time_flooding_h", static_cast<double>(s.time_flooding_h)},
          {"time_deflooding_h", static_cast<double>(s.time_deflooding_h)},
          {"flood_depth_ft", static_cast<double>(s.flood_depth_ft)},
          {"top_width_ft", static_cast<double>(s.top_width_ft)},
          {"velocity_fps", static_cast<double>(s.velocity_fps)}};
}

template <typename Section>
SectionWater WaterOf(const FloodResult& classic, int i, const Section& s) {
  SectionWater w;
  w.water_surface_ft = static_cast<double>(s.max_elevation_ft);
  w.manning_n = ManningAt(classic.ds, i, w.water_surface_ft);
  w.friction_slope =
      FrictionSlope(static_cast<double>(s.max_flow_cfs), static_cast<double>(s.velocity_fps),
                    static_cast<double>(s.top_width_ft), w.manning_n, BedSlope(classic, i));
  w.time_max_depth_h = static_cast<double>(s.time_max_depth_h);
  w.results = ResultsOf(s);
  return w;
}

}  // namespace

double FrictionSlope(double Q_cfs, double V_fps, double B_ft, double n, double fallback) {
  if (!(Q_cfs > 0 && V_fps > 0 && B_ft > 0 && n > 0)) return fallback;
  const double R = Q_cfs / (V_fps * B_ft);
  const double s = n * V_fps / (kManningCoefficient * std::pow(R, 2.0 / 3.0));
  return s * s;
}

ValleyWater ClassicWater(const FloodResult& result) {
  ValleyWater out;
  for (std::size_t k = 0; k < result.sections.size(); ++k) {
    out.sections.push_back(WaterOf(result, static_cast<int>(k) + 1, result.sections[k]));
  }
  return out;
}

ValleyWater DynamicWater(const FloodResult& classic, const dynamic::DynamicResult& result) {
  ValleyWater out;
  out.has_hydrographs = result.hydrographs.size() == result.sections.size();
  for (std::size_t k = 0; k < result.sections.size(); ++k) {
    SectionWater w = WaterOf(classic, static_cast<int>(k) + 1, result.sections[k]);
    if (out.has_hydrographs) {
      w.time_h = result.hydrographs[k].time_h;
      w.stage_ft = result.hydrographs[k].elevation_ft;
    }
    out.sections.push_back(std::move(w));
  }
  return out;
}

}  // namespace flumex::maps
