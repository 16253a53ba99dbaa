// Section answers for the map: Manning's slope of the section's own peak, the
// roughness of the level the water reaches, and no invented hydrograph.
#include "maps/answer_water.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flumex::maps {
namespace {

TEST(FrictionSlope, CarriesTheMeanVelocityOfAWideSection) {
  // 100 ft wide, 5 ft deep, n 0.04 on a slope of 0.001.
  const double V = 1.486 / 0.04 * std::pow(5.0, 2.0 / 3.0) * std::sqrt(0.001);
  EXPECT_NEAR(FrictionSlope(V * 100 * 5, V, 100, 0.04, 0.5), 0.001, 1e-12);
  EXPECT_EQ(FrictionSlope(0, V, 100, 0.04, 0.5), 0.5);
  EXPECT_EQ(FrictionSlope(1000, 0, 100, 0.04, 0.5), 0.5);
}

FloodResult TwoSections() {
  FloodResult r;
  r.ds.NS = 2;
  r.ds.NCS = 3;
  for (int i = 1; i <= 2; ++i) {
    const float invert = i == 1 ? 100.0f : 90.0f;
    for (int j = 1; j <= 3; ++j) {
      r.ds.HS(j, i) = invert + 5.0f * static_cast<float>(j - 1);
      r.ds.CM(j, i) = 0.03f + 0.01f * static_cast<float>(j);
    }
    SectionResult s;
    s.river_mile = i == 1 ? 0.0f : 1.0f;
    s.invert_ft = invert;
    s.max_elevation_ft = invert + 7.0f;  // between levels 2 and 3
    s.max_depth_ft = 7;
    s.time_max_depth_h = static_cast<float>(i);
    r.sections.push_back(s);
  }
  return r;
}

TEST(ClassicWater, TakesEachSectionsSurfaceRoughnessAndTimesWithoutAHydrograph) {
  const ValleyWater w = ClassicWater(TwoSections());
  ASSERT_EQ(w.sections.size(), 2u);
  EXPECT_FALSE(w.has_hydrographs);
  EXPECT_EQ(w.sections[1].water_surface_ft, 97.0);
  EXPECT_NEAR(w.sections[0].manning_n, 0.06, 1e-6);  // the level above 7 ft of depth
  // No flow: the bed slope of the reach, 10 ft in a mile.
  EXPECT_NEAR(w.sections[0].friction_slope, 10.0 / 5280, 1e-9);
  EXPECT_EQ(w.sections[1].time_max_depth_h, 2.0);
  EXPECT_TRUE(w.sections[0].time_h.empty());
  EXPECT_EQ(w.sections[0].results.size(), 10u);
  EXPECT_EQ(w.sections[0].results[2].first, "max_elevation_ft");
}

TEST(DynamicWater, CarriesTheStageHydrographsAsTheResultsReportThem) {
  const FloodResult classic = TwoSections();
  dynamic::DynamicResult d;
  for (int i = 0; i < 2; ++i) {
    dynamic::DynamicSection s;
    s.max_elevation_ft = 108 - 10 * i + 0.123456789;
    d.sections.push_back(s);
    d.hydrographs.push_back(
        {{0, 1, 2}, {0, 0, 0}, {100.0 - 10 * i, 108.0 - 10 * i, 101.1 - 10 * i}});
  }
  const ValleyWater w = DynamicWater(classic, d);
  EXPECT_TRUE(w.has_hydrographs);
  EXPECT_EQ(w.sections[1].stage_ft, (std::vector<double>{90, 98, static_cast<double>(91.1f)}));
  // Each value the float the results carry, so a map of saved results is
  // the run's map.
  EXPECT_EQ(w.sections[0].water_surface_ft, static_cast<double>(108.123456789f));
  EXPECT_NEAR(w.sections[0].manning_n, 0.06, 1e-6);
}

}  // namespace
}  // namespace flumex::maps
