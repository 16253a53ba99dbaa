// The flood map of one answer on synthetic terrains with known depths.
#include "maps/flood_grids.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "maps/hazard.h"
#include "maps/maps_test_support.h"

namespace flumex::maps {
namespace {

// Checks MapFlood against depths, widths and times that can be worked out by hand on small
// synthetic valleys. The tests build a terrain and an answer, run them through Map, and read the
// cells back from a sink that keeps the whole map. The valleys lie along x with the river at y =
// 0, so ground and surface are plain functions of a cell's centre and the expected values come
// from the same functions. These stations are the cut lines' places in the tests with five
// sections.
const std::vector<double> kStations = {50, 250, 450, 650, 850};  // ft along the valley

// Centre of cell (col, row) of a valley made by MakeValley with 10 ft cells.
terrain::Point Centre(const SyntheticValley& v, int col, int row) {
  const terrain::GridFrame& f = v.ground.frame;
  return {f.x0 + (col + 0.5) * f.dx, f.y0 - (row + 0.5) * f.dy};
}

// Reports a failed run as a test failure and still returns an empty summary, so the caller's own
// checks go on without reading an empty optional.
FloodMapSummary Map(const SyntheticValley& v, const ValleyWater& w, WholeMapSink& sink,
                    MapOptions options = {}) {
  GridGroundSource ground(v.ground);
  std::string error;
  auto summary = MapFlood(v.geometry, w, options, ground, sink, error);
  EXPECT_TRUE(summary) << error;
  return summary ? *summary : FloodMapSummary{};
}

TEST(MapFlood, TiltedPlaneUnderAFlatSurfaceGivesTheExactDepth) {
  // Under a surface of 104 ft the ground is flooded where 0.01 x + 0.02 y < 4. That region has one
  // straight edge and includes the river for x < 400 ft, so being connected takes no cell away
  // from the expected count.
  auto z = [](double x, double y) { return 100 + 0.01 * x + 0.02 * y; };
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 250, z);
  WholeMapSink sink(v.ground.frame);
  const FloodMapSummary s =
      Map(v, WaterOf(kStations.size(), [](std::size_t) { return 104; }), sink);
  std::int64_t wet = 0;
  for (int row = 0; row < 60; ++row) {
    for (int col = 0; col < 100; ++col) {
      const terrain::Point p = Centre(v, col, row);
      // Centres lie at 5, 15, 25 ft and so on, never on 50, 250 or 850, so the strict comparisons
      // leave no cell in doubt on the corridors' edge.
      const bool in_corridor = p.x > 50 && p.x < 850 && std::abs(p.y) < 250;
      const double expected = 104 - z(p.x, p.y);
      if (in_corridor && expected > 0) {
        ++wet;
        EXPECT_NEAR(sink.Depth(col, row), expected, 1e-5) << col << "," << row;
      } else {
        EXPECT_TRUE(std::isnan(sink.Depth(col, row))) << col << "," << row;
      }
    }
  }
  EXPECT_EQ(s.wet_cells, wet);
  // A cell is 10 ft by 10 ft, hence 100 ft2 turned into square metres.
  EXPECT_NEAR(s.flooded_area_m2, static_cast<double>(wet) * 100 * 0.3048 * 0.3048, 1e-6);
}

// A V-shaped valley falling 2 ft per 1000 ft, its sides rising 1 in 20,
// under a surface falling 3 ft per 1000 ft.
double VGround(double x, double y) {
  return 90 - 0.002 * x + 0.05 * std::abs(y);
}
double VSurface(double x) {
  return 100 - 0.003 * x;
}

TEST(MapFlood, VValleyUnderALinearSurfaceGivesTheAnalyticDepthAndWidth) {
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 290, VGround);
  WholeMapSink sink(v.ground.frame);
  const FloodMapSummary s =
      Map(v, WaterOf(kStations.size(), [](std::size_t i) { return VSurface(kStations[i]); }), sink);
  for (int row = 0; row < 60; ++row) {
    // Columns 5 to 84 have their centres from x = 55 to 845 ft, all between the first and last cut
    // lines.
    for (int col = 5; col < 85; ++col) {
      const terrain::Point p = Centre(v, col, row);
      const double expected = VSurface(p.x) - VGround(p.x, p.y);
      if (expected > 0) {
        EXPECT_NEAR(sink.Depth(col, row), expected, 1e-5) << col << "," << row;
      } else {
        EXPECT_TRUE(std::isnan(sink.Depth(col, row))) << col << "," << row;
      }
    }
  }
  // Wet width across the valley against 2 (WS - z0) / side slope, within a cell.
  for (int col = 5; col < 85; col += 10) {
    int wet = 0;
    for (int row = 0; row < 60; ++row) wet += std::isnan(sink.Depth(col, row)) ? 0 : 1;
    const double x = Centre(v, col, 0).x;
    // At x = 55 ft the river is 9.945 ft deep, which gives a width of 2 * 9.945 / 0.05 = 397.8 ft.
    // Counting whole cells may miss this by half a cell at each side.
    EXPECT_NEAR(wet * 10.0, 2 * (VSurface(x) - VGround(x, 0)) / 0.05, 10.0) << "x = " << x;
  }
  // The flood's half width is at most 199 ft at the cut lines, well inside their ends at 290 ft.
  EXPECT_TRUE(s.short_sections.empty());
  EXPECT_TRUE(s.warnings.empty());
}

TEST(MapFlood, VelocityHazardAndTimesFollowTheLocalDepth) {
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 290, VGround);
  ValleyWater w = WaterOf(kStations.size(), [](std::size_t i) { return VSurface(kStations[i]); });
  // Both unit systems run on the same answer, which stays in feet; the expected lengths and
  // velocities are scaled, while the hazard is expected to be the same.
  for (MapOptions options : {MapOptions{}, MapOptions{.si = true}}) {
    WholeMapSink sink(v.ground.frame);
    Map(v, w, sink, options);
    const double scale = options.si ? 0.3048 : 1.0;
    const int col = 34;  // x = 345 ft, t = 0.475 between sections 2 and 3
    // These rows lie 5, 75 and 145 ft from the river, with depths of 9.405, 5.905 and 2.405 ft.
    for (int row : {29, 22, 15}) {
      const terrain::Point p = Centre(v, col, row);
      const std::size_t k = static_cast<std::size_t>(row) * 100 + col;
      const double depth = VSurface(p.x) - VGround(p.x, p.y);
      const double velocity = 1.486 / 0.05 * std::pow(depth, 2.0 / 3.0) * std::sqrt(0.001);
      EXPECT_NEAR(sink.depth[k], depth * scale, 1e-5);
      EXPECT_NEAR(sink.water_surface[k], VSurface(p.x) * scale, 1e-4);
      EXPECT_NEAR(sink.velocity[k], velocity * scale, 1e-5);
      EXPECT_EQ(sink.hazard[k],
                static_cast<std::uint8_t>(HazardOf(depth * 0.3048, velocity * 0.3048)));
      // The sections' times are interpolated like the surface when there are no hydrographs.
      EXPECT_NEAR(sink.time_max_depth_h[k], 2.0 + 0.475, 1e-6);
      EXPECT_TRUE(sink.arrival_h.empty());  // the classic answer has no stage hydrograph
    }
    // Deeper water in the channel runs faster than the shallow edge.
    EXPECT_GT(sink.velocity[29 * 100 + col], sink.velocity[15 * 100 + col]);
  }
}

TEST(MapFlood, PitBehindARidgeStaysDryUntilTheWaterTopsTheRidge) {
  // Floor at 95 within 100 ft of the river, a ridge at 105 to 120 ft, a pit
  // at 90 to 200 ft, high ground beyond.
  auto z = [](double, double y) {
    const double a = std::abs(y);
    return a < 100 ? 95.0 : a < 120 ? 105.0 : a < 200 ? 90.0 : 110.0;
  };
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 290, z);
  struct Case {
    double surface;
    bool pit_wet;
  };
  // At 100 ft the pit's ground at 90 ft is under the surface, yet the ridge at 105 ft keeps it
  // from connecting. At 106 ft the ridge carries 1 ft of water and the fill passes over it.
  for (const Case c : {Case{100, false}, Case{106, true}}) {
    WholeMapSink sink(v.ground.frame);
    Map(v, WaterOf(kStations.size(), [&](std::size_t) { return c.surface; }), sink);
    EXPECT_FALSE(std::isnan(sink.Depth(40, 30))) << "floor, surface " << c.surface;
    // Rows 15 and 45 are the pits on either side of the river, about 150 ft away; row 18 is the
    // ridge at 115 ft.
    EXPECT_EQ(!std::isnan(sink.Depth(40, 15)), c.pit_wet) << "pit, surface " << c.surface;
    EXPECT_EQ(!std::isnan(sink.Depth(40, 45)), c.pit_wet) << "pit, surface " << c.surface;
    EXPECT_EQ(!std::isnan(sink.Depth(40, 18)), c.surface > 105) << "ridge";
  }
}

TEST(MapFlood, NamesTheSectionsTooShortForTheFlood) {
  // The flood's half width falls from 192 ft at section 1 to 64 ft at section 5.
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 150, VGround);
  WholeMapSink sink(v.ground.frame);
  const FloodMapSummary s = Map(
      v, WaterOf(kStations.size(), [](std::size_t i) { return 100 - 0.01 * kStations[i]; }), sink);
  // The half width is 200 - 0.16 x: 192, 160, 128, 96 and 64 ft at the five stations. The first
  // two pass the lines' ends at 150 ft; the third stays short even of the cell centres at 135 ft,
  // the nearest to the river that the search round the end reaches.
  EXPECT_EQ(s.short_sections, (std::vector<int>{1, 2}));
  ASSERT_EQ(s.warnings.size(), 1u);
  EXPECT_EQ(s.warnings[0].code, "map_sections_too_short");
  EXPECT_NE(s.warnings[0].sentence.find("sections 1, 2"), std::string::npos)
      << s.warnings[0].sentence;
  // The map stops at the cut lines' ends.
  EXPECT_TRUE(std::isnan(sink.Depth(10, 30 - 16)));
}

TEST(MapFlood, BlocksOfAnyHeightGiveTheSameMap) {
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 290, VGround);
  const ValleyWater w =
      WaterOf(kStations.size(), [](std::size_t i) { return VSurface(kStations[i]); });
  WholeMapSink whole(v.ground.frame);
  Map(v, w, whole, MapOptions{.block_rows = 1000});
  EXPECT_EQ(whole.blocks, 1);
  // The heights cover single rows, an uneven division (9 blocks, the last of 4 rows) and a last
  // block of one row.
  for (int rows : {1, 7, 59}) {
    WholeMapSink sink(v.ground.frame);
    Map(v, w, sink, MapOptions{.block_rows = rows});
    EXPECT_EQ(sink.blocks, (60 + rows - 1) / rows);
    ASSERT_EQ(sink.depth.size(), whole.depth.size());
    // The bytes are compared because dry cells hold NaN, which is not equal to itself and would
    // fail a comparison of the vectors.
    EXPECT_EQ(std::memcmp(sink.depth.data(), whole.depth.data(), whole.depth.size() * 4), 0);
    EXPECT_EQ(std::memcmp(sink.velocity.data(), whole.velocity.data(), whole.depth.size() * 4), 0);
    EXPECT_EQ(sink.hazard, whole.hazard);
  }
}

TEST(MapFlood, StageHydrographsGiveArrivalDurationAndTimeOfMaximum) {
  // Flat floor at 95 ft; every section's stage rises 2 ft an hour from 95 ft
  // to 105 ft at 5 h and falls back by 10 h.
  const SyntheticValley v = MakeValley(100, 60, 10, kStations, 290, [](double, double y) {
    return std::abs(y) < 100 ? 95.0 : 120.0;
  });
  ValleyWater w = WaterOf(kStations.size(), [](std::size_t) { return 105.0; });
  w.has_hydrographs = true;
  for (SectionWater& s : w.sections) {
    for (int k = 0; k <= 20; ++k) {
      const double t = 0.5 * k;
      s.time_h.push_back(t);
      s.stage_ft.push_back(95 + 2 * (t <= 5 ? t : 10 - t));
    }
  }
  WholeMapSink sink(v.ground.frame);
  // The level to cross is 97 ft, which the stage meets exactly at the samples of 1 h and 9 h. An
  // excess of 0 counts as not above, so the arrival is interpolated from the sample at 1 h to 1 +
  // 0.5 * 0 / 1 = 1 h.
  Map(v, w, sink, MapOptions{.arrival_depth_ft = 2.0});
  const std::size_t k = 30 * 100 + 40;
  EXPECT_NEAR(sink.arrival_h[k], 1.0, 1e-6);   // 2 ft above the ground at 1 h
  EXPECT_NEAR(sink.duration_h[k], 8.0, 1e-6);  // until 9 h
  EXPECT_NEAR(sink.time_max_depth_h[k], 5.0, 1e-6);
  EXPECT_NEAR(sink.depth[k], 10.0, 1e-6);
}

TEST(MapFlood, RefusesInputsThatDoNotFit) {
  const SyntheticValley v = MakeValley(20, 20, 10, {50, 150}, 90, VGround);
  struct Case {
    const char* name;
    std::function<void(terrain::ValleyGeometry&, ValleyWater&)> spoil;
    const char* message;
  };
  // Each case breaks one rule of the inputs, and the whole message is compared, so the section it
  // names is checked as well.
  const Case cases[] = {
      {"one section fewer", [](auto&, ValleyWater& w) { w.sections.pop_back(); },
       "the answer has 1 sections but the geometry has 2 cut lines"},
      {"one cut line",
       [](terrain::ValleyGeometry& g, ValleyWater& w) {
         g.cut_lines.pop_back();
         w.sections.pop_back();
       },
       "the geometry has 1 cut lines; a map needs at least 2"},
      {"no Manning n", [](auto&, ValleyWater& w) { w.sections[1].manning_n = 0; },
       "section 2: the friction slope, Manning n or water surface is not usable"},
      {"hydrographs on other times",
       [](auto&, ValleyWater& w) {
         w.has_hydrographs = true;
         // Sizes and stages fit and the second time alone differs, so the refusal can come from
         // nothing but the comparison of the times.
         w.sections[0].time_h = {0, 1};
         w.sections[0].stage_ft = {90, 91};
         w.sections[1].time_h = {0, 2};
         w.sections[1].stage_ft = {90, 91};
       },
       "section 2: the stage hydrograph is not on the times of the others"},
  };
  for (const Case& c : cases) {
    // Fresh copies keep one case's damage out of the next.
    terrain::ValleyGeometry g = v.geometry;
    ValleyWater w = WaterOf(2, [](std::size_t) { return 95.0; });
    c.spoil(g, w);
    GridGroundSource ground(v.ground);
    WholeMapSink sink(v.ground.frame);
    std::string error;
    EXPECT_FALSE(MapFlood(g, w, {}, ground, sink, error)) << c.name;
    EXPECT_EQ(error, c.message) << c.name;
  }
}

}  // namespace
}  // namespace flumex::maps
