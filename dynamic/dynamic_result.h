// The results of a dynamic-wave routing of a dam-break flood as a value: the
// per-section table, the hydrographs and the figures of the computation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace flumex::dynamic {

// Where the flood entering the valley comes from.
enum class InflowKind : std::int8_t {
  kBreach,      // level-pool reservoir draining through the opening breach
  kTriangular,  // the classic run's triangular hydrograph at the dam
};

// One row of the results table of the dynamic routing; the names are those
// of the classic table.
struct DynamicSection {
  double river_mile = 0;         // miles from the dam
  double invert_ft = 0;          // ft-msl
  double max_flow_cfs = 0;       // cfs, peak flow (the added base flow taken off)
  double max_elevation_ft = 0;   // ft-msl, maximum water surface
  double max_depth_ft = 0;       // ft, maximum depth
  double time_max_depth_h = 0;   // hours after the start of the breach
  double time_max_flow_h = 0;    // hours, time of the peak flow
  double time_flooding_h = 0;    // hours; 0 when the section is not flooded
  double time_deflooding_h = 0;  // hours; 0 when not flooded or still flooded at the end
  double flood_depth_ft = 0;     // ft, FLD
  double top_width_ft = 0;       // ft, active top width at the maximum depth
  double velocity_fps = 0;       // ft/s, peak flow over the active area at the maximum depth
  bool flooded = false;          // the flood depth was reached
};

// Flow and stage at one section, at the report step.
struct SectionHydrograph {
  std::vector<double> time_h;
  std::vector<double> flow_cfs;
  std::vector<double> elevation_ft;
};

struct DynamicResult {
  bool ok = false;      // false: the routing stopped on a bad condition
  std::string failure;  // what stopped it, naming the section and the time
  InflowKind inflow = InflowKind::kBreach;

  double time_step_s = 0;             // s, the routing step
  double report_step_h = 0;           // hours, spacing of the hydrograph points
  int node_count = 0;                 // computational nodes, sections and sub-reach ends
  int step_count = 0;                 // time steps taken (halved steps counted once)
  double routed_h = 0;                // hours routed
  bool flood_passed = false;          // the routing ran until the flood had passed the last section
  double base_flow_cfs = 0;           // cfs, steady flow at the start (QO or the small base flow)
  bool base_flow_raised = false;      // the first base flow left a node dry: routed on a deeper one
  double peak_inflow_cfs = 0;         // cfs, peak flow entering the valley, base flow taken off
  double released_acre_ft = 0;        // acre-ft, flood volume that entered the valley
  double volume_balance_percent = 0;  // what entered less what left and what is stored, in
                                      // percent of the flood volume

  std::vector<DynamicSection> sections;        // one per cross section
  std::vector<SectionHydrograph> hydrographs;  // one per cross section
};

}  // namespace flumex::dynamic
