// The depth at which Manning's equation carries a given flow on a given slope
// in one property set of one cross section.
#pragma once

#include <cstdint>

#include "hydraulics/section_tables.h"

namespace flumex {

// A solve with LC above this count ended in a depth that cannot be relied on.
constexpr std::int32_t kUnsettledDepthCount = 25;

struct DepthResult {
  float Y = 0;          // ft, depth above the lowest level of the section
  float A = 0;          // ft2, area of the last property lookup
  float W = 0;          // ft, top width of the last property lookup
  std::int32_t LC = 0;  // Newton corrections (0..15) or bisection halvings (0..30; 31 gave up)
};

// ISET property set, I section (1..NS), N levels (NCS), Q flow (cfs), S
// friction slope (ft/ft). Reads h.depth (HDE, QO), HBOT and HS. Notices
// (JNK > 1) and iteration traces (JNK > 2) go to the report destinations.
DepthResult NormalDepth(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N, float Q,
                        float S);

// The same solve with Manning's relation evaluated in full at every Newton
// step and halving: the reference NormalDepth is held to, bit for bit, and
// the solve that writes the iteration traces.
DepthResult NormalDepthPlain(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N,
                             float Q, float S);

}  // namespace flumex
