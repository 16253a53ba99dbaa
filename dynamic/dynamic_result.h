// The results of a dynamic-wave routing of a dam-break flood as a value: the
// per-section table, the hydrographs and the figures of the computation.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/warning.h"

namespace flumex::dynamic {

// Where the flood entering the valley comes from.
enum class InflowKind : std::int8_t {
  kBreach,      // level-pool reservoir draining through the opening breach
  kTriangular,  // the classic run's triangular hydrograph at the dam
};

// The numerical method of the routing.
enum class DynamicScheme : std::int8_t {
  kFiniteVolume,  // shock-capturing finite volumes (the default)
  kImplicit,      // the four-point implicit scheme
};

// How the dam fails.
enum class FailureKind : std::int8_t {
  kGradual,        // the breach opens over TFM; the reservoir a level pool
  kInstantaneous,  // the dam removed at the start; the reservoir part of the valley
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

// Where the water of a routing was, in acre-ft: in the reservoir and in the
// valley at the start and at the end, what came in from outside and what left
// through the last section. With the triangular inflow the reservoir is the
// hydrograph's own volume above the base flow, still to come (its integral
// taken on its own, not as the routing summed it).
struct VolumeAccount {
  double reservoir_start_acre_ft = 0;  // in the pool above the breach bottom at the start
  double reservoir_end_acre_ft = 0;    // still in the pool at the end
  double valley_start_acre_ft = 0;     // held in the valley at the start (dead storage too)
  double valley_end_acre_ft = 0;       // held in the valley at the end
  double entered_acre_ft = 0;          // entered from outside: the base flow passing the dam
  double left_acre_ft = 0;             // left the valley through the last section
};

struct DynamicResult {
  bool ok = false;      // false: the routing stopped on a bad condition
  std::string failure;  // what stopped it, naming the section and the time
  InflowKind inflow = InflowKind::kBreach;
  DynamicScheme scheme = DynamicScheme::kFiniteVolume;
  FailureKind failure_kind = FailureKind::kGradual;

  double time_step_s = 0;             // s, the routing step (finite volumes: the longest)
  double report_step_h = 0;           // hours, spacing of the hydrograph points
  int node_count = 0;                 // computational nodes or cells, a storage reach's too
  int step_count = 0;                 // time steps taken (halved steps counted once)
  double start_cell_steps = 0;        // cells x steps that settled a wet valley's starting flow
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

  // The figures the physical checks judge; every scheme fills them.
  VolumeAccount volumes;              // volume_balance_percent is its error over released_acre_ft
  double start_pool_ft = 0;           // ft-msl, the reservoir's level at the start (HDE)
  double highest_surface_ft = 0;      // ft-msl, highest water surface at any node, any time
  double highest_surface_mile = 0;    // miles from the dam, where it was
  double highest_surface_time_h = 0;  // hours, when
  double negative_flow_acre_ft = 0;   // acre-ft, most water that flowed back up past one node
  double negative_flow_mile = 0;      // miles from the dam, at that node
  double max_courant = 0;             // largest (|u| + c) dt / dx of any cell at any step
  double courant_limit = 0;           // the scheme's stable Courant number; 0: it has none
  std::vector<double> front_mile;     // miles from the dam the flood front had reached at each
                                      // time of the hydrographs (the time_h of any section)
  bool step_limit_reached = false;    // the routing ended on its own step or time limit (not at
                                      // the routed time asked for) before the flood had passed
  double added_base_flow_cfs = 0;     // cfs, base flow added over QO so that no node runs dry;
                                      // depths and stages include it, flows have it taken off
  std::string raised_because;         // with base_flow_raised: what stopped the routing on the
                                      // lower base flow (its failure text)
  std::vector<flumex::Warning> warnings;  // the physical checks of the answer (CheckDynamicResult)
};

}  // namespace flumex::dynamic
