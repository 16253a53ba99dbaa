// The answers of the flood models as the flood map reads them: each section's
// maximum water surface, the friction slope and Manning n of its peak, its
// times, and the stage hydrograph where the model gives one.
#pragma once

#include "dynamic/dynamic_result.h"
#include "maps/section_water.h"
#include "run/flood_result.h"

namespace flumex::maps {

// The classic answer: no stage hydrograph, the time of maximum depth and the
// times of flooding and deflooding of each section.
ValleyWater ClassicWater(const FloodResult& result);

// The dynamic answer of the same data set (`classic` gives its sections'
// Manning n): the stage hydrographs as well.
ValleyWater DynamicWater(const FloodResult& classic, const dynamic::DynamicResult& result);

// The friction slope that carries the mean velocity V (ft/s) of a flow Q
// (cfs) over a top width B (ft) with Manning n, the hydraulic radius taken as
// the mean depth Q / (V B) of a wide section: (n V / (1.486 R^(2/3)))^2.
// `fallback` when the section carries no flow.
double FrictionSlope(double Q_cfs, double V_fps, double B_ft, double n, double fallback);

}  // namespace flumex::maps
