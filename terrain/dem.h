// A terrain model opened through GDAL: its projected coordinate system, grid,
// horizontal and vertical units and NoData, windows read as grids of doubles
// and ground sampled between cell centres. A terrain in degrees is warped on
// the fly to the UTM zone of its centre.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/warning.h"
#include "terrain/valley_geometry.h"

class GDALDataset;

namespace flumex::terrain {

struct DemOptions {
  // Metres in one vertical unit of the raster's values; 0 takes them from the
  // raster's metadata and refuses the terrain when it does not say.
  double vertical_unit_m = 0;
};

class Dem {
 public:
  // Opens the raster at path (any raster GDAL reads). Returns null with a
  // message naming the file in *error when it cannot be read, is not a
  // raster, has no coordinate system, or its vertical units are unknown and
  // not given. A warp to UTM is told in *notices.
  static std::unique_ptr<Dem> Open(const std::string& path, const DemOptions& options,
                                   std::string* error, std::vector<Warning>* notices);
  ~Dem();
  Dem(const Dem&) = delete;
  Dem& operator=(const Dem&) = delete;

  const std::string& path() const { return path_; }
  // The projected coordinate system every point is in (WKT).
  const std::string& crs_wkt() const { return crs_wkt_; }
  // The whole grid in that system (the warped grid for a terrain in degrees).
  const GridFrame& frame() const { return frame_; }
  double horizontal_unit_m() const { return horizontal_unit_m_; }
  double vertical_unit_m() const { return vertical_unit_m_; }
  bool warped() const { return warped_; }

  // Reads cells [col0, col0 + cols) x [row0, row0 + rows), clipped to the
  // grid, values in the raster's vertical units, NaN for NoData. False with a
  // message when GDAL cannot read them.
  bool ReadWindow(int col0, int row0, int cols, int rows, Grid* grid, std::string* error) const;
  // Reads the cells that cover the box [xmin, xmax] x [ymin, ymax] with a
  // margin of one cell, clipped to the grid (an empty grid when outside).
  bool ReadBox(double xmin, double ymin, double xmax, double ymax, Grid* grid,
               std::string* error) const;

 private:
  Dem() = default;
  std::string path_;
  std::string crs_wkt_;
  GridFrame frame_;
  double horizontal_unit_m_ = 1;
  double vertical_unit_m_ = 1;
  bool warped_ = false;
  GDALDataset* source_ = nullptr;  // the raster as opened
  GDALDataset* view_ = nullptr;    // what is read: the source or its warped view
};

// The ground at p, interpolated bilinearly between the four nearest cell
// centres of the grid; NaN outside the centres' span or next to NoData.
double SampleBilinear(const Grid& grid, Point p);

// Metres in one unit named as rasters name vertical units ("m", "metre",
// "ft", "foot", "US survey foot", "ftUS", ...), 0 for a name not known.
double VerticalUnitMetres(const std::string& name);

}  // namespace flumex::terrain
