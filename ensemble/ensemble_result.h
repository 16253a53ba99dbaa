// The results of an ensemble as a value: what was asked for, how many members
// were computed or refused and why, and the percentiles of QDM and of every
// section's quantities. The table, the JSON and CSV files and the charts
// read it and compute nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/warning.h"
#include "dynamic/dynamic_result.h"
#include "ensemble/member_values.h"

namespace flumex {

// Percentiles of one quantity over the members, one per entry of
// EnsembleResult::percentiles; empty when no member has a value (the times
// of a section that no member floods).
using PercentileValues = std::vector<float>;

struct SectionBand {
  std::int32_t section = 0;           // 1-based
  float river_mile = 0;               // miles from the dam
  float invert_ft = 0;                // ft-msl, lowest level of the section
  float flood_depth_ft = 0;           // ft, FLD
  PercentileValues max_flow_cfs;      // cfs, peak flow
  PercentileValues max_elevation_ft;  // ft-msl, maximum water surface
  PercentileValues max_depth_ft;      // ft, maximum depth
  // Over the members that flood the section only:
  PercentileValues time_max_depth_h;  // hours after the start of the breach
  PercentileValues time_flooding_h;   // hours after the start of the breach
  std::uint64_t members_flooded = 0;  // members whose depth passes the flood depth
  double probability_flooded = 0;     // members_flooded / members_computed
};

// Whether the section has a flood depth to pass: with FLD 0 (as the dam's
// section usually has) no member floods it by definition, and the writers
// leave its members flooded and probability blank rather than say 0.
inline bool FloodDepthGiven(const SectionBand& s) {
  return s.flood_depth_ft != 0.0f;
}

// Members the run refused, by the reason of their first fault.
struct RefusedMembers {
  std::string reason;
  std::uint64_t members = 0;
};

struct EnsembleResult {
  std::string data_set;      // the path as given
  std::string dam_name;      // trimmed
  std::string river_name;    // trimmed
  std::string members_file;  // the path as given; empty when the members were drawn

  std::uint64_t members = 0;  // members asked for (the rows of a members file)
  std::uint64_t seed = 0;
  SamplingSpread spread;            // meaningful when the members were drawn
  MemberValues centre;              // the data set's values after its defaults
  std::vector<double> percentiles;  // ascending, 0 to 100
  bool dynamic = false;             // the members' answer: the dynamic-wave routing
  dynamic::InflowKind inflow = dynamic::InflowKind::kBreach;  // of the dynamic routing

  std::uint64_t members_computed = 0;
  std::vector<RefusedMembers> refused;  // by reason, in the order of the reasons' names
  std::uint64_t width_reduced = 0;      // members whose breach width the limit of section 1 cut
  // The notices of the ensemble (every member's width cut by that limit).
  std::vector<Warning> warnings;

  PercentileValues qdm_cfs;  // cfs, peak outflow of the breach (dynamic: the peak inflow)
  std::vector<SectionBand> sections;

  // With EnsembleRequest::keep_member_surfaces: each computed member's
  // maximum water surface (ft-msl) at each section, members in order.
  std::vector<std::vector<float>> member_max_elevation_ft;
};

}  // namespace flumex
