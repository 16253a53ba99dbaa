// Distance parameter, Froude number and volume parameter that select and
// scale the routing curves for a downstream section.
#pragma once

#include <cstdint>

#include "hydraulics/section_tables.h"

namespace flumex {

struct RoutingParams {
  float FM = 0;  // shape exponent at YX
  float FR = 0;  // Froude number at YF
  float VS = 0;  // volume parameter
  float XC = 0;  // miles, distance parameter
};

// Section I (2..NS), N levels; YX depth for XC and FM (the run passes HD); YF
// depth for FR and VS; VOL reservoir volume (acre-ft); S slope (ft/ft).
RoutingParams RoutingParameters(Hydraulics& h, std::int32_t I, std::int32_t N, float YX, float YF,
                                float VOL, float S);

}  // namespace flumex
