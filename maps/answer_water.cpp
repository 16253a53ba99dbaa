// Section answers of the classic and dynamic models for the flood map.
#include "maps/answer_water.h"

#include <algorithm>
#include <cmath>

#include "core/units.h"

namespace flumex::maps {
namespace {

// Gathers the classic or the dynamic model's results into one row per section, then turns the rows
// into the water the map reads. Both models end in WaterOf, which derives a friction slope from
// each section's peak and falls back on the bed slope of the classic sections. Values are narrowed
// to float before anything is derived from them, and the Manning n lookup already uses the
// narrowed elevation. Sections are matched by position, so the results and the data set must list
// them in the same order.
constexpr double kLeastSlope = 1e-5;  // ft/ft, slope given to a flat or adverse reach

// The bed slope about section i (0-based): the mean of its reaches'.
double BedSlope(const std::vector<SectionAnswer>& sections, std::size_t i) {
  // An inner section has two reaches to average, the first and the last only one. Inverts of 100
  // and 90 ft a mile apart give 10 / 5280, about 0.0019.
  double sum = 0;
  int count = 0;
  // The reaches from section i - 1 and from section i downstream.
  for (std::size_t k = i > 0 ? i - 1 : 0; k <= i && k + 1 < sections.size(); ++k) {
    const SectionAnswer& a = sections[k];
    const SectionAnswer& b = sections[k + 1];
    const double length = static_cast<double>(b.river_mile - a.river_mile) * kFeetPerMile;
    // Two sections at the same mile would divide by zero, so such a reach is left out of both sum
    // and count.
    if (length > 0) {
      sum += static_cast<double>(a.invert_ft - b.invert_ft) / length;
      ++count;
    }
  }
  return std::max(kLeastSlope, count ? sum / count : kLeastSlope);
}

std::vector<std::pair<std::string, double>> ResultsOf(const SectionAnswer& s) {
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

float FloodTime(bool flooded, float time_h) {
  return flooded ? time_h : std::nanf("");
}

}  // namespace

double FrictionSlope(double Q_cfs, double V_fps, double B_ft, double n, double fallback) {
  // Written as a negated test so that a NaN input also takes the fallback.
  if (!(Q_cfs > 0 && V_fps > 0 && B_ft > 0 && n > 0)) return fallback;
  // For a section 100 ft wide and 5 ft deep, n 0.04, V is about 3.435 ft/s and Q about 1717 cfs. R
  // comes back as 5, n V / (1.486 R^(2/3)) as 0.0316, and its square as the slope 0.001.
  const double R = Q_cfs / (V_fps * B_ft);
  const double s = n * V_fps / (kManningCoefficient * std::pow(R, 2.0 / 3.0));
  return s * s;
}

float ManningAt(const DamDataSet& ds, int i, double elevation_ft) {
  // The levels must rise with j. With levels at 100, 105 and 110 ft, a surface at 107 passes the
  // first two and takes the n of level 3.
  int j = 1;
  while (j < ds.NCS && static_cast<double>(ds.HS(j, i)) < elevation_ft) ++j;
  return ds.CM(j, i);
}

std::vector<SectionAnswer> ClassicAnswers(const FloodResult& result) {
  std::vector<SectionAnswer> out;
  for (std::size_t k = 0; k < result.sections.size(); ++k) {
    const SectionResult& s = result.sections[k];
    SectionAnswer a;
    a.river_mile = s.river_mile;
    a.invert_ft = s.invert_ft;
    a.max_flow_cfs = s.max_flow_cfs;
    a.max_elevation_ft = s.max_elevation_ft;
    a.max_depth_ft = s.max_depth_ft;
    a.time_max_depth_h = s.time_max_depth_h;
    a.time_flooding_h = FloodTime(s.flooded, s.time_flooding_h);
    a.time_deflooding_h = FloodTime(s.flooded, s.time_deflooding_h);
    a.flood_depth_ft = s.flood_depth_ft;
    a.top_width_ft = s.top_width_ft;
    a.velocity_fps = s.velocity_fps;
    // The data set counts sections from 1, hence k + 1.
    a.manning_n =
        ManningAt(result.ds, static_cast<int>(k) + 1, static_cast<double>(s.max_elevation_ft));
    out.push_back(std::move(a));
  }
  return out;
}

// The dynamic model computes in doubles; its results report each value as
// the nearest float, and the map takes them so.
std::vector<SectionAnswer> DynamicAnswers(const FloodResult& classic,
                                          const dynamic::DynamicResult& result) {
  std::vector<SectionAnswer> out;
  // Hydrographs pair with sections by index, so unless the counts agree no section gets one.
  const bool timed = result.hydrographs.size() == result.sections.size();
  auto f = [](double value) { return static_cast<float>(value); };
  for (std::size_t k = 0; k < result.sections.size(); ++k) {
    const dynamic::DynamicSection& s = result.sections[k];
    SectionAnswer a;
    a.river_mile = f(s.river_mile);
    a.invert_ft = f(s.invert_ft);
    a.max_flow_cfs = f(s.max_flow_cfs);
    a.max_elevation_ft = f(s.max_elevation_ft);
    a.max_depth_ft = f(s.max_depth_ft);
    a.time_max_depth_h = f(s.time_max_depth_h);
    a.time_flooding_h = FloodTime(s.flooded, f(s.time_flooding_h));
    a.time_deflooding_h = FloodTime(s.flooded, f(s.time_deflooding_h));
    a.flood_depth_ft = f(s.flood_depth_ft);
    a.top_width_ft = f(s.top_width_ft);
    a.velocity_fps = f(s.velocity_fps);
    a.manning_n =
        ManningAt(classic.ds, static_cast<int>(k) + 1, static_cast<double>(a.max_elevation_ft));
    if (timed) {
      // Times and stages are rounded to float and stored back as doubles: 91.1 is kept as the
      // double value of 91.1f.
      for (double t : result.hydrographs[k].time_h) a.time_h.push_back(f(t));
      for (double e : result.hydrographs[k].elevation_ft) a.stage_ft.push_back(f(e));
    }
    out.push_back(std::move(a));
  }
  return out;
}

ValleyWater WaterOf(const std::vector<SectionAnswer>& answer,
                    const std::vector<SectionAnswer>& classic) {
  ValleyWater out;
  out.has_hydrographs = !answer.empty();
  for (std::size_t k = 0; k < answer.size(); ++k) {
    const SectionAnswer& s = answer[k];
    SectionWater w;
    w.water_surface_ft = static_cast<double>(s.max_elevation_ft);
    w.manning_n = static_cast<double>(s.manning_n);
    // A section beyond the end of the classic list has no reach to measure and gets the least
    // slope.
    const double bed = k < classic.size() ? BedSlope(classic, k) : kLeastSlope;
    w.friction_slope =
        FrictionSlope(static_cast<double>(s.max_flow_cfs), static_cast<double>(s.velocity_fps),
                      static_cast<double>(s.top_width_ft), w.manning_n, bed);
    w.time_max_depth_h = static_cast<double>(s.time_max_depth_h);
    w.time_h = s.time_h;
    w.stage_ft = s.stage_ft;
    w.results = ResultsOf(s);
    out.has_hydrographs = out.has_hydrographs && !s.time_h.empty();
    out.sections.push_back(std::move(w));
  }
  // A single section without times drops the hydrographs of all, so readers can rely on the one
  // flag for the whole valley.
  if (!out.has_hydrographs) {
    for (SectionWater& w : out.sections) {
      w.time_h.clear();
      w.stage_ft.clear();
    }
  }
  return out;
}

ValleyWater ClassicWater(const FloodResult& result) {
  const std::vector<SectionAnswer> answers = ClassicAnswers(result);
  return WaterOf(answers, answers);
}

ValleyWater DynamicWater(const FloodResult& classic, const dynamic::DynamicResult& result) {
  return WaterOf(DynamicAnswers(classic, result), ClassicAnswers(classic));
}

}  // namespace flumex::maps
