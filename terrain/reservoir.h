// The reservoir behind the dam line at a pool elevation: the cells upstream
// of the dam connected to it with ground below the pool, their volume, area
// and outline, and the stage-storage table.
#pragma once

#include <string>
#include <vector>

#include "core/warning.h"
#include "terrain/dem.h"
#include "terrain/polyline.h"
#include "terrain/valley_geometry.h"

namespace flumex::terrain {

struct Reservoir {
  bool held = false;    // the terrain holds the whole reservoir
  std::string why_not;  // a sentence saying why not, when not held
  double volume_acre_ft = 0;
  double area_acres = 0;
  std::vector<Point> outline;               // the water's edge at the pool
  std::vector<StorageLevel> stage_storage;  // 20 levels from the lowest ground to the pool
  std::vector<Warning> warnings;
};

// Measures the reservoir at pool (the terrain's vertical units) behind the
// dam line, starting from the ground just upstream of upstream_of (a point
// on the river line at the dam, direction the river line's direction).
// downstream: points of the river line below the dam, which the water may
// not reach (it would have gone round the dam line). False only when GDAL
// cannot read the terrain.
bool MeasureReservoir(const Dem& dem, const std::vector<Point>& dam_line, Point at_dam,
                      Point direction, double pool, const std::vector<Point>& downstream,
                      Reservoir* reservoir, std::string* error);

}  // namespace flumex::terrain
