// Attenuation of the flood peak down the valley, read from dimensionless
// routing curves (three Froude families, five volume curves).
#pragma once

#include <cstdint>

namespace flumex {

// Peak at dimensionless distance XS on curve IV of family IFAM (1, 2, 3 or
// more), for the dam's peak QB and Froude number F. IV above 5 is replaced by
// 5 in the caller's variable.
float RoutingCurve(float XS, std::int32_t IFAM, std::int32_t& IV, float QB, float F);

// Attenuated peak at distance X (miles) from the dam for Froude number F,
// volume parameter VS and distance parameter XC (miles).
float RoutedPeak(float F, float VS, float XC, float X, float QB);

}  // namespace flumex
