// Times at which a section reaches its flood depth and falls below it again,
// from a triangular hydrograph holding the reservoir volume.
#pragma once

#include <cstdint>

#include "hydraulics/section_tables.h"

namespace flumex {

struct FloodTimesResult {
  float TFLOOD = 0;      // hours, time the flood depth is reached (0: never)
  float TDEFL = 0;       // hours, time the water falls below it (0: never)
  bool flooded = false;  // the flood depth is reached (and the times computed)
};

// Section I, N levels; VOL (acre-ft); TFM rise time (minutes); FLD flood depth
// (ft); S slope; QO base flow and QP peak (cfs); TP time of the peak (hours).
FloodTimesResult FloodTimes(Hydraulics& h, std::int32_t I, std::int32_t N, float VOL, float TFM,
                            float FLD, float S, float QO, float QP, float TP);

}  // namespace flumex
