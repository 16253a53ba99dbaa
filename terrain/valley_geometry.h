// The valley as cut from a terrain model: the river line, the cut lines of
// the cross sections, the dam and the reservoir, in the terrain's projected
// coordinate system. The sections command writes it as the geometry
// GeoPackage beside the data set; the flood maps read it back.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace flumex::terrain {

// A point in the terrain's projected coordinate system (its horizontal units).
struct Point {
  double x = 0;
  double y = 0;
};

// A north-up grid of the terrain or of a map layer. Cell (col, row) covers
// [x0 + col*dx, x0 + (col+1)*dx) by [y0 - (row+1)*dy, y0 - row*dy): its value
// belongs to its centre (x0 + (col + 0.5) dx, y0 - (row + 0.5) dy).
struct GridFrame {
  double x0 = 0;  // x of the top-left corner of the top-left cell
  double y0 = 0;  // y of the top-left corner of the top-left cell
  double dx = 1;  // cell width, horizontal units, > 0
  double dy = 1;  // cell height, horizontal units, > 0 (rows run southwards)
  int cols = 0;
  int rows = 0;
};

// A window of grid values, row-major; NaN where the source holds NoData.
struct Grid {
  GridFrame frame;
  std::vector<double> values;  // frame.rows * frame.cols
  double& at(int col, int row) {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.cols) +
                  static_cast<std::size_t>(col)];
  }
  double at(int col, int row) const {
    return values[static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.cols) +
                  static_cast<std::size_t>(col)];
  }
};

// One cross section's cut line, drawn from the left bank to the right bank
// looking downstream, crossing the river line once.
struct CutLine {
  int section = 0;                          // 1-based section number of the data set (1 is the dam)
  double river_mile = 0;                    // miles from the dam along the river line, D(I)
  std::vector<Point> line;                  // at least two points
  double invert_ft = 0;                     // ft-msl, lowest ground on the river line's side
  std::vector<double> level_elevations_ft;  // ft-msl, the section's NCS levels
};

// Stage and storage of the reservoir above the dam line.
struct StorageLevel {
  double elevation_ft = 0;    // ft-msl
  double volume_acre_ft = 0;  // acre-ft below the elevation
  double area_acres = 0;      // acres of water surface
};

struct ValleyGeometry {
  std::string terrain_path;      // the terrain model the sections were cut from
  std::string crs_wkt;           // projected coordinate system of every point (WKT)
  double horizontal_unit_m = 1;  // metres in one horizontal unit of the CRS
  double vertical_unit_m = 1;    // metres in one vertical unit of the terrain's values

  std::vector<Point> river_line;               // upstream (the dam) to downstream
  std::vector<double> river_line_miles;        // river miles at each vertex of river_line
  std::vector<CutLine> cut_lines;              // one per section, in order; the first is the dam
  std::vector<Point> reservoir_outline;        // polygon at the pool level (empty: not measured)
  double pool_elevation_ft = 0;                // ft-msl, HDE as measured
  std::vector<StorageLevel> stage_storage;     // the reservoir's table (empty: not measured)
  std::map<std::string, std::string> options;  // every option of the sections command used
};

}  // namespace flumex::terrain
