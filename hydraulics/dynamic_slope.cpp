// Friction slope of a rising flood from two states of the same section: the
// bottom slope plus depth-gradient and convective terms, less local
// acceleration, the spatial changes taken from the time change through the
// kinematic wave speed.
#include "hydraulics/dynamic_slope.h"

#include <cmath>
#include <string_view>

#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/section_props.h"

namespace flumex {
namespace {

constexpr std::string_view kSlopeTrace =
    "12X,'SO',5X,'TERM1',5X,'TERM2',5X,'TERM3',7X,'SUM',9X,'S',9X,'Y'/4X,6F10.6,F10.2";

constexpr float kMinRise = 0.000001f;  // ft, a smaller rise counts as none

// A momentum term is never negative; an undefined one counts as 0.
float Clip(float term) {
  return std::isfinite(term) && term > 0.0f ? term : 0.0f;
}

}  // namespace

float DynamicSlope(Hydraulics& h, std::int32_t I, float SO, float Q0, float Y0, float A0, float W0,
                   float Q1, float Y1, float A1, float W1, float T, std::int32_t N,
                   std::int32_t ISET) {
  // The lookup checks the levels at the mean depth and refreshes the shared
  // slopes; its values are not used.
  SectionProps(h, ISET, I, N, (Y0 + Y1) / 2.0f);

  float TERM1 = 0.0f, TERM2 = 0.0f, TERM3 = 0.0f, SUM = 0.0f, S = SO;
  // Without a time between the states, or without a flowing flood state, there
  // is no rate of change to correct for.
  const bool defined = T > 0.0f && Q1 > 0.0f && A1 > 0.0f && W1 > 0.0f;
  if (defined) {
    const float TS = T * static_cast<float>(kSecondsPerMinute);
    const float V = Q1 / A1;
    const float U0 = Q0 > 0.0f && A0 > 0.0f ? Q0 / A0 : 0.0f;
    const float DV = V - U0;
    float DY = Y1 - Y0;
    if (DY < kMinRise) DY = 0.0f;
    const float DWDY = DY > 0.0f ? (W1 - W0) / DY : 0.0f;
    const float C = V * (5.0f / 3.0f - 2.0f * A1 * DWDY / (3.0f * (W1 * W1)));
    const float DYDT = DY / TS;
    TERM1 = Clip(C != 0.0f ? DYDT / C : 0.0f);
    TERM2 = Clip((V / kGravityFt) * ((W1 / A1) * DYDT - V * (W1 / A1) * TERM1));
    TERM3 = Clip(DV / (kGravityFt * TS));
    SUM = TERM1 + TERM2 - TERM3;
    S = SO + SUM;
    if (S < 0.0f) S = SO;
  }

  if (h.ds.JNK > 2) h.report.Line(kSlopeTrace, {SO, TERM1, TERM2, TERM3, SUM, S, Y1});
  return S;
}

}  // namespace flumex
