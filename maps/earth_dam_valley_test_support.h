// Test helper: a terrain and a geometry file for the example earth dam's data
// set. The valley runs east, straight, its invert falling from section to
// section as the data set's, its sides set so each section's top width at the
// run's maximum water surface is the run's own.
#pragma once

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/units.h"
#include "run/data_set_file_test_support.h"
#include "terrain/gdal_support.h"
#include "terrain/geometry_file.h"
#include "terrain/terrain_test_support.h"

namespace flumex::maps::testing {

inline constexpr double kValleyCell = 40;                       // m
inline const terrain::Point kValleyOrigin = {500000, 4000000};  // UTM zone 15 north
inline constexpr int kValleyRows = 41;  // the river line runs along the centres of the middle row

struct EarthDamValley {
  FloodResult run;
  std::vector<double> x_m;        // of each section along the river, from the frame's corner
  std::vector<double> side_ft_m;  // ft of rise per m across the valley
  int cols = 0;

  // Invert and side slope interpolated along the valley between sections.
  double Ground(double x, double y) const {
    std::size_t i = 0;
    while (i + 2 < x_m.size() && x > x_m[i + 1]) ++i;
    const double t = std::clamp((x - x_m[i]) / (x_m[i + 1] - x_m[i]), 0.0, 1.0);
    const double invert = (1 - t) * static_cast<double>(run.sections[i].invert_ft) +
                          t * static_cast<double>(run.sections[i + 1].invert_ft);
    const double side = (1 - t) * side_ft_m[i] + t * side_ft_m[i + 1];
    return invert + side * std::abs(y);
  }
};

// Writes `terrain_name` (a GeoTIFF in feet) and `geometry_path` naming it.
inline EarthDamValley WriteEarthDamValley(const std::string& terrain_path,
                                          const std::string& terrain_name,
                                          const std::string& geometry_path) {
  EarthDamValley v;
  v.run = ComputeFlood(
      flumex::testing::ReadCheckedDataSet(flumex::testing::SourcePath("examples/earthdam.dat")));
  const double metres_per_mile = kFeetPerMile * kMetresPerFoot;
  for (const SectionResult& s : v.run.sections) {
    v.x_m.push_back(2000 + static_cast<double>(s.river_mile) * metres_per_mile);
    const double width_m = static_cast<double>(s.top_width_ft) * kMetresPerFoot;
    v.side_ft_m.push_back(2 * static_cast<double>(s.max_depth_ft) / width_m);
  }
  v.cols = static_cast<int>(std::ceil((v.x_m.back() + 2000) / kValleyCell));
  terrain::testing::SyntheticTerrain t;
  t.frame = {kValleyOrigin.x, kValleyOrigin.y + kValleyRows * kValleyCell / 2,
             kValleyCell,     kValleyCell,
             v.cols,          kValleyRows};
  t.unit = "ft";
  EXPECT_TRUE(terrain::testing::WriteSyntheticTerrain(terrain_path, t, [&](double x, double y) {
    return v.Ground(x - kValleyOrigin.x, y - kValleyOrigin.y);
  }));

  terrain::ValleyGeometry g;
  g.terrain_path = terrain_name;
  OGRSpatialReference srs;
  srs.importFromEPSG(32615);
  char* wkt = nullptr;
  srs.exportToWkt(&wkt);
  g.crs_wkt = wkt;
  CPLFree(wkt);
  g.horizontal_unit_m = 1;
  g.vertical_unit_m = kMetresPerFoot;
  g.river_line = {{kValleyOrigin.x + v.x_m.front(), kValleyOrigin.y},
                  {kValleyOrigin.x + v.x_m.back(), kValleyOrigin.y}};
  g.river_line_miles = {0, static_cast<double>(v.run.sections.back().river_mile)};
  for (std::size_t i = 0; i < v.x_m.size(); ++i) {
    terrain::CutLine cut;
    cut.section = static_cast<int>(i) + 1;
    cut.river_mile = static_cast<double>(v.run.sections[i].river_mile);
    cut.invert_ft = static_cast<double>(v.run.sections[i].invert_ft);
    cut.line = {{kValleyOrigin.x + v.x_m[i], kValleyOrigin.y + 700},
                {kValleyOrigin.x + v.x_m[i], kValleyOrigin.y - 700}};
    g.cut_lines.push_back(cut);
  }
  std::string error;
  EXPECT_TRUE(terrain::WriteValleyGeometry(g, geometry_path, &error)) << error;
  return v;
}

// A structure of the valley: metres along it from the frame's corner,
// metres across it from the river line, and its people.
struct ValleyHouse {
  double x_m, y_m, population;
};

// Writes the houses as the points of a GeoPackage layer with a `population`
// field, in the valley's coordinate system.
inline void WriteValleyHouses(const std::string& path, const std::vector<ValleyHouse>& houses) {
  terrain::RegisterGdalDrivers();
  OGRSpatialReference utm;
  utm.importFromEPSG(32615);
  terrain::GdalDatasetPtr file(GetGDALDriverManager()->GetDriverByName("GPKG")->Create(
      path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  ASSERT_NE(file, nullptr);
  OGRLayer* layer = file->CreateLayer("houses", &utm, wkbPoint, nullptr);
  OGRFieldDefn people("population", OFTReal);
  ASSERT_EQ(layer->CreateField(&people), OGRERR_NONE);
  for (const ValleyHouse& h : houses) {
    OGRFeature f(layer->GetLayerDefn());
    OGRPoint at(kValleyOrigin.x + h.x_m, kValleyOrigin.y + h.y_m);
    f.SetGeometry(&at);
    f.SetField("population", h.population);
    ASSERT_EQ(layer->CreateFeature(&f), OGRERR_NONE);
  }
}

}  // namespace flumex::maps::testing
