// The dynamic-wave routing of a data set's dam-break flood down its valley:
// one call from a checked data set to the result value.
#pragma once

#include "dataset/dam_data_set.h"
#include "dynamic/dynamic_result.h"
#include "dynamic/saint_venant.h"

namespace flumex::dynamic {

struct DynamicOptions {
  InflowKind inflow = InflowKind::kBreach;
  DynamicScheme method = DynamicScheme::kFiniteVolume;
  FailureKind failure = FailureKind::kGradual;  // the finite volumes only
  double classic_peak_cfs = 0;  // cfs, QDM of the classic run (the triangular inflow's peak)
  double subreach_scale = 1.0;  // multiplies the longest sub-reach or cell (refinement checks)
  double step_scale = 1.0;      // multiplies the routing step (refinement checks)
  double max_routed_h = 0;      // hours, routing stops here at the latest; 0: 30 days
  SchemeSettings scheme;
};

// Routes the flood of a data set that has passed the input checks and
// defaults (HS as elevations). Touches no console or file and shares no state.
DynamicResult ComputeDynamicFlood(const DamDataSet& checked, const DynamicOptions& options);

}  // namespace flumex::dynamic
