// The breach cross-check as plain text for the analyst: the dam values used,
// the published peak, width and time relations beside the run's, the agency
// ranges, and the severity and warning time at every cross section.
#pragma once

#include <iosfwd>
#include <string_view>

#include "breach/breach_check.h"
#include "run/flood_result.h"

namespace flumex {

// Writes the cross-check of the run of data_set; check is CheckBreach(run, ...).
void WriteCrossCheck(const BreachCheck& check, const FloodResult& run, std::string_view data_set,
                     std::ostream& out);

}  // namespace flumex
