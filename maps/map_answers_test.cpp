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
#include "ensemble/ensemble_run.h"
#include "maps/earth_dam_valley_test_support.h"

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

}  // namespace
}  // namespace flumex::maps
