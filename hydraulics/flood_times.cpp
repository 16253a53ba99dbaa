// Flooding and deflooding times of a section from a triangular hydrograph that
// rises from the base flow to the peak and holds the reservoir volume.
#include "hydraulics/flood_times.h"

#include <cmath>

#include "hydraulics/guards.h"
#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/section_props.h"

namespace flumex {
namespace {

constexpr float kMinFloodDepth = 0.01f;  // ft, smaller flood depths are not given

}  // namespace

FloodTimesResult FloodTimes(Hydraulics& h, std::int32_t I, std::int32_t N, float VOL, float TFM,
                            float FLD, float S, float QO, float QP, float TP) {
  FloodTimesResult r;
  if (FLD < kMinFloodDepth) return r;
  const Props p = SectionProps(h, kOwnActiveSet, I, N, FLD);
  // A channel without area, width or roughness at the flood depth carries no
  // flow there.
  float QF = 0.0f;
  if (p.A > 0.0f && p.W > 0.0f && p.n > 0.0f) {
    QF = (kManningCoefRounded / p.n) * std::pow(p.A / p.W, 2.0f / 3.0f) *
         hydraulics_detail::SlopeRoot(S) * p.A;
  }
  // A flood depth so great that the area at it leaves the float range gives
  // no number for its flow; such a depth is above every peak.
  if (!(QF <= QP) || QF < QO) return r;
  r.flooded = true;
  if (!(QP - QO > 0.0f)) {
    // Peak equal to the base flow at flood depth: the flood depth is touched
    // at the peak only.
    r.TFLOOD = TP;
    r.TDEFL = TP;
    return r;
  }
  r.TFLOOD = TP - (QP - QF) / (QP - QO) * TFM / 60.0f;
  r.TDEFL = TP + (QP - QF) / (QP - QO) * (kTriangleBase * VOL / (QP - QO) - TFM / 60.0f);
  return r;
}

}  // namespace flumex
