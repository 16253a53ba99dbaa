// A study's answers mapped from the geometry file and the terrain on disk:
// on a V-shaped valley whose sides are set so each section's top width at its
// maximum water surface is the run's own, the mapped width along each cut
// line is the run's top width within a cell.
#include "maps/map_answers.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/scratch_test_support.h"
#include "ensemble/ensemble_run.h"
#include "maps/earth_dam_valley_test_support.h"
#include "maps/flood_map_files.h"

namespace flumex::maps {
namespace {

using testing::kValleyCell;
using testing::kValleyRows;

TEST(MapStudyAnswers, MapsEachAnswerWithTheRunsTopWidthAlongEachCutLine) {
  ScratchFolder scratch;
  const testing::EarthDamValley v = testing::WriteEarthDamValley(
      scratch / "valley.tif", "valley.tif", scratch / "valley.geo.gpkg");
  std::string error;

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
              static_cast<double>(result->answers[0].wet_cells) * kValleyCell * kValleyCell, 1e-6);

  terrain::GdalDatasetPtr depth(GDALDataset::FromHandle(GDALOpenEx(
      (scratch / "maps/classic/depth.tif").c_str(), GDAL_OF_RASTER, nullptr, nullptr, nullptr)));
  ASSERT_NE(depth, nullptr);
  std::vector<float> column(kValleyRows);
  // Each cut line is measured in the column of cells whose centres lie just
  // upstream of it (the last line closes the last corridor); the dam's
  // section has no corridor upstream.
  for (std::size_t i = 1; i < v.x_m.size(); ++i) {
    const int col = static_cast<int>(std::ceil(v.x_m[i] / kValleyCell - 0.5)) - 1;
    ASSERT_EQ(depth->GetRasterBand(1)->RasterIO(GF_Read, col, 0, 1, kValleyRows, column.data(), 1,
                                                kValleyRows, GDT_Float32, 0, 0, nullptr),
              CE_None);
    const auto wet = std::count_if(column.begin(), column.end(), [](float d) { return d > 0; });
    const double width_m = static_cast<double>(v.run.sections[i].top_width_ft) * kMetresPerFoot;
    EXPECT_NEAR(static_cast<double>(wet) * kValleyCell, width_m, kValleyCell)
        << "section " << i + 1;
  }
}

// One value of a grid file, at the cell holding the valley's point.
float CellValue(const std::string& grid_path, double x_m, double y_m) {
  terrain::GdalDatasetPtr grid(GDALDataset::FromHandle(
      GDALOpenEx(grid_path.c_str(), GDAL_OF_RASTER, nullptr, nullptr, nullptr)));
  EXPECT_NE(grid, nullptr) << grid_path;
  if (grid == nullptr) return std::nanf("");
  double t[6];
  grid->GetGeoTransform(t);
  const int col = static_cast<int>(std::floor((testing::kValleyOrigin.x + x_m - t[0]) / t[1]));
  const int row = static_cast<int>(std::floor((testing::kValleyOrigin.y + y_m - t[3]) / t[5]));
  float value = 0;
  EXPECT_EQ(grid->GetRasterBand(1)->RasterIO(GF_Read, col, row, 1, 1, &value, 1, 1, GDT_Float32, 0,
                                             0, nullptr),
            CE_None);
  return value == kGridNoData ? std::nanf("") : value;
}

// The ensemble's map against the grids it wrote: the cells any member floods
// and those at least half the members flood, the cut line every member's
// flood overtops named, and the people of houses across the valley counted
// by the probability and the median depth of their cells.
TEST(MapStudyAnswers, TheEnsemblesCellsShortSectionsAndPeopleAreThoseOfItsGrids) {
  ScratchFolder scratch;
  const testing::EarthDamValley v = testing::WriteEarthDamValley(
      scratch / "valley.tif", "valley.tif", scratch / "valley.geo.gpkg");
  std::string error;
  // The widest section's cut line shortened to a quarter of its top width
  // either side of the river.
  terrain::ValleyGeometry geometry;
  ASSERT_TRUE(terrain::ReadValleyGeometry(scratch / "valley.geo.gpkg", &geometry, &error)) << error;
  std::size_t widest = 1;
  for (std::size_t i = 1; i < v.run.sections.size(); ++i) {
    if (v.run.sections[i].top_width_ft > v.run.sections[widest].top_width_ft) widest = i;
  }
  const double quarter_m =
      static_cast<double>(v.run.sections[widest].top_width_ft) * kMetresPerFoot / 4;
  const double x = testing::kValleyOrigin.x + v.x_m[widest];
  geometry.cut_lines[widest].line = {{x, testing::kValleyOrigin.y + quarter_m},
                                     {x, testing::kValleyOrigin.y - quarter_m}};
  ASSERT_TRUE(terrain::WriteValleyGeometry(geometry, scratch / "short.geo.gpkg", &error)) << error;
  // Houses across the valley between the first two sections, each with a
  // power of two of people so that every sum tells which were counted, and
  // one beyond the cut lines' ends.
  const double between = (v.x_m[0] + v.x_m[1]) / 2;
  std::vector<testing::ValleyHouse> houses;
  for (int k = 0; k < 8; ++k) houses.push_back({between, 50.0 * k, std::ldexp(1.0, k)});
  houses.push_back({between, 780, 256});
  testing::WriteValleyHouses(scratch / "houses.gpkg", houses);

  EnsembleRequest ensemble_request;
  ensemble_request.defaulted = v.run.ds;
  ensemble_request.members = 24;
  ensemble_request.spread.bw_sigma = 0.3;
  ensemble_request.keep_member_surfaces = true;
  const EnsembleResult ensemble = RunEnsemble(ensemble_request);

  MapRequest request;
  request.folder = scratch / "maps";
  request.geometry_path = scratch / "short.geo.gpkg";
  request.structures_path = scratch / "houses.gpkg";
  const auto result = MapStudyAnswers(request, v.run, nullptr, &ensemble, error);
  ASSERT_TRUE(result) << error;
  ASSERT_EQ(result->answers.size(), 2u);
  const MapAnswer& answer = result->answers[1];
  ASSERT_EQ(answer.answer, "ensemble");
  ASSERT_TRUE(answer.ensemble.has_value());
  const EnsembleMap& e = *answer.ensemble;

  terrain::GdalDatasetPtr grid(
      GDALDataset::FromHandle(GDALOpenEx((scratch / "maps/ensemble/probability.tif").c_str(),
                                         GDAL_OF_RASTER, nullptr, nullptr, nullptr)));
  ASSERT_NE(grid, nullptr);
  const int cols = grid->GetRasterXSize(), rows = grid->GetRasterYSize();
  std::vector<float> percent(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  ASSERT_EQ(grid->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, cols, rows, percent.data(), cols, rows,
                                             GDT_Float32, 0, 0, nullptr),
            CE_None);
  const auto any = std::count_if(percent.begin(), percent.end(),
                                 [](float p) { return p != kGridNoData && p > 0; });
  const auto half = std::count_if(percent.begin(), percent.end(), [](float p) { return p >= 50; });
  EXPECT_EQ(answer.wet_cells, any);
  EXPECT_EQ(e.wet_cells_p50, half);
  EXPECT_GT(half, 0);
  EXPECT_LT(half, any) << "the members' spread gives cells flooded by a few";
  EXPECT_DOUBLE_EQ(e.flooded_area_p50_m2, static_cast<double>(half) * kValleyCell * kValleyCell);

  const int short_section = static_cast<int>(widest) + 1;
  EXPECT_NE(std::find(answer.short_sections.begin(), answer.short_sections.end(), short_section),
            answer.short_sections.end());
  const auto told = std::find_if(result->warnings.begin(), result->warnings.end(), [](auto& w) {
    return w.sentence.rfind("Map of the ensemble answer: ", 0) == 0;
  });
  ASSERT_NE(told, result->warnings.end());
  EXPECT_EQ(told->code, "map_sections_too_short");
  EXPECT_NE(told->sentence.find(std::to_string(short_section)), std::string::npos);

  // The people as the grids at the houses give them.
  ASSERT_TRUE(answer.has_people);
  ASSERT_TRUE(e.people.has_value());
  EnsemblePeople expected;
  for (const testing::ValleyHouse& h : houses) {
    const float p = CellValue(scratch / "maps/ensemble/probability.tif", h.x_m, h.y_m);
    if (std::isnan(p)) continue;
    expected.total += h.population;
    for (std::size_t level = 0; level < kProbabilityContours.size(); ++level) {
      if (p >= kProbabilityContours[level]) expected.at_least_percent[level] += h.population;
    }
    const float median = CellValue(scratch / "maps/ensemble/depth_p50.tif", h.x_m, h.y_m);
    if (!std::isnan(median)) {
      expected.by_depth_p50[static_cast<std::size_t>(DepthClassOf(median, false) - 1)] +=
          h.population;
    }
  }
  EXPECT_EQ(e.people->total, expected.total);
  EXPECT_EQ(e.people->at_least_percent, expected.at_least_percent);
  EXPECT_EQ(e.people->by_depth_p50, expected.by_depth_p50);
  EXPECT_GE(expected.total, 1) << "the house on the river line is flooded";
  EXPECT_LT(expected.total, 256) << "the house beyond the cut lines is not";
  EXPECT_LT(expected.at_least_percent[3], expected.total) << "a house only a few members flood";
}

}  // namespace
}  // namespace flumex::maps
