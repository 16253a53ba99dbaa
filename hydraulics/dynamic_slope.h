// Friction slope of a rising flood: the bottom slope corrected by the depth
// gradient, convective and local acceleration terms of the momentum balance.
#pragma once

#include <cstdint>

#include "hydraulics/section_tables.h"

namespace flumex {

// Base state (Q0, Y0, A0, W0) and flood state (Q1, Y1, A1, W1) of section I,
// T minutes apart; SO the bottom slope (ft/ft). Returns the friction slope.
// Makes one SectionProps lookup (set ISET, N levels) at the mean depth; writes
// its trace when JNK > 2. With T <= 0 the slope is SO.
float DynamicSlope(Hydraulics& h, std::int32_t I, float SO, float Q0, float Y0, float A0, float W0,
                   float Q1, float Y1, float A1, float W1, float T, std::int32_t N,
                   std::int32_t ISET);

}  // namespace flumex
