// The river line traced from the dam downstream on the terrain: depressions
// filled by priority-flood with an epsilon gradient over flats (Barnes,
// Lehman & Mulla 2014, Computers & Geosciences 62), then the steepest of the
// eight downhill directions (D8), in windows that follow the path.
#pragma once

#include <string>
#include <vector>

#include "core/warning.h"
#include "terrain/dem.h"
#include "terrain/valley_geometry.h"

namespace flumex::terrain {

// The cell centres of the path from the cell holding dam, length long
// (horizontal units) or shorter when it reaches the edge of the terrain or
// NoData first (said in *notices). False with a message when the dam lies
// outside the terrain or GDAL cannot read it.
bool TraceFlowPath(const Dem& dem, Point dam, double length, std::vector<Point>* path,
                   std::string* error, std::vector<Warning>* notices);

// Fills the depressions of the grid in place (NaN cells and the grid's edge
// drain it): afterwards every cell not on an edge has a lower neighbour.
void FillDepressions(Grid* grid);

}  // namespace flumex::terrain
