// A shaded picture of the terrain for the check sheet: the ground over a box
// read at a coarser grid (GDAL picks or averages the cells), lit from the
// north-west (Horn 1981, "Hill shading and the reflectance map").
#pragma once

#include <string>

#include "terrain/dem.h"

namespace flumex::terrain {

// The ground over [xmin, xmax] x [ymin, ymax] on a grid at most max_side
// cells across, clipped to the terrain.
bool ReadOverview(const Dem& dem, double xmin, double ymin, double xmax, double ymax, int max_side,
                  Grid* grid, std::string* error);

// Brightness 0 to 1 of each cell lit from azimuth 315 degrees, 45 degrees up;
// NaN where the ground or a neighbour has none.
Grid Hillshade(const Grid& ground, double vertical_per_horizontal);

}  // namespace flumex::terrain
