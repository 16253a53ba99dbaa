// The ensemble loop: every member drawn (or read), checked as a data set is,
// computed with the pure flood computation in parallel, and the percentiles
// taken over all members.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dataset/dam_data_set.h"
#include "dynamic/dam_break_routing.h"
#include "ensemble/ensemble_result.h"
#include "ensemble/member_values.h"

namespace flumex {

struct EnsembleRequest {
  // The data set after its defaults (ApplyDataSetDefaults), the breach width
  // not yet limited: each member is limited on its own.
  DamDataSet defaulted;
  std::uint64_t members = 0;  // drawn members; ignored with members_file
  std::uint64_t seed = 1;
  SamplingSpread spread;
  const std::vector<MemberValues>* members_file = nullptr;  // a user's own members
  std::vector<double> percentiles = {5, 50, 95};            // ascending, 0 to 100
  // Keep every computed member's maximum water surface at every section
  // (EnsembleResult::member_max_elevation_ft), for the flood maps.
  bool keep_member_surfaces = false;
  // When given, every member is routed with the dynamic-wave equations on
  // these options (the triangular inflow taking the member's own classic
  // peak) and its percentiles and flooding come from that answer; a member
  // whose routing stops or whose answer a physical check finds untrusted is
  // refused.
  std::optional<dynamic::DynamicOptions> dynamic;
};

// Runs on the threads oneTBB is allowed (tbb::global_control chooses how
// many); the result is the same whatever their number. `done`, when given,
// counts the members finished as they finish (for a progress display).
// Names and paths of the result are left for the caller.
EnsembleResult RunEnsemble(const EnsembleRequest& request,
                           std::atomic<std::uint64_t>* done = nullptr);

}  // namespace flumex
