// Sections cut from synthetic terrains with known answers: a prismatic
// trapezoidal valley straight and curved, the same valley in degrees, a pit
// behind a ridge, a box-shaped reservoir, and the inputs that are refused.
#include "terrain/valley_cut.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "core/scratch_test_support.h"
#include "core/units.h"
#include "terrain/polyline.h"
#include "terrain/terrain_test_support.h"

namespace flumex::terrain {
namespace {

using ::testing::HasSubstr;
using testing::SyntheticTerrain;
using testing::WriteLines;
using testing::WriteSyntheticTerrain;

constexpr double kFt = kMetresPerFoot;
constexpr double kMile = kMetresPerMile;

// The valley: a trapezoid of bottom width kBottom and side slopes kSide
// (horizontal to vertical) falling kSlope per metre downstream.
constexpr double kBottom = 60;    // m
constexpr double kSide = 4;       // m/m
constexpr double kSlope = 0.002;  // m/m
constexpr double kTop0 = 300;     // m, the bottom where the valley starts
constexpr double kCell = 5;       // m

double Valley(double along, double across) {
  return kTop0 - kSlope * along + std::max(0.0, std::abs(across) - kBottom / 2) / kSide;
}

// The straight valley runs east along y = 4000000 from x = 500000.
double Straight(double x, double y) {
  return Valley(x - 500000, y - 4000000);
}

SyntheticTerrain StraightTerrain() {
  SyntheticTerrain t;
  t.frame = {500000, 4001000, kCell, kCell, 2000, 400};
  return t;
}

// The dam at x = 501000 and a pool 20 m above its invert.
CutOptions StraightOptions(const std::string& line) {
  CutOptions o;
  o.centerline_path = line;
  o.every_m = 0.5 * kMile;
  o.levels = 5;
  o.pool_m = Valley(1000, 0) + 20;
  return o;
}

void ExpectTrapezoid(const ValleyCut& cut, double dam_along, double cell) {
  for (const CutSection& s : cut.sections) {
    const double along = dam_along + s.river_mile * kMile;
    EXPECT_NEAR(s.invert_ft * kFt, Valley(along, 0), kSlope * cell + 1e-3) << s.section;
    ASSERT_EQ(s.levels.size(), 5u);
    EXPECT_NEAR(s.levels.back().elevation_ft - s.invert_ft, 30 / kFt, 0.05);
    for (const CutLevel& level : s.levels) {
      const double depth = (level.elevation_ft - s.invert_ft) * kFt;
      EXPECT_NEAR(level.active_width_ft * kFt, kBottom + 2 * kSide * depth, cell)
          << "section " << s.section << " depth " << depth;
      EXPECT_NEAR(level.inactive_width_ft, 0, 1e-9);
      EXPECT_DOUBLE_EQ(level.manning_n, 0.04);
    }
  }
}

TEST(ValleyCut, StraightTrapezoidGivesItsInvertWidthsAndMiles) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "valley.tif", StraightTerrain(), Straight));
  ASSERT_TRUE(WriteLines(dir / "river.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {505000, 4000000}, {509000, 4000000}}}));
  std::string error;
  auto dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, StraightOptions(dir / "river.geojson"), &cut, &error)) << error;
  ASSERT_EQ(cut.sections.size(), 10u);  // 0 to 4.5 miles of the 4.97
  for (std::size_t i = 0; i < cut.sections.size(); ++i) {
    EXPECT_NEAR(cut.sections[i].river_mile, 0.5 * static_cast<double>(i), 1e-9);
  }
  ExpectTrapezoid(cut, 1000, kCell);
  // The cut lines run from the left (north) bank to the right, across the line.
  const CutLine& dam = cut.geometry.cut_lines[0];
  EXPECT_GT(dam.line.front().y, 4000000);
  EXPECT_LT(dam.line.back().y, 4000000);
  EXPECT_NEAR(dam.line.front().x, 501000, 1e-6);
  // The valley upstream reaches the terrain's edge below the pool.
  EXPECT_FALSE(cut.reservoir.held);
  EXPECT_THAT(cut.reservoir.why_not, HasSubstr("edge of the terrain"));
}

TEST(ValleyCut, RiverLineDrawnUphillIsReversedWithANotice) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "valley.tif", StraightTerrain(), Straight));
  ASSERT_TRUE(
      WriteLines(dir / "river.gpkg", "GPKG", 32615, {{{509000, 4000000}, {501000, 4000000}}}));
  std::string error;
  auto dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, StraightOptions(dir / "river.gpkg"), &cut, &error)) << error;
  ASSERT_FALSE(cut.notices.empty());
  EXPECT_EQ(cut.notices[0].code, "river_line_reversed");
  EXPECT_NEAR(cut.geometry.river_line.front().x, 501000, 1e-6);
  ExpectTrapezoid(cut, 1000, kCell);
}

// The curved valley follows an arc of radius kRadius about (505000, 3996000)
// clockwise from 115 degrees to 65 degrees.
constexpr double kRadius = 4000;
constexpr double kCx = 505000, kCy = 3996000;
constexpr double kStartDeg = 115;

double Curved(double x, double y) {
  const double r = std::hypot(x - kCx, y - kCy);
  const double theta = std::atan2(y - kCy, x - kCx) * 180 / std::numbers::pi;
  return Valley(kRadius * (kStartDeg - theta) * std::numbers::pi / 180, r - kRadius);
}

TEST(ValleyCut, CurvedTrapezoidGivesTheSameWidthsAcrossItsBends) {
  ScratchFolder dir;
  SyntheticTerrain t;
  t.frame = {501000, 4001000, kCell, kCell, 1600, 500};
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "curved.tif", t, Curved));
  std::vector<Point> arc;
  for (double deg = kStartDeg; deg >= 65 - 1e-9; deg -= 0.5) {
    const double a = deg * std::numbers::pi / 180;
    arc.push_back({kCx + kRadius * std::cos(a), kCy + kRadius * std::sin(a)});
  }
  ASSERT_TRUE(WriteLines(dir / "river.geojson", "GeoJSON", 32615, {arc}));
  std::string error;
  auto dem = Dem::Open(dir / "curved.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  CutOptions o = StraightOptions(dir / "river.geojson");
  o.pool_m = Valley(0, 0) + 20;
  o.every_m = 0;
  o.stations_m = {0, 0.5 * kMile, 1.0 * kMile, 1.5 * kMile, 2.0 * kMile, 2.1 * kMile};
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, o, &cut, &error)) << error;
  ASSERT_EQ(cut.sections.size(), 6u);
  ExpectTrapezoid(cut, 0, kCell);
  // The river miles are measured along the arc, within a cell.
  const double arc_miles = kRadius * 50 * std::numbers::pi / 180 / kMile;
  EXPECT_NEAR(cut.geometry.river_line_miles.back(), arc_miles, kCell / kMile);
}

TEST(ValleyCut, GeographicTerrainGivesTheProjectedWidths) {
  ScratchFolder dir;
  // The straight valley's ground at each cell centre given in degrees.
  OGRSpatialReference utm, geo;
  utm.importFromEPSG(32615);
  geo.importFromEPSG(4326);
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  geo.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> to_utm(
      OGRCreateCoordinateTransformation(&geo, &utm));
  std::unique_ptr<OGRCoordinateTransformation> to_geo(
      OGRCreateCoordinateTransformation(&utm, &geo));
  double x[2] = {500000, 510000}, y[2] = {4001000, 3999000};
  ASSERT_TRUE(to_geo->Transform(2, x, y));
  SyntheticTerrain t;
  t.epsg = 4326;
  t.frame = {x[0],
             y[0],
             0.00006,
             0.00005,
             static_cast<int>((x[1] - x[0]) / 0.00006),
             static_cast<int>((y[0] - y[1]) / 0.00005)};
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "degrees.tif", t, [&](double lon, double lat) {
    to_utm->Transform(1, &lon, &lat);
    return Straight(lon, lat);
  }));
  double lx[2] = {501000, 509000}, ly[2] = {4000000, 4000000};
  ASSERT_TRUE(to_geo->Transform(2, lx, ly));
  ASSERT_TRUE(
      WriteLines(dir / "river.geojson", "GeoJSON", 4326, {{{lx[0], ly[0]}, {lx[1], ly[1]}}}));
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "valley.tif", StraightTerrain(), Straight));
  ASSERT_TRUE(WriteLines(dir / "river_utm.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {509000, 4000000}}}));

  std::string error;
  std::vector<Warning> notices;
  auto dem = Dem::Open(dir / "degrees.tif", {}, &error, &notices);
  ASSERT_NE(dem, nullptr) << error;
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, StraightOptions(dir / "river.geojson"), &cut, &error)) << error;
  auto projected_dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ValleyCut projected;
  ASSERT_TRUE(
      CutValley(*projected_dem, StraightOptions(dir / "river_utm.geojson"), &projected, &error))
      << error;
  ASSERT_EQ(cut.sections.size(), projected.sections.size());
  for (std::size_t i = 0; i < cut.sections.size(); ++i) {
    const CutSection& a = cut.sections[i];
    const CutSection& b = projected.sections[i];
    EXPECT_NEAR(a.river_mile, b.river_mile, 0.005 * b.river_mile + 1e-9);
    const double top = b.levels.back().active_width_ft;
    // The projected section's widths at the geographic one's levels above
    // the invert (the width at the invert itself hangs on a cell or two).
    for (std::size_t k = 1; k < a.levels.size(); ++k) {
      const CutLevel& level = a.levels[k];
      double expected = b.levels.front().active_width_ft;
      for (std::size_t j = 1; j < b.levels.size(); ++j) {
        const CutLevel& lo = b.levels[j - 1];
        const CutLevel& hi = b.levels[j];
        if (level.elevation_ft <= hi.elevation_ft || j + 1 == b.levels.size()) {
          const double f =
              (level.elevation_ft - lo.elevation_ft) / (hi.elevation_ft - lo.elevation_ft);
          expected = lo.active_width_ft + f * (hi.active_width_ft - lo.active_width_ft);
          break;
        }
      }
      EXPECT_NEAR(level.active_width_ft, expected, 0.005 * top) << "section " << a.section;
    }
  }
}

// A tight meander: the river runs east 2 km, turns north round a half circle
// of 100 m and comes back west 200 m further north; the ground between the
// two reaches never rises to the dam's height, so the default cut lines of
// the first reach would run on across the second. They end instead on the
// divide halfway between the two.
TEST(ValleyCut, CutLineEndsOnTheDivideBeforeTheMeanderComesBack) {
  ScratchFolder dir;
  std::vector<Point> meander{{501000, 4000000}, {503000, 4000000}};
  for (int k = 1; k < 36; ++k) {
    const double a = -std::numbers::pi / 2 + std::numbers::pi * k / 36;
    meander.push_back({503000 + 100 * std::cos(a), 4000100 + 100 * std::sin(a)});
  }
  meander.push_back({503000, 4000200});
  meander.push_back({500900, 4000200});
  const Polyline river(meander);
  SyntheticTerrain t;
  t.frame = {500700, 4000600, kCell, kCell, 700, 200};
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "meander.tif", t, [&](double x, double y) {
    double offset = 0;
    const double along = river.Project({x, y}, &offset);
    return Valley(along, offset);
  }));
  ASSERT_TRUE(WriteLines(dir / "river.geojson", "GeoJSON", 32615, {meander}));
  std::string error;
  auto dem = Dem::Open(dir / "meander.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  CutOptions o = StraightOptions(dir / "river.geojson");
  o.pool_m = Valley(0, 0) + 20;
  o.every_m = 0;
  o.stations_m = {0, 400, 800, 1200};
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, o, &cut, &error)) << error;
  bool told = false;
  for (const Warning& w : cut.notices) {
    told |=
        w.code == "cut_lines_shortened" &&
        w.sentence.find("sections 1, 2, 3 and 4 were shortened at the divide") != std::string::npos;
  }
  EXPECT_TRUE(told);
  ASSERT_EQ(cut.geometry.cut_lines.size(), 4u);
  for (const CutLine& line : cut.geometry.cut_lines) {
    // Left bank first: the left end on the divide, 100 m north of the first reach.
    EXPECT_NEAR(line.line.front().y, 4000100, kCell) << line.section;
    EXPECT_LT(line.line.back().y, 4000000) << line.section;
    // The cut line meets the river line only at its centre.
    int crossings = 0;
    for (std::size_t a = 0; a + 1 < line.line.size(); ++a) {
      for (std::size_t b = 0; b + 1 < meander.size(); ++b) {
        const auto x = SegmentsCross(line.line[a], line.line[a + 1], meander[b], meander[b + 1]);
        if (!x) continue;
        const Point at{line.line[a].x + x->ta * (line.line[a + 1].x - line.line[a].x),
                       line.line[a].y + x->ta * (line.line[a + 1].y - line.line[a].y)};
        crossings += Distance(at, line.line[1]) > kCell ? 1 : 0;
      }
    }
    EXPECT_EQ(crossings, 0) << line.section;
  }
  // The widths stop at the divide: no level takes in the second reach.
  for (const CutSection& s : cut.sections) {
    for (const CutLevel& level : s.levels) {
      EXPECT_NEAR(level.inactive_width_ft, 0, 1e-9) << s.section;
      const double depth = (level.elevation_ft - s.invert_ft) * kFt;
      const double half = std::min(kBottom / 2 + kSide * depth, 100.0);
      EXPECT_LE(level.active_width_ft * kFt, half + kBottom / 2 + kSide * depth + kCell)
          << s.section;
    }
  }
}

// A trench behind a ridge on the left bank: water in it is cut off from the
// channel, inactive width, never active.
TEST(ValleyCut, PitBehindARidgeIsInactiveWidth) {
  ScratchFolder dir;
  auto ground = [](double x, double y) {
    const double across = y - 4000000;
    const double valley = Straight(x, y);
    const double invert = Straight(x, 4000000);
    if (across < 190 || across > 290) return valley;
    // From the ridge top 40 m above the invert down 1:1 to a floor 10 m above it.
    const double from_edge = std::min(across - 190, 290 - across);
    return invert + std::max(10.0, 40 - from_edge);
  };
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "pit.tif", StraightTerrain(), ground));
  ASSERT_TRUE(WriteLines(dir / "river.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {509000, 4000000}}}));
  std::string error;
  auto dem = Dem::Open(dir / "pit.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  CutOptions o = StraightOptions(dir / "river.geojson");
  o.width_m = 800;
  o.levels = 8;
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, o, &cut, &error)) << error;
  for (const CutSection& s : cut.sections) {
    for (const CutLevel& level : s.levels) {
      const double depth = (level.elevation_ft - s.invert_ft) * kFt;
      const double pit = depth <= 10 ? 0 : 40 + 2 * (depth - 10);
      EXPECT_NEAR(level.active_width_ft * kFt, kBottom + 2 * kSide * depth, kCell) << depth;
      EXPECT_NEAR(level.inactive_width_ft * kFt, pit, kCell) << depth;
    }
    // The levels follow the width curve: one sits where the pit starts to fill.
    bool at_pit_floor = false;
    for (const CutLevel& level : s.levels) {
      at_pit_floor |= std::abs((level.elevation_ft - s.invert_ft) * kFt - 10) < 1;
    }
    EXPECT_TRUE(at_pit_floor) << "section " << s.section;
  }
}

// A box 50 m deep behind the dam: a floor 100 m above datum, walls to 200 m;
// below the dam the channel falls on at the box's width.
TEST(ValleyCut, BoxReservoirGivesItsVolumeAndArea) {
  ScratchFolder dir;
  SyntheticTerrain t;
  t.frame = {500000, 4001000, kCell, kCell, 800, 400};
  // Columns 40 to 200 (x 500200 to 501005), rows 160 to 240 (y 4000200 to 3999800).
  auto ground = [](double x, double y) {
    const bool inside_y = y > 3999800 && y < 4000200;
    if (!inside_y) return 200.0;
    if (x < 500200) return 200.0;
    return x < 501005 ? 100.0 : 100.0 - 0.002 * (x - 501005);
  };
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "box.tif", t, ground));
  ASSERT_TRUE(WriteLines(dir / "river.geojson", "GeoJSON", 32615,
                         {{{501002.5, 4000000}, {503000, 4000000}, {503900, 4000000}}}));
  std::string error;
  auto dem = Dem::Open(dir / "box.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  CutOptions o;
  o.centerline_path = dir / "river.geojson";
  o.stations_m = {0, 1000, 2000};
  o.pool_m = 150;
  o.width_m = 700;
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, o, &cut, &error)) << error;
  ASSERT_TRUE(cut.reservoir.held) << cut.reservoir.why_not;
  // The dam line takes the column at x 501000-501005; the box keeps 160 x 80 cells.
  const double area_m2 = 160 * 80 * kCell * kCell;
  const double acres = area_m2 / (kSquareFeetPerAcre * kFt * kFt);
  EXPECT_NEAR(cut.reservoir.area_acres, acres, 0.01 * acres);
  const double acre_ft = acres * 50 / kFt;
  EXPECT_NEAR(cut.reservoir.volume_acre_ft, acre_ft, 0.01 * acre_ft);
  ASSERT_EQ(cut.reservoir.stage_storage.size(), 20u);
  EXPECT_NEAR(cut.reservoir.stage_storage.front().elevation_ft, 100 / kFt, 1e-6);
  EXPECT_NEAR(cut.reservoir.stage_storage.back().volume_acre_ft, cut.reservoir.volume_acre_ft,
              1e-6);
  // The outline is the box's edge: its corners within a cell of them.
  ASSERT_GE(cut.geometry.reservoir_outline.size(), 4u);
  double xmin = 1e300, xmax = -1e300;
  for (const Point& p : cut.geometry.reservoir_outline)
    xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
  EXPECT_NEAR(xmin, 500200, kCell);
  EXPECT_NEAR(xmax, 501000, kCell);
  // The flat floor is the sign of a terrain flown over the water.
  ASSERT_FALSE(cut.notices.empty());
  EXPECT_EQ(cut.notices.back().code, "reservoir_flat_surface");
}

TEST(ValleyCut, InputsThatCannotGiveAValleyAreRefused) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "valley.tif", StraightTerrain(), [](double x, double y) {
    return x > 506000 && x < 506050 ? -9999.0 : Straight(x, y);
  }));
  ASSERT_TRUE(WriteLines(dir / "outside.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {520000, 4000000}}}));
  ASSERT_TRUE(WriteLines(dir / "holes.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {509000, 4000000}}}));
  ASSERT_TRUE(WriteLines(dir / "short.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {505000, 4000000}}}));
  ASSERT_TRUE(
      WriteLines(dir / "crossing.geojson", "GeoJSON", 32615,
                 {{{501500, 4000200}, {501500, 3999800}}, {{502500, 4000200}, {501000, 3999800}}}));
  ASSERT_TRUE(
      WriteLines(dir / "two.geojson", "GeoJSON", 32615,
                 {{{501000, 4000000}, {502000, 4000000}}, {{503000, 4000000}, {504000, 4000000}}}));
  std::string error;
  auto dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  struct Case {
    std::string name;
    std::function<void(CutOptions&)> change;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"outside", [&](CutOptions& o) { o.centerline_path = dir / "outside.geojson"; },
       "the river line leaves the terrain or crosses cells without ground at river mile 3.1"},
      {"nodata", [&](CutOptions& o) { o.centerline_path = dir / "holes.geojson"; },
       "the river line leaves the terrain or crosses cells without ground at river mile 3.1"},
      {"too many stations",
       [&](CutOptions& o) {
         o.centerline_path = dir / "short.geojson";
         o.every_m = 0.01 * kMile;
       },
       "--every 0.010 mi gives 249 stations along the 2.49 miles of the river line; a data set "
       "holds at most 50: use --every 0.051 or more"},
      {"beyond the end",
       [&](CutOptions& o) {
         o.centerline_path = dir / "short.geojson";
         o.every_m = 0;
         o.stations_m = {0, 1 * kMile, 3 * kMile};
       },
       "station 3.000 mi lies beyond the end of the river line at 2.485 mi"},
      {"crossing cut lines",
       [&](CutOptions& o) {
         o.centerline_path = dir / "short.geojson";
         o.cut_lines_path = dir / "crossing.geojson";
       },
       "crossing.geojson: the cut lines of sections 1 and 2 cross each other"},
      {"two river lines", [&](CutOptions& o) { o.centerline_path = dir / "two.geojson"; },
       "two.geojson: the file holds 2 lines; the river line must be one"},
      {"pool below the invert",
       [&](CutOptions& o) {
         o.centerline_path = dir / "short.geojson";
         o.pool_m = Valley(1000, 0) - 1;
       },
       "--pool 974.41 ft is not above the ground at the dam (977.69 ft)"},
      {"no pool",
       [&](CutOptions& o) {
         o.centerline_path = dir / "short.geojson";
         o.pool_m = std::nan("");
       },
       "give the pool elevation at which the dam breaches: --pool ELEV"},
      {"no river line file", [&](CutOptions& o) { o.centerline_path = dir / "none.geojson"; },
       "none.geojson: not a vector file GDAL can read"},
  };
  for (const Case& c : cases) {
    CutOptions o = StraightOptions("");
    c.change(o);
    ValleyCut cut;
    EXPECT_FALSE(CutValley(*dem, o, &cut, &error)) << c.name;
    EXPECT_THAT(error, HasSubstr(c.message)) << c.name;
  }
}

}  // namespace
}  // namespace flumex::terrain

namespace flumex::terrain {
namespace {

// Manning n from a land cover: the channel's bottom in class 1, the valley's
// sides in class 2, on a grid of its own: each level's n is the mean of the
// two weighted by their wetted lengths.
TEST(ValleyCut, ManningNIsTheWettedLengthMeanOfTheLandCover) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "valley.tif", StraightTerrain(), Straight));
  SyntheticTerrain cover;
  cover.frame = {499990, 4001010, 10, 10, 1002, 202};
  cover.unit = "";
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "cover.tif", cover, [](double, double y) {
    return std::abs(y - 4000000) < kBottom / 2 ? 1.0 : 2.0;
  }));
  ASSERT_TRUE(WriteLines(dir / "river.geojson", "GeoJSON", 32615,
                         {{{501000, 4000000}, {509000, 4000000}}}));
  std::string error;
  auto dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  CutOptions o = StraightOptions(dir / "river.geojson");
  o.landcover_path = dir / "cover.tif";
  o.n_table = {{1, 0.03}, {2, 0.1}};
  o.n_table_name = "n.csv";
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, o, &cut, &error)) << error;
  for (const CutSection& s : cut.sections) {
    for (const CutLevel& level : s.levels) {
      const double depth = (level.elevation_ft - s.invert_ft) * kFt;
      const double sides = 2 * kSide * depth;
      const double n = (0.03 * kBottom + 0.1 * sides) / (kBottom + sides);
      // The classes change within a cell of the bottom's edges.
      EXPECT_NEAR(level.manning_n, n, 0.07 * 10 / (kBottom + sides)) << depth;
    }
  }
  o.n_table = {{1, 0.03}};
  EXPECT_FALSE(CutValley(*dem, o, &cut, &error));
  EXPECT_THAT(error, HasSubstr("section 1: land-cover class 2 at"));
  EXPECT_THAT(error, HasSubstr("ft from the left end is not in n.csv"));
}

// The river line traced from the dam gives the sections a drawn one gives.
TEST(ValleyCut, RiverLineTracedFromTheDam) {
  ScratchFolder dir;
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "valley.tif", StraightTerrain(), Straight));
  std::string error;
  auto dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  CutOptions o = StraightOptions("");
  o.from_dam = true;
  o.dam_point = {501000, 4000010};
  o.trace_length_m = 4 * kMile;
  ValleyCut cut;
  ASSERT_TRUE(CutValley(*dem, o, &cut, &error)) << error;
  ASSERT_EQ(cut.sections.size(), 9u);  // 0 to 4 miles
  ExpectTrapezoid(cut, 1000, kCell);
  for (const Point& p : cut.geometry.river_line) EXPECT_LE(std::abs(p.y - 4000000), 30);
}

}  // namespace
}  // namespace flumex::terrain
