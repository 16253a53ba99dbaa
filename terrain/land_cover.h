// A raster of land-cover classes read at points of the terrain's coordinate
// system (the raster may be in another one).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terrain/valley_geometry.h"

class GDALDataset;
class OGRCoordinateTransformation;

namespace flumex::terrain {

class LandCover {
 public:
  // Opens the raster; terrain_wkt is the system the points will be in.
  static std::unique_ptr<LandCover> Open(const std::string& path, const std::string& terrain_wkt,
                                         std::string* error);
  ~LandCover();
  LandCover(const LandCover&) = delete;
  LandCover& operator=(const LandCover&) = delete;

  // The class of the cell holding each point; -1 outside the raster or at
  // its NoData. False when GDAL cannot read it.
  bool ClassesAt(const std::vector<Point>& points, std::vector<int>* classes,
                 std::string* error) const;
  const std::string& path() const { return path_; }

 private:
  LandCover() = default;
  std::string path_;
  GDALDataset* file_ = nullptr;
  OGRCoordinateTransformation* to_raster_ = nullptr;
  double gt_[6] = {0, 1, 0, 0, 0, -1};
};

}  // namespace flumex::terrain
