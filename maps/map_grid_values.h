// A written map grid read back whole, for a script that takes the values
// rather than the file: its cells as 32-bit floats and where they lie.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terrain/valley_geometry.h"

namespace flumex::maps {

struct MapGridValues {
  terrain::GridFrame frame;  // in the terrain's coordinate system
  std::vector<float> cells;  // row by row from the north; NaN for NoData (dry, or no value)
};

// The grid at path (any raster GDAL reads; the first band). nullopt with a
// message naming the file when it cannot be opened or read.
std::optional<MapGridValues> ReadMapGridValues(const std::string& path, std::string& error);

}  // namespace flumex::maps
