// The physical checks of a dynamic routing's answer, whatever the scheme: no
// water above its source, a volume balance that closes, little back flow, a
// stable Courant number, a front that keeps moving while the reservoir still
// releases, and a flood routed until it has passed.
#pragma once

#include <vector>

#include "core/warning.h"
#include "dynamic/dynamic_result.h"

namespace flumex::dynamic {

// Stable codes of the findings.
inline constexpr const char* kSurfaceAboveReservoir = "dynamic_surface_above_reservoir";
inline constexpr const char* kVolumeBalance = "dynamic_volume_balance";
inline constexpr const char* kBackFlow = "dynamic_back_flow";
inline constexpr const char* kCourantAboveLimit = "dynamic_courant_above_limit";
inline constexpr const char* kFrontStopped = "dynamic_front_stopped";
inline constexpr const char* kFloodNotPassed = "dynamic_flood_not_passed";
inline constexpr const char* kAddedBaseFlow = "dynamic_added_base_flow";
inline constexpr const char* kBaseFlowRaised = "dynamic_base_flow_raised";

// Limits of the checks.
inline constexpr double kSurfaceTolerance = 0.01;   // ft, above the starting pool level
inline constexpr double kBalanceLimit = 0.1;        // percent of the flood volume: a warning
inline constexpr double kBalanceUntrusted = 1.0;    // percent: the answer cannot be trusted
inline constexpr double kBackFlowShare = 0.01;      // of the flood volume: a warning
inline constexpr double kBackFlowUntrusted = 0.05;  // of the flood volume: cannot be trusted
inline constexpr double kInflowGoingOn = 0.1;       // of the peak flood inflow: still releasing
inline constexpr double kFrontStandsH = 2.0;        // hours a front may stand still meanwhile

// The findings on a routing that completed, in the order of the codes above;
// none for a routing that stopped (its failure says why).
std::vector<Warning> CheckDynamicResult(const DynamicResult& r);

// Whether a finding says the answer cannot be trusted.
bool AnyUntrusted(const std::vector<Warning>& warnings);

}  // namespace flumex::dynamic
