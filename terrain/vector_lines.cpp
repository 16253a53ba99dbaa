// Vector lines through GDAL's vector and coordinate interfaces.
#include "terrain/vector_lines.h"

#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <memory>

#include "terrain/gdal_support.h"

namespace flumex::terrain {

// Collects every line of a vector file as x, y points in the target system, going layer by layer
// because each may have its own coordinate system. The result is emptied first and filled as
// features are read, so it is complete only when the return is true; on false the error names the
// file and the cause.
bool ReadVectorLines(const std::string& path, const std::string& target_wkt,
                     std::vector<std::vector<Point>>* lines, std::string* error) {
  RegisterGdalDrivers();
  QuietGdalErrors quiet;
  lines->clear();
  GdalDatasetPtr file(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (file == nullptr) {
    *error = path + ": not a vector file GDAL can read" + GdalCause();
    return false;
  }
  OGRSpatialReference target;
  // Keeps x as easting or longitude; without it EPSG:4326 would take latitude first and swap the
  // points.
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (target.importFromWkt(target_wkt.c_str()) != OGRERR_NONE) {
    *error = path + ": the terrain's coordinate system cannot be read";
    return false;
  }
  for (OGRLayer* layer : file->GetLayers()) {
    const OGRSpatialReference* source = layer->GetSpatialRef();
    if (source == nullptr) {
      *error = path + ": layer " + layer->GetName() + " has no coordinate system";
      return false;
    }
    // The layer owns its reference, so the axis order is set on a copy.
    OGRSpatialReference from(*source);
    from.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> transform(
        OGRCreateCoordinateTransformation(&from, &target));
    if (transform == nullptr) {
      *error = path + ": layer " + layer->GetName() +
               ": its coordinates cannot be brought into the terrain's system" + GdalCause();
      return false;
    }
    for (auto& feature : *layer) {
      const OGRGeometry* shape = feature->GetGeometryRef();
      if (shape == nullptr) continue;
      // The feature owns its shape; the transform rewrites coordinates in place, so it works on a
      // clone.
      std::unique_ptr<OGRGeometry> copy(shape->clone());
      if (copy->transform(transform.get()) != OGRERR_NONE) {
        *error = path + ": a line cannot be brought into the terrain's coordinate system";
        return false;
      }
      auto add = [&](const OGRLineString* line) {
        std::vector<Point> points;
        for (int i = 0; i < line->getNumPoints(); ++i)
          points.push_back({line->getX(i), line->getY(i)});
        // A lone point has no segment and is dropped.
        if (points.size() >= 2) lines->push_back(points);
      };
      // Flattening strips Z and M, so a 3D line matches too; points and polygons are passed over.
      const OGRwkbGeometryType type = wkbFlatten(copy->getGeometryType());
      if (type == wkbLineString) add(copy->toLineString());
      if (type == wkbMultiLineString) {
        // Each part becomes a line of its own: one feature of two parts adds two lines.
        for (const OGRLineString* part : *copy->toMultiLineString()) add(part);
      }
    }
  }
  if (lines->empty()) {
    *error = path + ": the file holds no line";
    return false;
  }
  return true;
}

}  // namespace flumex::terrain
