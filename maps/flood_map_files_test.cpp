// The files of a flood map read back by GDAL: the grids' layout, coordinate
// system, georeferencing and NoData; the GeoPackage's layers and fields; the
// GeoJSON in WGS 84 and the KML simplified for Google Earth.
#include "maps/flood_map_files.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/scratch_test_support.h"
#include "maps/map_grid_values.h"
#include "maps/maps_test_support.h"
#include "terrain/gdal_support.h"

namespace flumex::maps {
namespace {

using terrain::GdalDatasetPtr;

// An easting of 500000 m lies on the central meridian of its UTM zone, so the valley starts at 93
// W. The GeoJSON and KML checks further down count on that longitude.
const terrain::Point kOrigin = {500000, 4000000};             // UTM zone 15 north, m
// The grid is 600 cells of 3 m long, 1800 m, so the first and last stations stand 30 m inside its
// ends. The third, at 1200 m, is the one the point of interest is placed on.
const std::vector<double> kStations = {30, 600, 1200, 1770};  // m along the valley

// Ground in feet over coordinates in metres: a V-shaped valley roughened by
// a fraction of a foot so its flood's edge is ragged.
double Ground(double x, double y) {
  // The product of the waves stays within 3 ft either way, and the banks rise 0.05 ft per metre,
  // so the flood's edge can shift by up to 60 m. From one 3 m cell to the next the phases turn by
  // several radians, which scatters dry cells among the wet ones. The hole check and the KML
  // vertex count both need that raggedness.
  const double rough = 3.0 * std::sin(x * 1.7 + y * 0.3) * std::cos(y * 2.3 - x * 0.11);
  return 300 - 0.002 * x + 0.05 * std::abs(y) + rough;
}
// Falls faster than the valley floor: leaving the roughness aside, the depth on the axis goes from
// 10 ft at x = 0 to 8.2 ft at x = 1800. It is linear in x, so linear interpolation between the
// stations gives it back and a test can compare a cell with this function directly.
double Surface(double x) {
  return 310 - 0.003 * x;
}

// GDAL allocates the exported text, so it is copied into a string first and then released with
// CPLFree, not with delete or free.
std::string Utm15Wkt() {
  OGRSpatialReference srs;
  srs.importFromEPSG(32615);
  char* wkt = nullptr;
  srs.exportToWkt(&wkt);
  std::string out = wkt;
  CPLFree(wkt);
  return out;
}

// Mixes units on purpose: metres across, feet up. A factor applied to the wrong axis would then
// show in the areas or the depths.
SyntheticValley Valley() {
  SyntheticValley v = MakeValley(600, 200, 3, kStations, 290, Ground, kOrigin);
  v.geometry.horizontal_unit_m = 1;
  v.geometry.vertical_unit_m = 0.3048;
  v.geometry.crs_wkt = Utm15Wkt();
  return v;
}

// Each section also carries a flow, 1000 to 4000 cfs from the first to the last, and its own water
// surface. The names given here come back as fields of the cut_lines layer.
ValleyWater Water() {
  ValleyWater w = WaterOf(kStations.size(), [](std::size_t i) { return Surface(kStations[i]); });
  for (std::size_t i = 0; i < w.sections.size(); ++i) {
    w.sections[i].results = {{"max_flow_cfs", 1000.0 * static_cast<double>(i + 1)},
                             {"max_elevation_ft", w.sections[i].water_surface_ft}};
  }
  return w;
}

// Registers the drivers first, since GDAL opens nothing without them. The flags choose between
// raster and vector; a file that cannot be opened gives a null pointer, which callers assert on
// before use.
GdalDatasetPtr Open(const std::string& path, unsigned flags) {
  terrain::RegisterGdalDrivers();
  return GdalDatasetPtr(
      GDALDataset::FromHandle(GDALOpenEx(path.c_str(), flags, nullptr, nullptr, nullptr)));
}

// Counts the points of outer rings and holes alike. The closing point repeats the first and is
// counted too, so a square gives 5. Flattening the type drops a Z coordinate from it; a polygon
// with heights would otherwise match no branch and count as 0.
int Vertices(const OGRGeometry* g) {
  const OGRwkbGeometryType type = wkbFlatten(g->getGeometryType());
  if (type == wkbPolygon) {
    int n = 0;
    for (const OGRLinearRing* ring : *g->toPolygon()) n += ring->getNumPoints();
    return n;
  }
  // A multipolygon is a geometry collection in OGR's class tree, so one cast serves both types and
  // the recursion reaches nested parts. Points and lines add nothing.
  int n = 0;
  if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
    for (const OGRGeometry* part : *g->toGeometryCollection()) n += Vertices(part);
  }
  return n;
}

// One map folder written for the whole suite, read back by each test.
class FloodMapFilesTest : public ::testing::Test {
 protected:
  // Runs once, before the first test of the suite. The process id in the folder's name keeps test
  // processes running side by side out of each other's files. A failed write is not asserted here:
  // the empty result and its reason are kept for SetUp to report.
  static void SetUpTestSuite() {
    folder_ = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                        ("flumex_flood_map_files_" + std::to_string(getpid())));
    valley_ = new SyntheticValley(Valley());
    error_ = new std::string;
    GridGroundSource ground(valley_->ground);
    MapFolderOptions options;
    // Counted from 1, so this is kStations[2], 1200 m along the valley.
    options.poi_section = 3;
    result_ = new std::optional<MapFolderResult>(WriteFloodMapFolder(
        (*folder_ / "classic").string(), valley_->geometry, Water(), options, ground, *error_));
  }
  static void TearDownTestSuite() {
    // Has to come before folder_ is deleted, as it still reads the path.
    std::filesystem::remove_all(*folder_);
    delete folder_;
    delete valley_;
    delete result_;
    delete error_;
  }
  // A fatal failure here skips the test's body, so the bodies may use result-> without checking it
  // again.
  void SetUp() override { ASSERT_TRUE(*result_) << *error_; }

  std::string File(const std::string& name) const { return (*folder_ / "classic" / name).string(); }

  static std::filesystem::path* folder_;
  static SyntheticValley* valley_;
  static std::optional<MapFolderResult>* result_;
  static std::string* error_;
  // Bound when a test object is constructed, which happens after SetUpTestSuite has filled the
  // pointers. The const references keep one test from changing what the next one reads.
  const SyntheticValley& valley = *valley_;
  const std::optional<MapFolderResult>& result = *result_;
};
std::filesystem::path* FloodMapFilesTest::folder_ = nullptr;
SyntheticValley* FloodMapFilesTest::valley_ = nullptr;
std::optional<MapFolderResult>* FloodMapFilesTest::result_ = nullptr;
std::string* FloodMapFilesTest::error_ = nullptr;

TEST_F(FloodMapFilesTest, WritesEveryFileAndNoTemporary) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(*folder_ / "classic")) {
    names.push_back(entry.path().filename().string());
  }
  // Directory iteration has no defined order, so the names are sorted before they are compared
  // with an alphabetical list.
  std::sort(names.begin(), names.end());
  // Comparing the whole list also catches leftovers, such as a temporary that was never renamed.
  // Without hydrographs or structures in the input there is no arrival_h.tif, duration_h.tif or
  // structures.csv.
  EXPECT_EQ(names, (std::vector<std::string>{"depth.tif", "extent.geojson", "extent.kml",
                                             "flood.gpkg", "hazard.tif", "time_max_depth_h.tif",
                                             "velocity.tif", "water_surface.tif"}));
  EXPECT_EQ(result->files.size(), names.size());
}

TEST_F(FloodMapFilesTest, GridsAreCloudOptimisedOnTheTerrainsGrid) {
  OGRSpatialReference terrain_srs;
  terrain_srs.importFromWkt(valley.geometry.crs_wkt.c_str());
  for (const char* name :
       {"depth.tif", "water_surface.tif", "velocity.tif", "hazard.tif", "time_max_depth_h.tif"}) {
    SCOPED_TRACE(name);
    GdalDatasetPtr grid = Open(File(name), GDAL_OF_RASTER);
    ASSERT_NE(grid, nullptr);
    // A missing metadata item comes back as null, which EXPECT_STREQ reports as a mismatch instead
    // of crashing.
    EXPECT_STREQ(grid->GetMetadataItem("LAYOUT", "IMAGE_STRUCTURE"), "COG");
    EXPECT_STREQ(grid->GetMetadataItem("COMPRESSION", "IMAGE_STRUCTURE"), "DEFLATE");
    GDALRasterBand* band = grid->GetRasterBand(1);
    int bx = 0;
    int by = 0;
    band->GetBlockSize(&bx, &by);
    EXPECT_EQ(bx, 256);
    EXPECT_EQ(by, 256);
    // At 600 columns the grid is wider than one 256-cell block, so it needs at least one reduced
    // copy for zooming out.
    EXPECT_GE(band->GetOverviewCount(), 1);
    EXPECT_TRUE(grid->GetSpatialRef() != nullptr && grid->GetSpatialRef()->IsSame(&terrain_srs));
    double gt[6];
    ASSERT_EQ(grid->GetGeoTransform(gt), CE_None);
    // The geotransform's origin is the outer corner of the top left cell, not its centre. Rows run
    // southwards, hence the negative height of a cell.
    EXPECT_EQ(gt[0], valley.ground.frame.x0);
    EXPECT_EQ(gt[3], valley.ground.frame.y0);
    EXPECT_EQ(gt[1], 3.0);
    EXPECT_EQ(gt[5], -3.0);
    int has_nodata = 0;
    const double nodata = band->GetNoDataValue(&has_nodata);
    EXPECT_TRUE(has_nodata);
    // The hazard grid holds classes and uses 0 for dry cells; the other grids hold measured
    // values, where 0 could be real, and use -9999.
    EXPECT_EQ(nodata, std::string(name) == "hazard.tif" ? 0.0 : kGridNoData);
    EXPECT_EQ(grid->GetRasterXSize(), 600);
    EXPECT_EQ(grid->GetRasterYSize(), 200);
  }
}

// A script's read-back of the grids: the frame as written, a depth in every
// wet cell and none elsewhere, the hazard's dry cells (its NoData 0) as NaN
// like the depth's; a file that is not a grid is named.
TEST_F(FloodMapFilesTest, GridsReadBackWithTheirFrameAndNoDataAsNaN) {
  std::string error;
  const auto depth = ReadMapGridValues(File("depth.tif"), error);
  const auto hazard = ReadMapGridValues(File("hazard.tif"), error);
  ASSERT_TRUE(depth && hazard) << error;
  const terrain::GridFrame& f = valley.ground.frame;
  EXPECT_EQ(depth->frame.x0, f.x0);
  EXPECT_EQ(depth->frame.y0, f.y0);
  EXPECT_EQ(depth->frame.dx, f.dx);
  EXPECT_EQ(depth->frame.dy, f.dy);
  EXPECT_EQ(depth->frame.cols, f.cols);
  EXPECT_EQ(depth->frame.rows, f.rows);
  // Fatal, since the loop below takes for granted that the cells fill the frame.
  ASSERT_EQ(depth->cells.size(),
            static_cast<std::size_t>(f.cols) * static_cast<std::size_t>(f.rows));
  std::int64_t wet = 0;
  for (std::size_t k = 0; k < depth->cells.size(); ++k) {
    const bool has_depth = !std::isnan(depth->cells[k]);
    wet += has_depth ? 1 : 0;
    if (has_depth) {
      EXPECT_GE(depth->cells[k], 0.0f) << k;
    }
    EXPECT_EQ(has_depth, !std::isnan(hazard->cells[k])) << k;
  }
  EXPECT_GT(wet, 0);
  EXPECT_EQ(wet, result->summary.wet_cells);

  // The first path exists but is a vector file, the second does not exist. Both must fail with the
  // path at the start of the message; rfind from position 0 tests just that start, so GDAL's own
  // reason may follow.
  for (const std::string& path : {File("extent.geojson"), File("missing.tif")}) {
    EXPECT_FALSE(ReadMapGridValues(path, error)) << path;
    EXPECT_EQ(error.rfind(path + ": cannot be opened as a grid", 0), 0u) << error;
  }
}

TEST_F(FloodMapFilesTest, DepthAtAKnownPointReadsBackAtItsCellCentre) {
  GdalDatasetPtr grid = Open(File("depth.tif"), GDAL_OF_RASTER);
  ASSERT_NE(grid, nullptr);
  double gt[6];
  grid->GetGeoTransform(gt);
  // Points anywhere in a cell read that cell, whose value is the depth at its
  // centre; a cell outside the flood reads NoData.
  struct Case {
    double x, y;  // m from the origin
    double centre_x, centre_y;
  };
  // Cell edges lie at multiples of 3 m from the origin. The point 900.1, 2.9 falls in the cell
  // from 900 to 903 and 0 to 3, whose centre is 901.5, 1.5. The last point lies on two edges at
  // once: floor puts it in the cell to the east and south, centred on 1501.5, 118.5.
  for (const Case c : {Case{901.5, 1.5, 901.5, 1.5}, Case{900.1, 2.9, 901.5, 1.5},
                       Case{450.2, -60.7, 451.5, -61.5}, Case{1500.0, 120.0, 1501.5, 118.5}}) {
    const double X = kOrigin.x + c.x;
    const double Y = kOrigin.y + c.y;
    const int col = static_cast<int>(std::floor((X - gt[0]) / gt[1]));
    // Both the difference and gt[5] are negative below the top edge, so the row comes out
    // positive, counted from the top.
    const int row = static_cast<int>(std::floor((Y - gt[3]) / gt[5]));
    float value = 0;
    ASSERT_EQ(grid->GetRasterBand(1)->RasterIO(GF_Read, col, row, 1, 1, &value, 1, 1, GDT_Float32,
                                               0, 0, nullptr),
              CE_None);
    // Worked out from the same two functions the valley was built from, at the cell's centre and
    // not at the point asked for. The tolerance leaves room for 32-bit floats, which near 300 ft
    // step by about 0.00003.
    const double expected = Surface(c.centre_x) - Ground(c.centre_x, c.centre_y);
    if (expected > 0) {
      EXPECT_NEAR(value, expected, 1e-4) << c.x << ", " << c.y;
    } else {
      EXPECT_EQ(value, kGridNoData) << c.x << ", " << c.y;
    }
  }
}

TEST_F(FloodMapFilesTest, GeoPackageHoldsEveryLayerAndField) {
  GdalDatasetPtr gpkg = Open(File("flood.gpkg"), GDAL_OF_VECTOR);
  ASSERT_NE(gpkg, nullptr);
  struct Layer {
    const char* name;
    std::vector<const char*> fields;
    long long features;  // -1: any number above 0
  };
  // Four cut lines, one for each station. The extent and the depth classes break into as many
  // polygons as the rough ground makes, so their number is left open.
  const Layer layers[] = {
      {"extent", {"wet", "area_m2"}, -1},
      {"depth_classes", {"class", "depth_range"}, -1},
      {"cut_lines", {"section", "river_mile", "too_short", "max_flow_cfs", "max_elevation_ft"}, 4},
      {"river_line", {"length_miles"}, 1},
      {"point_of_interest", {"section", "river_mile"}, 1},
  };
  for (const Layer& l : layers) {
    SCOPED_TRACE(l.name);
    OGRLayer* layer = gpkg->GetLayerByName(l.name);
    ASSERT_NE(layer, nullptr);
    for (const char* field : l.fields) {
      EXPECT_GE(layer->GetLayerDefn()->GetFieldIndex(field), 0) << field;
    }
    if (l.features >= 0) {
      EXPECT_EQ(layer->GetFeatureCount(), l.features);
    } else {
      EXPECT_GT(layer->GetFeatureCount(), 0);
    }
  }
  // The extent's area is the wet cells' area, holes taken out.
  double area = 0;
  bool holes = false;
  for (auto& f : *gpkg->GetLayerByName("extent")) {
    const OGRPolygon* p = f->GetGeometryRef()->toPolygon();
    area += p->get_Area();
    holes = holes || p->getNumInteriorRings() > 0;
  }
  // Makes sure the area comparison below really involves holes; with none, an area that forgot to
  // subtract them would pass as well.
  EXPECT_TRUE(holes);
  // A cell is 3 m by 3 m, 9 m2. The tolerance is relative, one part in a million of the area.
  EXPECT_NEAR(area, static_cast<double>(result->summary.wet_cells) * 9.0, 1e-6 * area);
  EXPECT_NEAR(result->extent_area_m2, area, 1e-6 * area);
  // The point of interest sits where its cut line crosses the river line.
  auto poi =
      std::unique_ptr<OGRFeature>(gpkg->GetLayerByName("point_of_interest")->GetNextFeature());
  ASSERT_NE(poi, nullptr);
  EXPECT_EQ(poi->GetFieldAsInteger("section"), 3);
  // Section 3 stands at 1200 m, and the river line runs along the valley's axis at y = 0.
  EXPECT_NEAR(poi->GetGeometryRef()->toPoint()->getX(), kOrigin.x + 1200, 1e-6);
  EXPECT_NEAR(poi->GetGeometryRef()->toPoint()->getY(), kOrigin.y, 1e-6);
  // Depth classes carry their range in the map's units.
  auto cls = std::unique_ptr<OGRFeature>(gpkg->GetLayerByName("depth_classes")->GetNextFeature());
  ASSERT_NE(cls, nullptr);
  EXPECT_NE(std::string(cls->GetFieldAsString("depth_range")).find(" ft"), std::string::npos);
}

TEST_F(FloodMapFilesTest, GeoJsonIsInWgs84WithoutACoordinateSystemMember) {
  std::ifstream in(File("extent.geojson"));
  const nlohmann::json doc = nlohmann::json::parse(in);
  EXPECT_EQ(doc["type"], "FeatureCollection");
  // RFC 7946 fixes GeoJSON to WGS 84 and dropped the crs member of the earlier format.
  EXPECT_FALSE(doc.contains("crs"));
  ASSERT_FALSE(doc["features"].empty());
  // UTM 15 north, 500 km east and 4000 km north: about 93 W, 36.1 N.
  for (const auto& feature : doc["features"]) {
    // A polygon's coordinates are a list of rings, each a list of points with longitude first. The
    // valley spans about 0.02 degrees of longitude and less of latitude, so the tolerance of 0.05
    // holds all of it while swapped axes or coordinates left in metres fail.
    for (const auto& ring : feature["geometry"]["coordinates"]) {
      for (const auto& point : ring) {
        EXPECT_NEAR(point[0].get<double>(), -93.0, 0.05);
        EXPECT_NEAR(point[1].get<double>(), 36.14, 0.05);
      }
    }
  }
}

TEST_F(FloodMapFilesTest, KmlDrawsTheExtentInAtMostTenThousandVertices) {
  GdalDatasetPtr gpkg = Open(File("flood.gpkg"), GDAL_OF_VECTOR);
  int full = 0;
  for (auto& f : *gpkg->GetLayerByName("extent")) full += Vertices(f->GetGeometryRef());
  // A guard on the test itself: if the full extent already fitted the limit, the check below would
  // prove nothing about simplifying.
  EXPECT_GT(full, kKmlMostVertices) << "the test's extent should need simplifying";
  GdalDatasetPtr kml = Open(File("extent.kml"), GDAL_OF_VECTOR);
  ASSERT_NE(kml, nullptr);
  int vertices = 0;
  OGRLayer* layer = kml->GetLayer(0);
  ASSERT_NE(layer, nullptr);
  for (auto& f : *layer) {
    vertices += Vertices(f->GetGeometryRef());
    OGREnvelope box;
    f->GetGeometryRef()->getEnvelope(&box);
    EXPECT_NEAR(box.MinX, -93.0, 0.05);
    EXPECT_NEAR(box.MaxY, 36.14, 0.05);
  }
  // An empty drawing would also respect the upper limit, so it is ruled out first.
  EXPECT_GT(vertices, 0);
  EXPECT_LE(vertices, kKmlMostVertices);
  EXPECT_EQ(vertices, result->kml_vertices);
}

TEST(WriteProbabilityFolder, WritesTheGridsAndTheContoursOfEachLevel) {
  ScratchFolder scratch;
  SyntheticValley v = Valley();
  std::vector<std::vector<double>> members;
  // Twenty members, 0.4 ft apart, from 4 ft below the base surface to 3.6 ft above it. Each stands
  // for 5 %, so one flooding member meets the 1 % level, two meet 10 %, ten meet 50 % and eighteen
  // meet 90 %.
  for (int m = 0; m < 20; ++m) {
    std::vector<double> ws;
    for (double x : kStations) ws.push_back(Surface(x) - 4 + 0.4 * m);
    members.push_back(ws);
  }
  GridGroundSource ground(v.ground);
  std::string error;
  const auto grids = MapProbability(v.geometry, members, {}, ground, error);
  ASSERT_TRUE(grids) << error;
  const auto files = WriteProbabilityFolder(scratch / "ensemble", v.geometry, *grids, false, error);
  ASSERT_TRUE(files) << error;
  EXPECT_EQ(files->size(), 4u);
  for (const char* name : {"probability.tif", "depth_p50.tif", "depth_p95.tif"}) {
    GdalDatasetPtr grid = Open(scratch / "ensemble" + "/" + name, GDAL_OF_RASTER);
    ASSERT_NE(grid, nullptr) << name;
    EXPECT_STREQ(grid->GetMetadataItem("LAYOUT", "IMAGE_STRUCTURE"), "COG") << name;
  }
  GdalDatasetPtr gpkg = Open(scratch / "ensemble/flood.gpkg", GDAL_OF_VECTOR);
  ASSERT_NE(gpkg, nullptr);
  OGRLayer* contours = gpkg->GetLayerByName("probability_contours");
  ASSERT_NE(contours, nullptr);
  // A level can have many separate polygons, so their areas are summed under it. The levels are
  // whole numbers, which a double holds exactly, so they work as keys.
  std::map<double, double> area;  // by level
  for (auto& f : *contours) {
    area[f->GetFieldAsDouble("probability_percent")] +=
        f->GetGeometryRef()->toPolygon()->get_Area();
  }
  ASSERT_EQ(area.size(), 4u);
  // Each level's polygons are the cells at or above it.
  for (const auto& [level, a] : area) {
    // The levels are cumulative, not bands: a cell flooded by 95 % of the members counts in all
    // four. Comparing with the grid ties the polygons to the values they were drawn from.
    const auto cells =
        std::count_if(grids->probability_percent.begin(), grids->probability_percent.end(),
                      [&](float p) { return p >= level; });
    EXPECT_NEAR(a, static_cast<double>(cells) * 9.0, 1e-6 * a) << level;
  }
  EXPECT_GT(area[1], area[90]);
}

// Structures in longitude and latitude on a flat valley floor whose water
// rises 2 ft an hour: each is given the flood at its cell, and the people are
// counted by hazard and by the warning left after the delay.
TEST(WriteFloodMapFolder, GivesEveryStructureItsFloodAndCountsThePeople) {
  ScratchFolder scratch;
  // A floor at 295 ft reaches 100 m to each side of the axis, with ground at 320 ft beyond. Water
  // at 305 ft stands 10 ft deep on the floor and leaves the high ground dry.
  SyntheticValley v = MakeValley(
      200, 100, 3, {30, 570}, 140,
      [](double, double y) { return std::abs(y) < 100 ? 295.0 : 320.0; }, kOrigin);
  v.geometry.horizontal_unit_m = 1;
  v.geometry.vertical_unit_m = 0.3048;
  v.geometry.crs_wkt = Utm15Wkt();
  ValleyWater w = WaterOf(2, [](std::size_t) { return 305.0; });
  w.has_hydrographs = true;
  for (SectionWater& s : w.sections) {
    // A triangle in half-hour steps: 295 ft at the start, 305 ft at 5 h (k = 10), back to 295 ft
    // at 10 h. Its peak equals the section's highest water surface, so depth and timing agree.
    for (int k = 0; k <= 20; ++k) {
      s.time_h.push_back(0.5 * k);
      s.stage_ft.push_back(295 + 2 * (k <= 10 ? 0.5 * k : 10 - 0.5 * k));
    }
  }
  // Three houses on the floor, one on the high ground; written in WGS 84.
  OGRSpatialReference utm;
  utm.importFromWkt(v.geometry.crs_wkt.c_str());
  // From GDAL 3 on, EPSG:4326 takes latitude first unless told otherwise. Both systems are set to
  // x, y order so that the transformed points carry longitude first, as GeoJSON stores them.
  utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  auto wgs84 = std::make_unique<OGRSpatialReference>();
  wgs84->importFromEPSG(4326);
  wgs84->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> to_wgs84(
      OGRCreateCoordinateTransformation(&utm, wgs84.get()));
  {
    // The dataset closes at the end of this block, which completes the file on disk before
    // ReadStructures opens it.
    terrain::RegisterGdalDrivers();
    GdalDatasetPtr file(GetGDALDriverManager()->GetDriverByName("GeoJSON")->Create(
        (scratch / "houses.geojson").c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    OGRLayer* layer = file->CreateLayer("houses", wgs84.get(), wkbPoint, nullptr);
    OGRFieldDefn people("people", OFTReal);
    ASSERT_EQ(layer->CreateField(&people), OGRERR_NONE);
    // Metres along and across the valley, then the people. The fourth house, 130 m from the axis,
    // is on the high ground; its 50 people would stand out in the total if it were counted as
    // flooded.
    const double places[4][3] = {{100, 10, 4}, {250, -40, 3}, {400, 60, 2}, {300, 130, 50}};
    for (const auto& p : places) {
      OGRFeature f(layer->GetLayerDefn());
      OGRPoint at(kOrigin.x + p[0], kOrigin.y + p[1]);
      ASSERT_EQ(at.transform(to_wgs84.get()), OGRERR_NONE);
      f.SetGeometry(&at);
      f.SetField("people", p[2]);
      ASSERT_EQ(layer->CreateFeature(&f), OGRERR_NONE);
    }
  }
  std::string error;
  // Asking for a field the file lacks must fail and name both the file and the field, not read the
  // population as zero.
  EXPECT_FALSE(ReadStructures(scratch / "houses.geojson", "population", v.geometry.crs_wkt, error));
  EXPECT_EQ(error, scratch / "houses.geojson" + ": no field 'population' for the population");
  const auto houses =
      ReadStructures(scratch / "houses.geojson", "people", v.geometry.crs_wkt, error);
  ASSERT_TRUE(houses) << error;
  ASSERT_EQ(houses->size(), 4u);
  // The points went out in degrees and come back in the valley's own coordinates, to within a
  // millimetre.
  EXPECT_NEAR((*houses)[0].at.x, kOrigin.x + 100, 1e-3);
  EXPECT_NEAR((*houses)[0].at.y, kOrigin.y + 10, 1e-3);

  MapFolderOptions options;
  options.map.arrival_depth_ft = 1.0;
  // Points at the vector inside `houses`, which has to outlive the call below.
  options.structures = &*houses;
  options.warning_delay_h = 0.25;  // the warning goes out 15 minutes after the breach
  GridGroundSource ground(v.ground);
  const auto result =
      WriteFloodMapFolder(scratch / "dynamic", v.geometry, w, options, ground, error);
  ASSERT_TRUE(result) << error;
  ASSERT_EQ(result->structures.size(), 4u);
  const StructureFlood& first = result->structures[0];
  EXPECT_TRUE(first.wet);
  EXPECT_NEAR(first.depth, 10.0, 1e-4);
  EXPECT_NEAR(first.arrival_h, 0.5, 1e-6);  // 1 ft of water at half an hour
  EXPECT_NEAR(first.time_max_depth_h, 5.0, 1e-6);
  EXPECT_EQ(first.warning, WarningClass::kSome);  // 15 minutes of warning
  EXPECT_TRUE(first.severity_medium);             // 10 ft deep
  EXPECT_FALSE(result->structures[3].wet);
  // 4 + 3 + 2 people in the three flooded houses. Water reaches them at 0.5 h and the warning goes
  // out at 0.25 h, so all 9 fall into the same warning class.
  EXPECT_EQ(result->people.total, 9.0);
  EXPECT_EQ(result->people.by_warning[static_cast<std::size_t>(WarningClass::kSome)], 9.0);
  EXPECT_EQ(result->people.by_hazard[first.hazard], 9.0);  // one depth, one velocity: one class

  std::ifstream csv(scratch / "dynamic/structures.csv");
  std::string header;
  std::getline(csv, header);
  EXPECT_EQ(header,
            "id,x,y,population,wet,depth_ft,velocity_ft_s,dv_ft2_s,hazard,severity,"
            "time_max_depth_h,arrival_h,warning");
  // The header is already consumed, so these are the structures' own lines. The dry house has one
  // too.
  int lines = 0;
  for (std::string line; std::getline(csv, line);) ++lines;
  EXPECT_EQ(lines, 4);
  GdalDatasetPtr gpkg = Open(scratch / "dynamic/flood.gpkg", GDAL_OF_VECTOR);
  ASSERT_NE(gpkg, nullptr);
  OGRLayer* layer = gpkg->GetLayerByName("structures");
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetFeatureCount(), 4);
  for (const char* field :
       {"population", "depth_ft", "hazard", "severity", "arrival_h", "warning"}) {
    EXPECT_GE(layer->GetLayerDefn()->GetFieldIndex(field), 0) << field;
  }
  // Written here because this water has stage hydrographs, unlike the one the suite above maps.
  for (const char* name : {"arrival_h.tif", "duration_h.tif"}) {
    EXPECT_TRUE(std::filesystem::exists(scratch / "dynamic/" + name)) << name;
  }
}

}  // namespace
}  // namespace flumex::maps
