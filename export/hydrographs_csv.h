// The dynamic routing's hydrographs as CSV: one row per report step, the time
// then the flow and the stage (water surface elevation) of every section.
#pragma once

#include <string>

#include "dynamic/dynamic_result.h"
#include "export/export_units.h"

namespace flumex {

// Header "time_h,flow_cfs_1,elevation_ft_1,flow_cfs_2,..." (the metric names
// with --units si), then a row per time of the hydrographs; empty when the
// routing has none.
std::string HydrographsCsv(const dynamic::DynamicResult& r, ExportUnits units);

}  // namespace flumex
