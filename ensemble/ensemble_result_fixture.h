// A hand-made ensemble result for the tests of its outputs.
#pragma once

#include "ensemble/ensemble_result.h"

namespace flumex::testing {

// Two sections: the second flooded in 3 of 4 members, the first in none.
inline EnsembleResult HandMadeEnsemble() {
  EnsembleResult r;
  r.data_set = "valley.dat";
  r.dam_name = "TEST DAM";
  r.river_name = "TEST RIVER";
  r.members = 5;
  r.seed = 42;
  r.spread = {0.17, 0.5, 0.1, 0};
  r.centre = {250.0f, 90.0f, 1.0f, 45000.0f};
  r.percentiles = {5, 50, 95};
  r.members_computed = 4;
  r.refused = {{"breach_width_not_positive", 1}};
  r.width_reduced = 2;
  r.qdm_cfs = {1000.5f, 2000.0f, 3000.25f};
  SectionBand dam;
  dam.section = 1;
  dam.river_mile = 0;
  dam.invert_ft = 1150;
  dam.max_flow_cfs = {1000.5f, 2000.0f, 3000.25f};
  dam.max_elevation_ft = {1180.1f, 1190.2f, 1200.3f};
  dam.max_depth_ft = {30.1f, 40.2f, 50.3f};
  SectionBand below = dam;
  below.section = 2;
  below.river_mile = 1.5f;
  below.invert_ft = 1134;
  below.flood_depth_ft = 8;
  below.time_max_depth_h = {0.5f, 1.0f, 2.5f};
  below.time_flooding_h = {0.1f, 0.3f, 1.0f};
  below.members_flooded = 3;
  below.probability_flooded = 0.75;
  r.sections = {dam, below};
  return r;
}

}  // namespace flumex::testing
