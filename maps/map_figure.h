// A flood map as a figure of the report: the terrain's hillshade and one
// mapped quantity at a reduced size, with the cut lines, the river line and
// the point of interest in the figure's pixels. The report's raster layer
// draws it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "maps/flood_grids.h"

namespace flumex::maps {

struct FigureLine {
  int section = 0;                                // 0 for the river line
  std::vector<std::pair<double, double>> pixels;  // x rightward, y downward
};

struct MapFigure {
  int width = 0;   // pixels
  int height = 0;  // pixels
  double metres_per_pixel = 0;
  std::vector<float> shade;  // 0 (dark) to 1 (lit), NaN off the terrain; row by row
  std::vector<float> value;  // the quantity, NaN where there is none
  std::string grid;          // the grid drawn, without its extension ("depth")
  std::string title;         // "Maximum depth, classic answer"
  std::string unit;          // "ft", "m", "%", "h"
  bool si = false;           // scale bar in metres (feet and miles otherwise)
  double value_max = 0;      // top of the colour ramp
  std::vector<FigureLine> cut_lines;
  FigureLine river_line;
  bool has_poi = false;
  std::pair<double, double> poi;  // pixels
  std::string poi_label;
};

struct FigureRequest {
  std::string grid_path;  // the map grid to draw (depth.tif, probability.tif, arrival_h.tif)
  std::string title;
  std::string unit;
  bool si = false;
  int max_width = 470;  // pixels
  int max_height = 290;
  int poi_section = 0;  // 0: none
  std::string poi_label;
  double value_max = 0;  // 0: the grid's largest value
};

// The figure of one grid of a written map over the terrain's hillshade (Horn
// 1981 slopes, the sun in the north-west 45 degrees up). nullopt with the
// reason when the grid or the terrain cannot be read.
std::optional<MapFigure> MakeMapFigure(const FigureRequest& request,
                                       const terrain::ValleyGeometry& geometry,
                                       GroundSource& ground, std::string& error);

}  // namespace flumex::maps
