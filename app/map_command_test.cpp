// flumex map on the example earth dam's valley: the maps made from the saved
// results of a run equal, file for file, the maps the run made itself; and
// the saved results, options and files that cannot give a map are refused
// with the reason.
#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "app/map_valley_test_support.h"
#include "app/run_command_test_support.h"
#include "terrain/gdal_support.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using terrain::GdalDatasetPtr;
using testing::ScratchFolder;

// Runs the program on a synthetic valley and holds the map command to what flumex run gives there.
// WriteValley fills a scratch folder, RunFlumex runs a command on it, and the tests judge exit
// status, messages and the files left behind. The run has to come first, because its --json file
// is the input of map. FilesUnder pairs the two map folders by relative name, and
// ExpectSameRaster, ExpectSameVectors or a byte comparison then checks each pair. BandValues
// serves the metric test, where depths agree only within a tolerance. The last test gives map
// words and files it must refuse.
void WriteValley(const ScratchFolder& scratch) {
  // Leaves valley.tif, dam.geo.gpkg and dam.dat in the folder, the names the tests below rely on.
  // The returned valley is not needed, as the houses have fixed coordinates.
  testing::WriteEarthDamValleyBeside(scratch);
  // Houses in UTM zone 15 north: in the channel near the dam, on the
  // overbank downstream, and high on the valley side.
  scratch.Write("houses.geojson", R"({"type": "FeatureCollection",
 "crs": {"type": "name", "properties": {"name": "urn:ogc:def:crs:EPSG::32615"}},
 "features": [
  {"type": "Feature", "properties": {"population": 12},
   "geometry": {"type": "Point", "coordinates": [503000, 4000020]}},
  {"type": "Feature", "properties": {"population": 5},
   "geometry": {"type": "Point", "coordinates": [520000, 3999850]}},
  {"type": "Feature", "properties": {"population": 3},
   "geometry": {"type": "Point", "coordinates": [530000, 4000690]}}]})");
}

// Names are relative to the folder, as in "classic/depth.tif", so the lists of two different
// folders can be compared directly.
std::vector<std::string> FilesUnder(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) names.push_back(fs::relative(entry.path(), folder).string());
  }
  // Directory iteration has no specified order; without the sort two equal folders could give
  // unequal lists.
  std::sort(names.begin(), names.end());
  return names;
}

// Every band of two rasters, cell for cell, with their grids and systems.
void ExpectSameRaster(const std::string& a_path, const std::string& b_path) {
  GdalDatasetPtr a(GDALDataset::Open(a_path.c_str(), GDAL_OF_RASTER));
  GdalDatasetPtr b(GDALDataset::Open(b_path.c_str(), GDAL_OF_RASTER));
  // Open gives null on failure. A failed ASSERT leaves this helper only, so the calling test goes
  // on to its next file.
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->GetRasterXSize(), b->GetRasterXSize());
  ASSERT_EQ(a->GetRasterYSize(), b->GetRasterYSize());
  ASSERT_EQ(a->GetRasterCount(), b->GetRasterCount());
  double ga[6], gb[6];
  a->GetGeoTransform(ga);
  b->GetGeoTransform(gb);
  EXPECT_TRUE(std::equal(ga, ga + 6, gb));
  EXPECT_STREQ(a->GetProjectionRef(), b->GetProjectionRef());
  const int cols = a->GetRasterXSize(), rows = a->GetRasterYSize();
  // Widened before the product, which could overflow an int on a large grid. One buffer per raster
  // is reused for all bands, whose size is that of the dataset.
  std::vector<double> va(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  std::vector<double> vb(va.size());
  // GDAL numbers bands from 1, so the count itself is a valid index.
  for (int band = 1; band <= a->GetRasterCount(); ++band) {
    ASSERT_EQ(a->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, cols, rows, va.data(), cols, rows,
                                               GDT_Float64, 0, 0),
              CE_None);
    ASSERT_EQ(b->GetRasterBand(band)->RasterIO(GF_Read, 0, 0, cols, rows, vb.data(), cols, rows,
                                               GDT_Float64, 0, 0),
              CE_None);
    // Counted first and checked once per band, so that a bad band gives one failure and not one
    // for each cell.
    std::size_t differ = 0;
    for (std::size_t k = 0; k < va.size(); ++k) {
      // The conditional binds last: 0 is added when the whole test before it holds. NaN never
      // equals itself, so two NaN cells need their own test to count as the same.
      differ += va[k] == vb[k] || (std::isnan(va[k]) && std::isnan(vb[k])) ? 0 : 1;
    }
    EXPECT_EQ(differ, 0u) << "cells of band " << band;
  }
}

// Every layer of two vector files, feature for feature: its fields and its
// geometry.
void ExpectSameVectors(const std::string& a_path, const std::string& b_path) {
  GdalDatasetPtr a(GDALDataset::Open(a_path.c_str(), GDAL_OF_VECTOR));
  GdalDatasetPtr b(GDALDataset::Open(b_path.c_str(), GDAL_OF_VECTOR));
  ASSERT_TRUE(a && b);
  ASSERT_EQ(a->GetLayerCount(), b->GetLayerCount());
  for (int l = 0; l < a->GetLayerCount(); ++l) {
    OGRLayer* la = a->GetLayer(l);
    // Looked up by name, so the layers may stand in another order. With equal layer counts, a
    // layer missing from b shows up as a null here.
    OGRLayer* lb = b->GetLayerByName(la->GetName());
    ASSERT_NE(lb, nullptr) << la->GetName();
    ASSERT_EQ(la->GetFeatureCount(), lb->GetFeatureCount()) << la->GetName();
    la->ResetReading();
    lb->ResetReading();
    for (;;) {
      // GetNextFeature hands over ownership, hence the unique_ptrs. Features are paired in reading
      // order, so the same features in another order would fail.
      std::unique_ptr<OGRFeature> fa(la->GetNextFeature()), fb(lb->GetNextFeature());
      // Both layers must run out in the same step; past this line one null stands for both.
      ASSERT_EQ(fa == nullptr, fb == nullptr);
      if (!fa) break;
      ASSERT_EQ(fa->GetFieldCount(), fb->GetFieldCount());
      for (int f = 0; f < fa->GetFieldCount(); ++f) {
        // An unset or null field reads as an empty string, so the text comparison below could not
        // tell it from a field that holds "".
        EXPECT_EQ(fa->IsFieldSetAndNotNull(f), fb->IsFieldSetAndNotNull(f))
            << la->GetName() << "." << fa->GetFieldDefnRef(f)->GetNameRef();
        EXPECT_STREQ(fa->GetFieldAsString(f), fb->GetFieldAsString(f))
            << la->GetName() << "." << fa->GetFieldDefnRef(f)->GetNameRef();
      }
      // These geometries still belong to their features and must not be freed here.
      const OGRGeometry* ga = fa->GetGeometryRef();
      const OGRGeometry* gb = fb->GetGeometryRef();
      ASSERT_EQ(ga == nullptr, gb == nullptr);
      if (ga != nullptr) {
        EXPECT_TRUE(ga->Equals(gb)) << la->GetName();
      }
    }
  }
}

TEST(MapCommand, MapsOfSavedResultsAreTheMapsOfTheRun) {
  ScratchFolder scratch;
  WriteValley(scratch);
  // Shared by both commands, so that a difference between the maps cannot come from different
  // options.
  const std::vector<std::string> options = {"--structures",    scratch.Path("houses.geojson"),
                                            "--warning-delay", "0.25",
                                            "--arrival-depth", "2"};
  std::vector<std::string> run_words = {"run",
                                        scratch.Path("dam.dat"),
                                        "--dynamic",
                                        "--map",
                                        scratch.Path("run"),
                                        "--json",
                                        scratch.Path("dam.json"),
                                        "--report",
                                        scratch.Path("dam.txt")};
  run_words.insert(run_words.end(), options.begin(), options.end());
  const auto ran = testing::RunFlumex(run_words);
  ASSERT_EQ(ran.status, 0) << ran.err;
  // The run above found dam.geo.gpkg without being told; map must be given it with --geometry.
  std::vector<std::string> map_words = {"map",        scratch.Path("dam.json"),
                                        "--geometry", scratch.Path("dam.geo.gpkg"),
                                        "--out",      scratch.Path("saved")};
  map_words.insert(map_words.end(), options.begin(), options.end());
  const auto mapped = testing::RunFlumex(map_words);
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  EXPECT_EQ(mapped.out, "");

  const std::vector<std::string> files = FilesUnder(scratch.Path("run"));
  // Fatal on a mismatch, since the loop below opens each name in both folders.
  ASSERT_EQ(FilesUnder(scratch.Path("saved")), files);
  // Two folders that both lack a file would still compare equal. These two names prove that the
  // dynamic answer and the structures were really mapped.
  EXPECT_NE(std::find(files.begin(), files.end(), "dynamic/arrival_h.tif"), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(), "classic/structures.csv"), files.end());
  for (const std::string& name : files) {
    SCOPED_TRACE(name);
    const std::string a = scratch.Path("run/" + name), b = scratch.Path("saved/" + name);
    // Rasters and GeoPackages are compared by content. A GeoPackage, for one, records when it was
    // last changed, so equal data need not mean equal bytes.
    const std::string ext = fs::path(name).extension().string();
    if (ext == ".tif") {
      ExpectSameRaster(a, b);
    } else if (ext == ".gpkg") {
      ExpectSameVectors(a, b);
    } else {
      // The GeoJSON, the KML, the structures' CSV and the figures.
      EXPECT_TRUE(testing::ReadFileBytes(a) == testing::ReadFileBytes(b));
    }
  }
}

// The band of a raster, NaN where it holds NoData.
std::vector<double> BandValues(const std::string& path) {
  GdalDatasetPtr d(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER));
  // Not an ASSERT, which cannot be used in a function that returns a value; an empty vector goes
  // back instead.
  EXPECT_TRUE(d);
  if (!d) return {};
  const int cols = d->GetRasterXSize(), rows = d->GetRasterYSize();
  std::vector<double> v(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  GDALRasterBand* band = d->GetRasterBand(1);
  EXPECT_EQ(band->RasterIO(GF_Read, 0, 0, cols, rows, v.data(), cols, rows, GDT_Float64, 0, 0),
            CE_None);
  const double nodata = band->GetNoDataValue();
  // Turning NoData into NaN lets callers test for a dry cell without knowing the file's NoData
  // value.
  for (double& x : v) x = x == nodata ? std::nan("") : x;
  return v;
}

// Here map starts from rounded metric values, so the depths are held to a tolerance instead of to
// equality.
TEST(MapCommand, MapsOfMetricResultsAreTheRunsToTheRoundingOfTheirValues) {
  ScratchFolder scratch;
  WriteValley(scratch);
  const auto ran = testing::RunFlumex({"run", scratch.Path("dam.dat"), "--units", "si", "--map",
                                       scratch.Path("run"), "--json", scratch.Path("dam.json"),
                                       "--report", scratch.Path("dam.txt")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  // No --units is given: the grids then take the units of the results, here metric.
  const auto mapped =
      testing::RunFlumex({"map", scratch.Path("dam.json"), "--geometry",
                          scratch.Path("dam.geo.gpkg"), "--out", scratch.Path("saved")});
  ASSERT_EQ(mapped.status, 0) << mapped.err;
  const std::vector<double> a = BandValues(scratch.Path("run/classic/depth.tif"));
  const std::vector<double> b = BandValues(scratch.Path("saved/classic/depth.tif"));
  ASSERT_EQ(a.size(), b.size());
  std::size_t wet = 0, differ = 0;
  double most = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    // Counts cells wet in one grid and dry in the other. They have no depth difference to measure,
    // so the next line passes over them.
    if (std::isnan(a[k]) != std::isnan(b[k])) ++differ;
    if (std::isnan(a[k]) || std::isnan(b[k])) continue;
    ++wet;
    most = std::max(most, std::abs(a[k] - b[k]));
  }
  // Keeps the test from passing on empty or dry grids. It also makes the integer division below
  // give at least 1; with 25,400 wet cells, 25 may differ.
  EXPECT_GT(wet, 1000u);
  // The grids in metres, as the results are; a cell at the edge may fall
  // the other way.
  EXPECT_LE(differ, wet / 1000);
  // A tenth of a millimetre.
  EXPECT_LT(most, 1e-4);  // m
}

TEST(MapCommand, ResultsOptionsAndFilesThatGiveNoMapAreRefused) {
  ScratchFolder scratch;
  WriteValley(scratch);
  const auto ran =
      testing::RunFlumex({"run", scratch.Path("dam.dat"), "--json", scratch.Path("dam.json"),
                          "--report", scratch.Path("dam.txt")});
  ASSERT_EQ(ran.status, 0) << ran.err;
  std::string old = scratch.Read("dam.json");
  // The erased line is 23 characters long: 2 spaces, 16 for the quoted name, 2 for the colon and
  // space, 2 for "1," and the line end. Were the text not found, erase would throw and fail the
  // test.
  old.erase(old.find("  \"schema_version\": 1,\n"), 23);
  scratch.Write("old.json", old);
  // This text is 35 characters long and stops inside the array, so the parser fails at column 36,
  // as the message below expects.
  scratch.Write("broken.json", "{\"program\": \"FLUMEX\", \"sections\": [");
  const std::string json = scratch.Path("dam.json");
  const std::string geometry = scratch.Path("dam.geo.gpkg");
  struct Case {
    std::vector<std::string> words;  // after "map"
    // 2 for a command line that is refused, 1 for a file that cannot be used.
    int status;
    // A part of standard error, not the whole of it.
    std::string message;
  };
  const Case cases[] = {
      {{json, "--out", scratch.Path("m")}, 2, "--geometry is required"},
      {{json, "--geometry", geometry}, 2, "--out is required"},
      {{json, "--geometry", geometry, "--out", "-"},
       2,
       "flumex: map: --out writes its files into a folder; give a folder name, not -"},
      {{scratch.Path("none.json"), "--geometry", geometry, "--out", scratch.Path("m")},
       1,
       scratch.Path("none.json")},
      {{scratch.Path("broken.json"), "--geometry", geometry, "--out", scratch.Path("m")},
       1,
       scratch.Path("broken.json") + ": not a JSON document: parse error at line 1, column 36"},
      {{scratch.Path("old.json"), "--geometry", geometry, "--out", scratch.Path("m")},
       1,
       scratch.Path("old.json") + ": schema_version: missing"},
      {{scratch.Path("dam.txt"), "--geometry", geometry, "--out", scratch.Path("m")},
       1,
       scratch.Path("dam.txt") + ": not a JSON document"},
      {{json, "--geometry", scratch.Path("dam.dat"), "--out", scratch.Path("m")},
       1,
       scratch.Path("dam.dat")},
      {{json, "--geometry", geometry, "--out", ""},
       2,
       "flumex: map: --out needs a file or folder name, not an empty word"},
      {{"", "--geometry", geometry, "--out", scratch.Path("m")},
       2,
       "flumex: map: RESULTS needs a file or folder name, not an empty word"},
      {{json, "--geometry", geometry, "--out", scratch.Path("m"), "--units", "yards"},
       2,
       "--units: yards not in {us,si}"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> words = {"map"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    const auto run = testing::RunFlumex(words);
    EXPECT_EQ(run.status, c.status) << c.message << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The folder is shared by the cases, so a refusal has to come before it is made; one left by
    // an earlier case would fail the later ones too.
    EXPECT_FALSE(fs::exists(scratch.Path("m"))) << c.message;
  }
}

}  // namespace
}  // namespace flumex
