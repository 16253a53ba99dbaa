// Test fixture: the result of a flood run down a small five-section valley,
// as FloodResult holds it: the dam section and the last section never
// flooded, a hydraulic jump at section 3 and the town at section 4.
#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "dynamic/dynamic_result.h"
#include "ensemble/ensemble_result.h"
#include "run/flood_result.h"

namespace flumex::testing {

// Builds fixed results that tests can use without running a computation. SmallValleyResult is the
// base: it fills the data set, then the section results, then the plot arrays copied from them.
// SmallValleyEnsemble and SmallValleyDynamic each build that base afresh and derive their figures
// from it, so a number changed there moves all three. Padded fills a text with blanks up to a
// fixed length and leaves a longer one whole.
inline std::string Padded(std::string text, std::size_t length) {
  if (text.size() < length) text.resize(length, ' ');
  return text;
}

// The data set is reached through a reference, so filling ds fills the result. Its arrays count
// from one and r.sections from zero. The sections must be pushed before the jump is set and before
// the plots are filled, as both steps read them.
inline FloodResult SmallValleyResult() {
  FloodResult r;
  DamDataSet& ds = r.ds;
  ds.dam_name = Padded("PINE HOLLOW DAM", 40);
  ds.river_name = Padded("PINE CREEK", 40);
  ds.poi_name = Padded("LOWER FORD", 25);
  ds.IDAM = 0;
  ds.HDE = 1200;
  ds.BME = 1120;
  ds.HD = 80;
  ds.VOL = 20000;
  ds.SA = 500;
  ds.BW = 240;
  ds.TFM = 60;
  ds.QO = 500;
  ds.NS = 5;
  ds.NCS = 3;
  ds.CMS = 0.5f;
  ds.DISTTN = 6.0f;
  ds.NPOI = 4;
  ds.DEFMARK = {' ', '*', ' ', ' ', ' ', ' ', ' ', '*'};  // BW and CMS defaulted
  // Entry k of each of these arrays belongs to section k + 1, from the dam downstream.
  constexpr std::array<float, 5> kD = {0, 1.5f, 3.0f, 6.0f, 10.0f};
  constexpr std::array<float, 5> kInvert = {1120, 1100, 1070, 1060, 1050};
  constexpr std::array<float, 5> kFlood = {0, 8, 8, 10, 40};
  constexpr std::array<float, 5> kFlow = {410000, 300000, 240000, 180000, 120000};
  constexpr std::array<float, 5> kDepth = {60, 42.5f, 38.25f, 24.5f, 19.75f};
  for (int I = 1; I <= 5; ++I) {
    const auto k = static_cast<std::size_t>(I - 1);
    ds.D(I) = kD[k];
    ds.FLD(I) = kFlood[k];
    for (int J = 1; J <= 3; ++J) {
      // Levels rise by 20 ft from the invert and widen with the square of the level: level 3 of
      // section 4 lies at 1100 ft, 900 ft wide with 20 ft inactive.
      ds.HS(J, I) = kInvert[k] + static_cast<float>((J - 1) * 20);
      ds.BS(J, I) = static_cast<float>(100 * J * J);
      ds.BSS(J, I) = static_cast<float>(10 * (J - 1));
      ds.CM(J, I) = 0.04f + 0.01f * static_cast<float>(J - 1);
    }
    SectionResult s;
    s.river_mile = kD[k];
    s.invert_ft = kInvert[k];
    s.max_flow_cfs = kFlow[k];
    s.max_depth_ft = kDepth[k];
    s.max_elevation_ft = kInvert[k] + kDepth[k];
    s.time_max_depth_h = 0.5f + 0.4f * static_cast<float>(I - 1);
    // Set by section number and not worked out from the depths, so it must be kept in step with
    // them: section 1 has flood depth 0, and section 5 is 19.75 ft deep against a flood depth of
    // 40.
    s.flooded = I != 1 && I != 5;
    // Section 4 peaks at 0.5 + 0.4 x 3 = 1.7 h, so it floods at 1.4 h and drains at 5.7 h.
    // Unflooded sections hold 0 for both times.
    s.time_flooding_h = s.flooded ? s.time_max_depth_h - 0.3f : 0;
    s.time_deflooding_h = s.flooded ? s.time_max_depth_h + 4.0f : 0;
    s.flood_depth_ft = kFlood[k];
    s.top_width_ft = 800 + 100 * static_cast<float>(I);
    s.velocity_fps = 12 - static_cast<float>(I);
    s.regime = I == 1 || I == 5 ? RegimeCase::kRouted : RegimeCase::kBothMild;
    r.sections.push_back(s);
  }
  // Index 2 is section 3, whose regime from the loop is replaced here. The first two jump values
  // agree with its invert: 1070 + 33.5 = 1103.5.
  SectionResult& jump = r.sections[2];
  jump.regime = RegimeCase::kJump;
  jump.has_jump = true;
  jump.jump = {1103.5f, 33.5f, 1.2f, 5.1f};
  // The same flow and depth as section 1, so the dam's peak and the first row agree.
  r.QDM = 410000;
  r.YDM = 60;
  r.breach_regime = BreachRegime::kGradual;

  RunResults& p = r.plots;
  for (int I = 1; I <= 5; ++I) {
    const SectionResult& s = r.sections[static_cast<std::size_t>(I - 1)];
    p.D(I) = s.river_mile;
    p.HBOT(I) = s.invert_ft;
    p.ELMX(I) = s.max_elevation_ft;
    p.QMX(I) = s.max_flow_cfs;
    p.FLD(I) = s.flood_depth_ft;
    p.TFLD(I) = s.time_flooding_h;
    p.TDFL(I) = s.time_deflooding_h;
    p.TMXD(I) = s.time_max_depth_h;
  }
  for (int J = 1; J <= 3; ++J) {
    // Heights above the bottom, 0, 20 and 40, where the data set holds elevations with the invert
    // added.
    p.HS(J) = static_cast<float>((J - 1) * 20);
    p.BS(J) = static_cast<float>(100 * J * J);
  }
  p.HDE = ds.HDE;
  p.TWMXP = 780;
  p.TWFLP = 420;
  p.dam_name = "PINE HOLLOW DAM";
  p.river_name = "PINE CREEK";
  p.poi_name = "LOWER FORD";
  // Counts from zero, so 3 is the section that NPOI numbers 4.
  p.poi_index = 3;
  p.NS = 5;
  p.NCS = 3;
  return r;
}

// An ensemble of the small valley: the band around the classic run's
// values, and no member flooding the dam section.
inline EnsembleResult SmallValleyEnsemble(std::vector<double> percentiles = {5, 50, 95}) {
  const FloodResult classic = SmallValleyResult();
  EnsembleResult e;
  e.data_set = "pine.dat";
  e.members = 1000;
  // The 998 computed and the 2 refused below add up to the 1000 members.
  e.members_computed = 998;
  e.refused = {{"breach_outflow_range", 2}};
  e.seed = 7;
  e.centre = {240, 60, 1, 20000};
  e.percentiles = percentiles;
  // The factor is 0.5 + p / 100, so 5, 50 and 95 give 0.55, 1 and 1.45: the middle value equals
  // the classic one, and a peak of 410000 spreads to 225500, 410000 and 594500. An empty
  // percentile list gives empty bands.
  const auto spread = [&](float value) {
    PercentileValues v;
    for (double p : percentiles) v.push_back(value * static_cast<float>(0.5 + p / 100));
    return v;
  };
  e.qdm_cfs = spread(classic.QDM);
  for (std::size_t k = 0; k < classic.sections.size(); ++k) {
    const SectionResult& s = classic.sections[k];
    SectionBand b;
    b.section = static_cast<std::int32_t>(k + 1);
    b.river_mile = s.river_mile;
    b.invert_ft = s.invert_ft;
    b.flood_depth_ft = s.flood_depth_ft;
    b.max_flow_cfs = spread(s.max_flow_cfs);
    b.max_elevation_ft = spread(s.max_elevation_ft);
    b.max_depth_ft = spread(s.max_depth_ft);
    // Section 1 keeps empty time lists, which exercises the path for a section that no member
    // floods.
    if (k > 0) {
      b.time_max_depth_h = spread(s.time_max_depth_h);
      // Starts from the time of maximum depth because time_flooding_h is 0 at section 5, which the
      // classic run leaves dry but every computed member floods here.
      b.time_flooding_h = spread(s.time_max_depth_h - 0.3f);
      b.members_flooded = 998;
      b.probability_flooded = 1;
    }
    e.sections.push_back(b);
  }
  return e;
}

// A dynamic-wave answer for the small valley: peaks a fifth above the
// classic ones and a triangular hydrograph at every section.
inline dynamic::DynamicResult SmallValleyDynamic() {
  const FloodResult classic = SmallValleyResult();
  dynamic::DynamicResult d;
  d.ok = true;
  d.time_step_s = 60;
  d.report_step_h = 0.5;
  d.node_count = 21;
  d.step_count = 600;
  d.routed_h = 10;
  d.flood_passed = true;
  d.peak_inflow_cfs = 480000;
  d.released_acre_ft = 19800;
  d.volume_balance_percent = 0.01;
  for (const SectionResult& s : classic.sections) {
    dynamic::DynamicSection x;
    x.river_mile = s.river_mile;
    x.invert_ft = s.invert_ft;
    x.max_flow_cfs = 1.2 * s.max_flow_cfs;
    x.max_elevation_ft = s.max_elevation_ft + 2;
    x.max_depth_ft = s.max_depth_ft + 2;
    x.time_max_depth_h = s.time_max_depth_h + 0.2;
    x.flooded = s.flooded;
    x.time_flooding_h = s.flooded ? s.time_flooding_h + 0.1 : 0;
    x.flood_depth_ft = s.flood_depth_ft;
    d.sections.push_back(x);
    dynamic::SectionHydrograph h;
    // Steps 0 to 20 at half an hour cover 0 to 10 h, in line with report_step_h and routed_h
    // above.
    for (int k = 0; k <= 20; ++k) {
      const double t = 0.5 * k;
      h.time_h.push_back(t);
      const double rise = s.time_max_depth_h + 0.2;
      // Flow climbs in a straight line to the peak at rise, then falls to zero over 6 h, where max
      // stops it from going negative. At section 1 the peak of 492000 comes at 0.7 h, between two
      // points, so the largest listed flow is 467400 at 1 h. The smallest rise is 0.7, so the
      // division never meets zero.
      h.flow_cfs.push_back(t < rise ? x.max_flow_cfs * t / rise
                                    : std::max(0.0, x.max_flow_cfs * (1 - (t - rise) / 6)));
      h.elevation_ft.push_back(s.invert_ft);
    }
    d.hydrographs.push_back(h);
  }
  return d;
}

}  // namespace flumex::testing
