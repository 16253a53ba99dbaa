// The checks and defaults applied to a complete data set before the flood run
// uses it, and the data summary written to the report.
#pragma once

#include "core/program.h"
#include "dataset/dam_data_set.h"

namespace flumex {

// Breach height, defaults with their marks, the breach-width constraint of
// the first cross section and the point of interest moved onto the nearest
// section; warnings go to the report.
void CheckDataSet(Session& session, DamDataSet& ds);

// The complete data with the default marks: one pass per report destination,
// console first; the console pass leaves out the cross sections when
// IXSTERM is 0.
void PrintDataSummary(Session& session, const DamDataSet& ds);

}  // namespace flumex
