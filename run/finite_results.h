// The last guard before a report: every value the run reports is a finite
// number, or the run is refused.
#pragma once

#include <string>

#include "core/program.h"
#include "run/flood_result.h"

namespace flumex {

// The names of the reported values that are not finite numbers, each with its
// cross section ("QMX(3) TMXD(3) TWFLP"); empty when every one is.
std::string NonFiniteResultNames(const FloodResult& result);

// With a value that is not a finite number, writes which ones to the console
// and, when one is chosen, to the report file, and stops the program.
void RefuseNonFiniteResults(const FloodResult& result, Session& session);

}  // namespace flumex
