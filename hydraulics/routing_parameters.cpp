// Distance, Froude and volume parameters of a downstream section, from the
// reach-averaged total section between the dam and the section.
#include "hydraulics/routing_parameters.h"

#include <cmath>

#include "hydraulics/guards.h"
#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/section_props.h"

namespace flumex {
RoutingParams RoutingParameters(Hydraulics& h, std::int32_t I, std::int32_t N, float YX, float YF,
                                float VOL, float S) {
  using hydraulics_detail::FiniteOr;
  RoutingParams p;
  const Props x = SectionProps(h, kReachTotalSet, I, N, YX);
  p.FM = ShapeExponent(h, kReachActiveSet, I, YX, x.W);
  // A parameter whose relation would divide by an area or width that is not
  // positive comes back as 0.
  if (x.A > 0.0f) {
    p.XC = VOL * (6.0f / (1.0f + 4.0f * std::pow(0.5f, p.FM + 1.0f))) * kSqFtPerAcre / x.A /
           kFtPerMile;
    p.XC = FiniteOr(p.XC, 0.0f);
  }
  const Props f = SectionProps(h, kReachTotalSet, I, N, YF);
  if (f.A > 0.0f && f.W > 0.0f && f.n > 0.0f) {
    const float YH = f.A / f.W;
    const float V =
        (kManningCoefRounded / f.n) * std::pow(YH, 2.0f / 3.0f) * hydraulics_detail::SlopeRoot(S);
    p.FR = FiniteOr(V / std::sqrt(YH * kGravityFt), 0.0f);
    if (p.XC > 0.0f) p.VS = FiniteOr(VOL * kSqFtPerAcre / (p.XC * f.A * kFtPerMile), 0.0f);
  }
  return p;
}

}  // namespace flumex
