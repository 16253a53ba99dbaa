// The dam-break routing by finite volumes: the valley's cells, the reservoir
// as a level pool draining through the opening breach at the dam (or as a
// storage reach when the dam fails at once), time steps by the CFL condition
// until the flood has passed the last section.
#pragma once

#include "dataset/dam_data_set.h"
#include "dynamic/dam_break_routing.h"
#include "dynamic/dynamic_result.h"

namespace flumex::dynamic {

// Routes the flood of a checked data set (HS as elevations); the physical
// checks are the caller's.
DynamicResult RouteFiniteVolume(const DamDataSet& checked, const DynamicOptions& options);

}  // namespace flumex::dynamic
