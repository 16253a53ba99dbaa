// A small flood run for the breach cross-check tests: an earth dam and three
// sections, one deep at the dam, one shallow town, one never flooded.
#pragma once

#include "dataset/dam_data_set.h"
#include "run/flood_result.h"

namespace flumex::testing {

// An earth dam with a 100 ft breach and 45,000 acre-ft, and three sections.
inline FloodResult EarthRun() {
  FloodResult run;
  DamDataSet& ds = run.ds;
  ds.dam_name = "BIRCH HOLLOW DAM";
  ds.dam_name.resize(40, ' ');
  ds.river_name = "BIRCH CREEK";
  ds.river_name.resize(40, ' ');
  ds.IDAM = 0;
  ds.HDE = 1250.0f;
  ds.BME = 1150.0f;
  ds.HD = 100.0f;
  ds.VOL = 45000.0f;
  ds.SA = 900.0f;
  ds.BW = 250.0f;
  ds.TFM = 90.0f;
  ds.QO = 1000.0f;
  ds.NCS = 3;
  ds.BS(3, 1) = 1800.0f;
  ds.BSS(3, 1) = 200.0f;
  DefMark(ds, 7) = '*';
  run.QDM = 300000.0f;
  SectionResult dam;  // deep and fast at the dam: medium, flooded at once
  dam.max_flow_cfs = 300000.0f;
  dam.max_depth_ft = 40.0f;
  dam.top_width_ft = 1500.0f;
  dam.flooded = true;
  dam.time_flooding_h = 0.0f;
  SectionResult town;  // shallow, DV exactly 50, flooded after 15 minutes
  town.river_mile = 12.5f;
  town.max_flow_cfs = 51000.0f;
  town.max_depth_ft = 9.5f;
  town.top_width_ft = 1000.0f;
  town.flooded = true;
  town.time_flooding_h = 0.25f;
  SectionResult farm;  // never flooded, no width
  farm.river_mile = 30.0f;
  farm.flood_depth_ft = 5.0f;
  farm.max_flow_cfs = 800.0f;
  farm.max_depth_ft = 2.0f;
  farm.top_width_ft = 0.0f;
  run.sections = {dam, town, farm};
  return run;
}

}  // namespace flumex::testing
