// Terrain models read through GDAL: frames, units, NoData, bilinear ground,
// the warp of a terrain in degrees, and the terrains that are refused.
#include "terrain/dem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/scratch_test_support.h"
#include "core/units.h"
#include "terrain/terrain_test_support.h"

namespace flumex::terrain {
namespace {

using ::testing::HasSubstr;
using testing::SyntheticTerrain;
using testing::WriteSyntheticTerrain;

// A tilted plane: bilinear sampling reproduces it exactly between centres.
double Plane(double x, double y) {
  // The plane is 100 at (500000, 4000000), gains 0.01 per metre eastward and gains 0.02 per metre
  // southward. At (500055, 3999955) that is 100 + 0.55 + 0.90 = 101.45.
  return 100 + 0.01 * (x - 500000) - 0.02 * (y - 4000000);
}

// The frame is given as left edge, top edge, cell width, cell height, columns and rows. It spans x
// from 500000 to 500400 and, with rows running south from the top edge, y from 4000000 down to
// 3999700.
SyntheticTerrain SmallUtm() {
  SyntheticTerrain t;
  t.frame = {500000, 4000000, 10, 10, 40, 30};
  return t;
}

TEST(Dem, ProjectedTerrainGivesItsFrameUnitsAndGround) {
  ScratchFolder dir;
  SyntheticTerrain t = SmallUtm();
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "plane.tif", t, Plane));
  std::string error;
  std::vector<Warning> notices;
  auto dem = Dem::Open(dir / "plane.tif", {}, &error, &notices);
  ASSERT_NE(dem, nullptr) << error;
  EXPECT_TRUE(notices.empty());
  EXPECT_FALSE(dem->warped());
  EXPECT_EQ(dem->frame().cols, 40);
  EXPECT_EQ(dem->frame().rows, 30);
  EXPECT_DOUBLE_EQ(dem->frame().x0, 500000);
  EXPECT_DOUBLE_EQ(dem->frame().dy, 10);
  EXPECT_DOUBLE_EQ(dem->horizontal_unit_m(), 1);
  EXPECT_DOUBLE_EQ(dem->vertical_unit_m(), 1);
  EXPECT_THAT(dem->crs_wkt(), HasSubstr("UTM zone 15N"));

  Grid grid;
  // The arguments are first column, first row, columns and rows. Column 5 starts at 500000 + 5 *
  // 10 = 500050 and row 4 at 4000000 - 4 * 10 = 3999960, the corner expected below.
  ASSERT_TRUE(dem->ReadWindow(5, 4, 10, 8, &grid, &error)) << error;
  EXPECT_DOUBLE_EQ(grid.frame.x0, 500050);
  EXPECT_DOUBLE_EQ(grid.frame.y0, 3999960);
  // A cell's value belongs to its centre, not its corner.
  EXPECT_NEAR(grid.at(0, 0), Plane(500055, 3999955), 1e-4);
  // This point lies between the centres 500065 and 500075 east and 3999935 and 3999925 north, so
  // four cells share in the result.
  EXPECT_NEAR(SampleBilinear(grid, {500071.5, 3999930.25}), Plane(500071.5, 3999930.25), 1e-4);
  EXPECT_TRUE(std::isnan(SampleBilinear(grid, {500051, 3999930})));  // west of the first centre

  // A window reaching past the grid is clipped to it.
  ASSERT_TRUE(dem->ReadWindow(35, -3, 10, 5, &grid, &error)) << error;
  // Columns 35 to 44 are cut to 35 to 39, which leaves 5; rows -3 to 1 are cut to 0 and 1, which
  // leaves 2.
  EXPECT_EQ(grid.frame.cols, 5);
  EXPECT_EQ(grid.frame.rows, 2);
  // The box touches columns 10 and 11, yet 4 columns come back. Bilinear sampling near the sides
  // of the box needs that room: 500101 lies west of the centre of column 10 at 500105.
  ASSERT_TRUE(dem->ReadBox(500101, 3999801, 500119, 3999819, &grid, &error)) << error;
  EXPECT_EQ(grid.frame.cols, 4);
  EXPECT_NEAR(SampleBilinear(grid, {500110, 3999810}), Plane(500110, 3999810), 1e-4);
}

TEST(Dem, NoDataIsNeverGround) {
  ScratchFolder dir;
  SyntheticTerrain t = SmallUtm();
  // The hole takes in the centres 500205 and 500215, columns 20 and 21, in the ten rows whose
  // centres run from 3999995 down to 3999905.
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "holes.tif", t, [](double x, double y) {
    return x > 500200 && x < 500220 && y > 3999900 ? -9999.0 : Plane(x, y);
  }));
  std::string error;
  auto dem = Dem::Open(dir / "holes.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  Grid grid;
  ASSERT_TRUE(dem->ReadWindow(0, 0, 40, 30, &grid, &error)) << error;
  EXPECT_TRUE(std::isnan(grid.at(20, 0)));
  // The centres on either side, 500205 and 500215, are both in the hole.
  EXPECT_TRUE(std::isnan(SampleBilinear(grid, {500212, 3999950})));
  // Here the western centre, 500195, has ground and the eastern one, 500205, has none. A single
  // missing corner must make the sample NaN, or the NoData value would leak into the elevation.
  EXPECT_TRUE(std::isnan(SampleBilinear(grid, {500198, 3999950})));  // beside a hole
  EXPECT_FALSE(std::isnan(SampleBilinear(grid, {500150, 3999950})));
}

TEST(Dem, VerticalUnitsFromTheRasterOrTheOption) {
  ScratchFolder dir;
  SyntheticTerrain feet = SmallUtm();
  feet.unit = "ft";
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "feet.tif", feet, Plane));
  SyntheticTerrain silent = SmallUtm();
  silent.unit = "";
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "silent.tif", silent, Plane));
  std::string error;
  auto dem = Dem::Open(dir / "feet.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  EXPECT_DOUBLE_EQ(dem->vertical_unit_m(), kMetresPerFoot);
  // The option gives the vertical unit in metres and fills in for a raster that names none.
  dem = Dem::Open(dir / "silent.tif", {kMetresPerFoot}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  EXPECT_DOUBLE_EQ(dem->vertical_unit_m(), kMetresPerFoot);

  // With neither the raster nor the option naming a unit, opening fails; metres are not assumed.
  EXPECT_EQ(Dem::Open(dir / "silent.tif", {}, &error, nullptr), nullptr);
  EXPECT_THAT(error, HasSubstr("silent.tif: the terrain model does not say in which units"));
  EXPECT_THAT(error, HasSubstr("--z-units m or --z-units ft"));
  // The option does not override a unit the raster states: 1.0 against feet is refused as a
  // contradiction.
  EXPECT_EQ(Dem::Open(dir / "feet.tif", {1.0}, &error, nullptr), nullptr);
  EXPECT_THAT(error, HasSubstr("elevations are in feet, not in the metres --z-units gives"));

  // Zero stands for a name that is not recognised. The two feet must stay apart: 1200 / 3937 is
  // about 0.3048006, not 0.3048, and the comparison below is exact.
  for (const auto& [name, metres] :
       std::vector<std::pair<std::string, double>>{{"m", 1},
                                                   {"Metre", 1},
                                                   {"meters", 1},
                                                   {"ft", 0.3048},
                                                   {"foot", 0.3048},
                                                   {"US survey foot", 1200.0 / 3937.0},
                                                   {"ftUS", 1200.0 / 3937.0},
                                                   {"furlong", 0},
                                                   {"", 0}}) {
    EXPECT_EQ(VerticalUnitMetres(name), metres) << name;
  }
}

TEST(Dem, TerrainInDegreesIsWarpedToTheUtmZoneOfItsCentre) {
  ScratchFolder dir;
  SyntheticTerrain t;
  t.epsg = 4326;
  // Around 93.5 W, 36.1 N: UTM zone 15 north.
  t.frame = {-93.52, 36.12, 0.0002, 0.0002, 200, 150};
  // The ground is linear in longitude and latitude, so the expected elevation can be worked out at
  // any point. It changes by 1000 per degree, or 0.2 per cell of 0.0002 degrees.
  ASSERT_TRUE(WriteSyntheticTerrain(
      dir / "degrees.tif", t, [](double lon, double lat) { return 300 + 1000 * (lon + lat); }));
  std::string error;
  std::vector<Warning> notices;
  auto dem = Dem::Open(dir / "degrees.tif", {}, &error, &notices);
  ASSERT_NE(dem, nullptr) << error;
  EXPECT_TRUE(dem->warped());
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, "terrain_warped_to_utm");
  EXPECT_EQ(notices[0].sentence,
            "The terrain model is in degrees; it is read warped to UTM zone 15 north.");
  EXPECT_THAT(dem->crs_wkt(), HasSubstr("UTM zone 15N"));
  // 0.0002 degrees is about 18 m north-south and 14.5 m east-west here.
  EXPECT_GT(dem->frame().dx, 10);
  EXPECT_LT(dem->frame().dx, 25);
  // The central meridian of zone 15, 93 W, has easting 500000. The terrain lies about half a
  // degree west of it, so its left edge falls below that.
  EXPECT_GT(dem->frame().x0, 400000);
  EXPECT_LT(dem->frame().x0, 500000);

  // The middle of the grid holds the ground of the point it is at.
  OGRSpatialReference utm, geo;
  utm.importFromWkt(dem->crs_wkt().c_str());
  // Both systems must take x or longitude first. By its own definition EPSG 4326 puts latitude
  // first, and the transform would then return the pair swapped.
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  geo.importFromEPSG(4326);
  geo.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> to_geo(
      OGRCreateCoordinateTransformation(&utm, &geo));
  ASSERT_NE(to_geo, nullptr);
  Grid grid;
  ASSERT_TRUE(dem->ReadWindow(0, 0, dem->frame().cols, dem->frame().rows, &grid, &error));
  // Half the width is added to the left edge, but half the height is taken from y0, because y0 is
  // the top.
  double x = dem->frame().x0 + dem->frame().cols * dem->frame().dx / 2;
  double y = dem->frame().y0 - dem->frame().rows * dem->frame().dy / 2;
  // Sample before the transform, which overwrites x and y in place with longitude and latitude.
  const double z = SampleBilinear(grid, {x, y});
  ASSERT_TRUE(to_geo->Transform(1, &x, &y));
  // At 1000 per degree, 0.02 allows an error of 0.00002 degrees, a tenth of a source cell.
  EXPECT_NEAR(z, 300 + 1000 * (x + y), 0.02);
  // The corners of the warped grid lie outside the source: NoData there.
  EXPECT_TRUE(std::isnan(grid.at(0, 0)) || std::isnan(grid.at(grid.frame.cols - 1, 0)));
}

TEST(Dem, TerrainsThatCannotBeUsedAreRefusedNamingTheFile) {
  ScratchFolder dir;
  SyntheticTerrain no_crs = SmallUtm();
  // Code 0 makes the test raster one without a coordinate system.
  no_crs.epsg = 0;
  ASSERT_TRUE(WriteSyntheticTerrain(dir / "nocrs.tif", no_crs, Plane));
  MakeFile(dir / "notes.txt", "not a raster\n");
  struct Case {
    std::string file;
    std::string message;
  };
  // A text file and a missing file share one message; the file name in front tells them apart.
  for (const Case& c : std::vector<Case>{
           {"nocrs.tif", "nocrs.tif: the terrain model has no coordinate system"},
           {"notes.txt", "notes.txt: not a terrain model GDAL can read as a raster"},
           {"missing.tif", "missing.tif: not a terrain model GDAL can read as a raster"},
       }) {
    // A fresh string for each case keeps the message of an earlier one from passing the check.
    std::string error;
    EXPECT_EQ(Dem::Open(dir / c.file, {}, &error, nullptr), nullptr) << c.file;
    EXPECT_THAT(error, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace flumex::terrain
