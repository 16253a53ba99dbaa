// Land-cover classes through GDAL.
#include "terrain/land_cover.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>

#include "terrain/gdal_support.h"

namespace flumex::terrain {

// Looks up the land-cover class under points given in the terrain's coordinates. Open prepares the
// raster, its georeferencing and a transformation from the terrain's system to the raster's;
// ClassesAt then moves the points through it, turns them into cells and reads those cells in one
// block. The object owns both the dataset and the transformation. Either may still be null here,
// because Open drops a half-built object when a step fails.
LandCover::~LandCover() {
  if (to_raster_ != nullptr) OGRCoordinateTransformation::DestroyCT(to_raster_);
  if (file_ != nullptr) GDALClose(GDALDataset::ToHandle(file_));
}

std::unique_ptr<LandCover> LandCover::Open(const std::string& path, const std::string& terrain_wkt,
                                           std::string* error) {
  RegisterGdalDrivers();
  QuietGdalErrors quiet;
  std::unique_ptr<LandCover> cover(new LandCover());
  cover->path_ = path;
  cover->file_ = GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (cover->file_ == nullptr || cover->file_->GetRasterCount() < 1) {
    *error = path + ": not a land-cover raster GDAL can read" + GdalCause();
    return nullptr;
  }
  const OGRSpatialReference* srs = cover->file_->GetSpatialRef();
  if (srs == nullptr || cover->file_->GetGeoTransform(cover->gt_) != CE_None) {
    *error = path + ": the land-cover raster has no coordinate system or georeferencing";
    return nullptr;
  }
  OGRSpatialReference terrain, raster(*srs);
  // Keeps x as easting or longitude and y as northing or latitude on both sides. Without it, a
  // system defined latitude first, such as EPSG:4326, would swap the two.
  terrain.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  raster.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  terrain.importFromWkt(terrain_wkt.c_str());
  cover->to_raster_ = OGRCreateCoordinateTransformation(&terrain, &raster);
  if (cover->to_raster_ == nullptr) {
    *error = path + ": the land cover's coordinates cannot be reached from the terrain's";
    return nullptr;
  }
  return cover;
}

bool LandCover::ClassesAt(const std::vector<Point>& points, std::vector<int>* classes,
                          std::string* error) const {
  QuietGdalErrors quiet;
  // Points skipped further down keep this -1.
  classes->assign(points.size(), -1);
  if (points.empty()) return true;
  std::vector<double> x, y;
  for (const Point& p : points) x.push_back(p.x), y.push_back(p.y);
  std::vector<int> ok(points.size(), 0);
  // Overwrites x and y with raster coordinates and sets a flag per point, so one point that cannot
  // be transformed does not spoil the rest.
  to_raster_->Transform(static_cast<int>(points.size()), x.data(), y.data(), nullptr, ok.data());
  // Pixel of each point (a north-up raster is assumed, as land-cover products are).
  std::vector<int> col(points.size()), row(points.size());
  // Starts as an inverted box, so that the first point inside the raster sets all four limits.
  int c0 = 1 << 30, r0 = 1 << 30, c1 = -1, r1 = -1;
  const int cols = file_->GetRasterXSize(), rows = file_->GetRasterYSize();
  for (std::size_t k = 0; k < points.size(); ++k) {
    // Floor, not a plain cast: with the origin at 1000 and 30-wide cells, x = 990 gives -1 and is
    // outside, where truncation would give column 0.
    col[k] = static_cast<int>(std::floor((x[k] - gt_[0]) / gt_[1]));
    row[k] = static_cast<int>(std::floor((y[k] - gt_[3]) / gt_[5]));
    if (!ok[k] || col[k] < 0 || row[k] < 0 || col[k] >= cols || row[k] >= rows) {
      ok[k] = 0;
      continue;
    }
    c0 = std::min(c0, col[k]), c1 = std::max(c1, col[k]);
    r0 = std::min(r0, row[k]), r1 = std::max(r1, row[k]);
  }
  // No point hit the raster, so there is nothing to read, and that is not an error.
  if (c1 < 0) return true;
  // Both ends are inclusive: columns 10 to 12 are 3 wide. The block's size follows the spread of
  // the points, not their number.
  const int w = c1 - c0 + 1, h = r1 - r0 + 1;
  std::vector<int> cells(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  GDALRasterBand* band = file_->GetRasterBand(1);
  // Buffer and window have the same size, so GDAL converts the cells to integers without
  // resampling them.
  if (band->RasterIO(GF_Read, c0, r0, w, h, cells.data(), w, h, GDT_Int32, 0, 0, nullptr) !=
      CE_None) {
    *error = path_ + ": the land-cover raster cannot be read" + GdalCause();
    return false;
  }
  int has_nodata = 0;
  const double nodata = band->GetNoDataValue(&has_nodata);
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!ok[k]) continue;
    const int v = cells[static_cast<std::size_t>(row[k] - r0) * static_cast<std::size_t>(w) +
                        static_cast<std::size_t>(col[k] - c0)];
    if (has_nodata && v == nodata) continue;
    (*classes)[k] = v;
  }
  return true;
}

}  // namespace flumex::terrain
