// The normal-depth solve with the same Newton steps and halvings as the plain
// one, on a lookup table of the section, the halvings mostly decided without
// the power function.
#pragma once

#include <cstdint>

#include "hydraulics/normal_depth.h"
#include "hydraulics/section_tables.h"

namespace flumex {

// Solves as NormalDepthPlain would and returns true, with the same result,
// the same notices and the same h.slopes; or returns false, having written
// nothing, where the plain solve must run: iteration traces on (JNK > 2), no
// flow, bounds that are not numbers, or levels the lookup would report.
bool FastNormalDepth(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N, float Q,
                     float S, DepthResult& r);

}  // namespace flumex
