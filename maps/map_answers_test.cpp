// A study's answers mapped from the geometry file and the terrain on disk:
// on a V-shaped valley whose sides are set so each section's top width at its
// maximum water surface is the run's own, the mapped width along each cut
// line is the run's top width within a cell.
#include "maps/map_answers.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <filesystem>

#include "core/scratch_test_support.h"
#include "core/units.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/ensemble_test_support.h"
#include "terrain/geometry_file.h"
#include "terrain/terrain_test_support.h"

namespace flumex::maps {
namespace {

constexpr double kCell = 40;                       // m
const terrain::Point kOrigin = {500000, 4000000};  // UTM zone 15 north
constexpr double kMetresPerMile = kFeetPerMile * kMetresPerFoot;

struct Valley {
  FloodResult run;
  std::vector<double> x_m;        // of each section along the river
  std::vector<double> side_ft_m;  // ft of rise per m across the valley
};

Valley EarthDamValley() {
  Valley v;
  v.run = ComputeFlood(flumex::testing::ReadSourceDataSet("examples/earthdam.dat"));
  for (const SectionResult& s : v.run.sections) {
    v.x_m.push_back(2000 + static_cast<double>(s.river_mile) * kMetresPerMile);
    const double width_m = static_cast<double>(s.top_width_ft) * kMetresPerFoot;
    v.side_ft_m.push_back(2 * static_cast<double>(s.max_depth_ft) / width_m);
  }
  return v;
}

// Invert and side slope interpolated along the valley between sections.
double Ground(const Valley& v, double x, double y) {
  std::size_t i = 0;
  while (i + 2 < v.x_m.size() && x > v.x_m[i + 1]) ++i;
  const double t = std::clamp((x - v.x_m[i]) / (v.x_m[i + 1] - v.x_m[i]), 0.0, 1.0);
  const double invert = (1 - t) * static_cast<double>(v.run.sections[i].invert_ft) +
                        t * static_cast<double>(v.run.sections[i + 1].invert_ft);
  const double side = (1 - t) * v.side_ft_m[i] + t * v.side_ft_m[i + 1];
  return invert + side * std::abs(y);
}

TEST(MapStudyAnswers, MapsEachAnswerWithTheRunsTopWidthAlongEachCutLine) {
  ScratchFolder scratch;
  const Valley v = EarthDamValley();
  const int cols = static_cast<int>(std::ceil((v.x_m.back() + 2000) / kCell));
  const int rows = 41;  // the river line runs along the centres of the middle row
  terrain::testing::SyntheticTerrain t;
  t.frame = {kOrigin.x, kOrigin.y + rows * kCell / 2, kCell, kCell, cols, rows};
  t.unit = "ft";
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(
      scratch / "valley.tif", t,
      [&](double x, double y) { return Ground(v, x - kOrigin.x, y - kOrigin.y); }));

  terrain::ValleyGeometry g;
  g.terrain_path = "valley.tif";  // beside the geometry file
  OGRSpatialReference srs;
  srs.importFromEPSG(32615);
  char* wkt = nullptr;
  srs.exportToWkt(&wkt);
  g.crs_wkt = wkt;
  CPLFree(wkt);
  g.horizontal_unit_m = 1;
  g.vertical_unit_m = kMetresPerFoot;
  g.river_line = {{kOrigin.x + v.x_m.front(), kOrigin.y}, {kOrigin.x + v.x_m.back(), kOrigin.y}};
  g.river_line_miles = {0, static_cast<double>(v.run.sections.back().river_mile)};
  for (std::size_t i = 0; i < v.x_m.size(); ++i) {
    terrain::CutLine cut;
    cut.section = static_cast<int>(i) + 1;
    cut.river_mile = static_cast<double>(v.run.sections[i].river_mile);
    cut.invert_ft = static_cast<double>(v.run.sections[i].invert_ft);
    cut.line = {{kOrigin.x + v.x_m[i], kOrigin.y + 700}, {kOrigin.x + v.x_m[i], kOrigin.y - 700}};
    g.cut_lines.push_back(cut);
  }
  std::string error;
  ASSERT_TRUE(terrain::WriteValleyGeometry(g, scratch / "valley.geo.gpkg", &error)) << error;

  EnsembleRequest ensemble_request;
  ensemble_request.defaulted = v.run.ds;
  ensemble_request.members = 12;
  ensemble_request.keep_member_surfaces = true;
  const EnsembleResult ensemble = RunEnsemble(ensemble_request);

  MapRequest request;
  request.folder = scratch / "maps";
  request.geometry_path = scratch / "valley.geo.gpkg";
  const auto result = MapStudyAnswers(request, v.run, nullptr, &ensemble, error);
  ASSERT_TRUE(result) << error;
  ASSERT_EQ(result->answers.size(), 2u);
  EXPECT_EQ(result->answers[0].answer, "classic");
  EXPECT_EQ(result->answers[1].answer, "ensemble");
  EXPECT_EQ(
      result->dem_path,
      (std::filesystem::path(scratch / "valley.geo.gpkg").parent_path() / "valley.tif").string());
  EXPECT_TRUE(result->warnings.empty());
  for (const char* name : {"classic/depth.tif", "classic/flood.gpkg", "ensemble/probability.tif"}) {
    EXPECT_TRUE(std::filesystem::exists(scratch / "maps/" + name)) << name;
  }
  EXPECT_NEAR(result->answers[0].flooded_area_m2,
              static_cast<double>(result->answers[0].wet_cells) * kCell * kCell, 1e-6);

  terrain::GdalDatasetPtr depth(GDALDataset::FromHandle(GDALOpenEx(
      (scratch / "maps/classic/depth.tif").c_str(), GDAL_OF_RASTER, nullptr, nullptr, nullptr)));
  ASSERT_NE(depth, nullptr);
  std::vector<float> column(rows);
  // Each cut line is measured in the column of cells whose centres lie just
  // upstream of it (the last line closes the last corridor); the dam's
  // section has no corridor upstream.
  for (std::size_t i = 1; i < v.x_m.size(); ++i) {
    const int col = static_cast<int>(std::ceil(v.x_m[i] / kCell - 0.5)) - 1;
    ASSERT_EQ(depth->GetRasterBand(1)->RasterIO(GF_Read, col, 0, 1, rows, column.data(), 1, rows,
                                                GDT_Float32, 0, 0, nullptr),
              CE_None);
    const auto wet = std::count_if(column.begin(), column.end(), [](float d) { return d > 0; });
    const double width_m = static_cast<double>(v.run.sections[i].top_width_ft) * kMetresPerFoot;
    EXPECT_NEAR(static_cast<double>(wet) * kCell, width_m, kCell) << "section " << i + 1;
  }
}

}  // namespace
}  // namespace flumex::maps
