// Test helper: synthetic terrain models written with GDAL into a scratch
// folder, their ground given as a function of the cell centre.
#pragma once

#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <functional>
#include <string>
#include <vector>

#include "terrain/gdal_support.h"
#include "terrain/valley_geometry.h"

namespace flumex::terrain::testing {

struct SyntheticTerrain {
  GridFrame frame;
  int epsg = 32615;        // UTM zone 15 north; 0: no coordinate system
  std::string unit = "m";  // the band's unit type; empty: not said
  bool has_nodata = true;
  double nodata = -9999;
  std::string driver = "GTiff";
  std::string creation_option;  // e.g. "TILED=YES"
};

// Writes the terrain to path, the ground at each cell centre (x, y) given by
// ground(x, y) (return the NoData value for a hole). False when GDAL fails.
inline bool WriteSyntheticTerrain(const std::string& path, const SyntheticTerrain& t,
                                  const std::function<double(double, double)>& ground) {
  RegisterGdalDrivers();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(t.driver.c_str());
  if (driver == nullptr) return false;
  char** options = nullptr;
  if (!t.creation_option.empty()) options = CSLAddString(options, t.creation_option.c_str());
  GdalDatasetPtr file(
      driver->Create(path.c_str(), t.frame.cols, t.frame.rows, 1, GDT_Float32, options));
  CSLDestroy(options);
  if (file == nullptr) return false;
  double gt[6] = {t.frame.x0, t.frame.dx, 0, t.frame.y0, 0, -t.frame.dy};
  file->SetGeoTransform(gt);
  if (t.epsg != 0) {
    OGRSpatialReference srs;
    srs.importFromEPSG(t.epsg);
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    file->SetSpatialRef(&srs);
  }
  GDALRasterBand* band = file->GetRasterBand(1);
  if (t.has_nodata) band->SetNoDataValue(t.nodata);
  if (!t.unit.empty()) band->SetUnitType(t.unit.c_str());
  std::vector<float> row(static_cast<std::size_t>(t.frame.cols));
  for (int r = 0; r < t.frame.rows; ++r) {
    const double y = t.frame.y0 - (r + 0.5) * t.frame.dy;
    for (int c = 0; c < t.frame.cols; ++c) {
      row[static_cast<std::size_t>(c)] =
          static_cast<float>(ground(t.frame.x0 + (c + 0.5) * t.frame.dx, y));
    }
    if (band->RasterIO(GF_Write, 0, r, t.frame.cols, 1, row.data(), t.frame.cols, 1, GDT_Float32, 0,
                       0, nullptr) != CE_None) {
      return false;
    }
  }
  return true;
}

}  // namespace flumex::terrain::testing

namespace flumex::terrain::testing {

// Writes each line as a feature of a vector file (GeoJSON, GPKG, ...) in
// the coordinate system of the EPSG code. False when GDAL fails.
inline bool WriteLines(const std::string& path, const std::string& driver_name, int epsg,
                       const std::vector<std::vector<Point>>& lines) {
  RegisterGdalDrivers();
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driver_name.c_str());
  if (driver == nullptr) return false;
  GdalDatasetPtr file(driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
  if (file == nullptr) return false;
  OGRSpatialReference srs;
  srs.importFromEPSG(epsg);
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  OGRLayer* layer = file->CreateLayer("lines", &srs, wkbLineString, nullptr);
  if (layer == nullptr) return false;
  for (const auto& points : lines) {
    OGRFeature feature(layer->GetLayerDefn());
    OGRLineString line;
    for (const Point& p : points) line.addPoint(p.x, p.y);
    feature.SetGeometry(&line);
    if (layer->CreateFeature(&feature) != OGRERR_NONE) return false;
  }
  return true;
}

}  // namespace flumex::terrain::testing
