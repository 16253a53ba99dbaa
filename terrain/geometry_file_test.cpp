// The geometry GeoPackage: what is written is read back, layer by layer, and
// a file that is not one is refused naming what is wrong.
#include "terrain/geometry_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include "core/scratch_test_support.h"

namespace flumex::terrain {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Writes a small made-up valley to a scratch folder, reads it back and compares the two, so that
// writer and reader are held to the same layers and fields. Example supplies the valley for the
// round trip and for the write that must fail. The other cases cover a valley with nothing in it,
// files that cannot be read, and how the geometry file is named. Each case that touches the disk
// makes its own ScratchFolder, so none depends on another having run.
ValleyGeometry Example() {
  OGRSpatialReference srs;
  srs.importFromEPSG(32615);
  char* wkt = nullptr;
  // exportToWkt allocates the text for the caller, who has to release it with CPLFree.
  srs.exportToWkt(&wkt);
  ValleyGeometry g;
  g.terrain_path = "/data/valley dem.tif";
  g.crs_wkt = wkt;
  CPLFree(wkt);
  g.horizontal_unit_m = 1;
  g.vertical_unit_m = 0.3048;
  g.river_line = {{500000, 4000000}, {500800, 3999400}, {502000, 3999000}};
  // The first leg runs 800 m east and 600 m south, which is 1000 m, or 1000 / 1609.344 = 0.62137
  // miles.
  g.river_line_miles = {0, 0.62137119223733, 1.4076891517};
  g.cut_lines = {{1, 0, {{499900, 3999900}, {500100, 4000100}}, 1000.25, {1000.25, 1010, 1031.5}},
                 {2, 1.25, {{501700, 3998800}, {501800, 3999300}}, 990.125, {990.125, 1001, 1020}}};
  g.reservoir_outline = {{499000, 4001000}, {499900, 4000200}, {500100, 4000100}};
  g.pool_elevation_ft = 1030.5;
  // Volume comes before area in each row: 120.5 acre-feet and 14.25 acres in the middle one. The
  // last row lies at the pool elevation, 1030.5.
  g.stage_storage = {{1000.25, 0, 0}, {1015, 120.5, 14.25}, {1030.5, 980.75, 60}};
  g.options = {{"--dem", "/data/valley dem.tif"}, {"--levels", "6"}};
  return g;
}

TEST(GeometryFile, WhatIsWrittenIsReadBack) {
  ScratchFolder dir;
  const ValleyGeometry g = Example();
  std::string error;
  ASSERT_TRUE(WriteValleyGeometry(g, dir / "valley.geo.gpkg", &error)) << error;
  // An exact list of names also fails on a temporary or journal file left beside the result.
  EXPECT_THAT(dir.Names(), ElementsAre("valley.geo.gpkg"));
  // Written again over itself, still one whole file.
  ASSERT_TRUE(WriteValleyGeometry(g, dir / "valley.geo.gpkg", &error)) << error;
  EXPECT_THAT(dir.Names(), ElementsAre("valley.geo.gpkg"));

  ValleyGeometry back;
  ASSERT_TRUE(ReadValleyGeometry(dir / "valley.geo.gpkg", &back, &error)) << error;
  EXPECT_EQ(back.terrain_path, g.terrain_path);
  EXPECT_EQ(back.crs_wkt, g.crs_wkt);
  EXPECT_EQ(back.vertical_unit_m, g.vertical_unit_m);
  EXPECT_EQ(back.horizontal_unit_m, g.horizontal_unit_m);
  ASSERT_EQ(back.river_line.size(), 3u);
  EXPECT_EQ(back.river_line[1].x, 500800);
  // Compared exactly, not within a tolerance: miles rounded on their way through the file would
  // fail here.
  EXPECT_EQ(back.river_line_miles, g.river_line_miles);
  ASSERT_EQ(back.cut_lines.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(back.cut_lines[i].section, g.cut_lines[i].section);
    EXPECT_EQ(back.cut_lines[i].river_mile, g.cut_lines[i].river_mile);
    EXPECT_EQ(back.cut_lines[i].invert_ft, g.cut_lines[i].invert_ft);
    EXPECT_EQ(back.cut_lines[i].level_elevations_ft, g.cut_lines[i].level_elevations_ft);
    // ASSERT rather than EXPECT, because the next line indexes the points and must not run on a
    // shorter line.
    ASSERT_EQ(back.cut_lines[i].line.size(), 2u);
    EXPECT_EQ(back.cut_lines[i].line[1].y, g.cut_lines[i].line[1].y);
  }
  ASSERT_EQ(back.reservoir_outline.size(), 3u);
  EXPECT_EQ(back.reservoir_outline[2].x, 500100);
  EXPECT_EQ(back.pool_elevation_ft, 1030.5);
  ASSERT_EQ(back.stage_storage.size(), 3u);
  EXPECT_EQ(back.stage_storage[1].volume_acre_ft, 120.5);
  EXPECT_EQ(back.stage_storage[2].area_acres, 60);
  EXPECT_EQ(back.options, g.options);
}

TEST(GeometryFile, AnEmptyValleyRoundTrips) {
  ScratchFolder dir;
  std::string error;
  ASSERT_TRUE(WriteValleyGeometry({}, dir / "empty.geo.gpkg", &error)) << error;
  ValleyGeometry back;
  ASSERT_TRUE(ReadValleyGeometry(dir / "empty.geo.gpkg", &back, &error)) << error;
  EXPECT_TRUE(back.cut_lines.empty());
  EXPECT_TRUE(back.reservoir_outline.empty());
}

TEST(GeometryFile, FailuresNameThePathAndLeaveNoFile) {
  ScratchFolder dir;
  std::string error;
  EXPECT_FALSE(WriteValleyGeometry(Example(), dir / "no/such/folder/v.geo.gpkg", &error));
  EXPECT_THAT(error, HasSubstr("no/such/folder/v.geo.gpkg"));
  EXPECT_TRUE(dir.Names().empty());

  // A file with the wrong content and a file that does not exist must give the same message, each
  // with its own name.
  MakeFile(dir / "notes.gpkg", "not a GeoPackage");
  ValleyGeometry back;
  EXPECT_FALSE(ReadValleyGeometry(dir / "notes.gpkg", &back, &error));
  EXPECT_THAT(error, HasSubstr("notes.gpkg: not a geometry GeoPackage"));
  EXPECT_FALSE(ReadValleyGeometry(dir / "missing.gpkg", &back, &error));
  EXPECT_THAT(error, HasSubstr("missing.gpkg: not a geometry GeoPackage"));
}

TEST(GeometryFile, NamedLikeTheDataSet) {
  EXPECT_EQ(GeometryPathFor("valley.dat"), "valley.geo.gpkg");
  // Just the last extension is replaced, so ".v2" stays; a name without a dot, as below, gets the
  // ending appended.
  EXPECT_EQ(GeometryPathFor("runs/dam.v2.dat"), "runs/dam.v2.geo.gpkg");
  EXPECT_EQ(GeometryPathFor("DAMSET"), "DAMSET.geo.gpkg");
}

}  // namespace
}  // namespace flumex::terrain
