// Normal depth by Manning's equation: Newton on depth, falling back to
// bisection between fixed bounds; bisection alone near the non-breach flow.
// The plain solve evaluates every step in full and writes the traces; the
// fast solve takes its place whenever it gives the same result.
#include "hydraulics/normal_depth.h"

#include <cmath>

#include "hydraulics/guards.h"
#include "hydraulics/normal_depth_fast.h"
#include "hydraulics/normal_depth_rules.h"
#include "hydraulics/section_props.h"

namespace flumex {
namespace {

using namespace normal_depth_rules;

// Manning flow with hydraulic radius A / W. A section without area, width or
// roughness at the depth carries nothing.
float ManningFlow(const Props& p, float S) {
  if (!(p.A > 0.0f) || !(p.W > 0.0f) || !(p.n > 0.0f)) return 0.0f;
  return (kManningCoefUs / p.n) * p.A * std::pow(p.A / p.W, 2.0f / 3.0f) *
         hydraulics_detail::SlopeRoot(S);
}

}  // namespace

DepthResult NormalDepth(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N, float Q,
                        float S) {
  DepthResult r;
  if (FastNormalDepth(h, ISET, I, N, Q, S, r)) return r;
  return NormalDepthPlain(h, ISET, I, N, Q, S);
}

DepthResult NormalDepthPlain(Hydraulics& h, std::int32_t ISET, std::int32_t I, std::int32_t N,
                             float Q, float S) {
  const bool notices = h.ds.JNK > 1;
  const bool traces = h.ds.JNK > 2;
  DepthResult r;

  // No flow, no depth: the bottom width with no area.
  if (!(Q > 0.0f)) {
    const Props p = SectionProps(h, ISET, I, N, 0.0f);
    r.Y = 0.0f;
    r.A = 0.0f;
    r.W = p.W;
    r.LC = 0;
    return r;
  }

  float TOL = kNewtonTol;
  const DepthBracket bracket = StartingBracket(h, I, N);
  const int NL = bracket.NL;
  float YMAX = bracket.YMAX;
  float YMIN = bracket.YMIN;
  std::int32_t LC = 0;
  float Y = (YMAX + YMIN) * 0.5f;

  bool newton = true;
  if (std::fabs(Q - h.depth.QO) <= kNearBaseFlow) {
    YMAX = h.ds.HS(NL, I);
    TOL = kBisectTolCoarse;
    LC = 0;
    if (traces) h.report.Line(kBisectionHeading);
    newton = false;
  }

  if (newton) {
    for (;;) {
      const Props p = SectionProps(h, ISET, I, N, Y);
      const float QN = ManningFlow(p, S);
      const float dQdy = QN * ((5.0f / 3.0f) * p.W / p.A - (2.0f / 3.0f) * h.slopes.dWdy / p.W -
                               h.slopes.dndy / p.n);
      const float YN = Y - (QN - Q) / dQdy;
      // A flat or undefined flow curve gives Newton nothing to follow.
      if (!std::isfinite(YN)) break;
      if (traces) h.report.Line(kNewtonTrace, {I, LC, YN, Y, QN, Q});
      if (std::fabs(Y - YN) <= TOL) {
        r.Y = YN;
        r.A = p.A;
        r.W = p.W;
        r.LC = LC;
        return r;
      }
      LC = LC + 1;
      Y = std::fabs(YN);
      if (LC > kNewtonLast) break;
    }
    if (notices) {
      h.report.Line(kNotConverged, {LC});
      h.report.Line(kBisectionNow);
    }
    LC = 0;
    if (traces) h.report.Line(kBisectionHeading);
    TOL = kBisectTolFine;
  }

  for (;;) {
    Y = (YMIN + YMAX) * 0.5f;
    const Props p = SectionProps(h, ISET, I, N, Y);
    const float QN = ManningFlow(p, S);
    if (traces) h.report.Line(kBisectionTrace, {I, LC, YMAX, YMIN, Y, QN, Q, p.n, p.W});
    r.Y = Y;
    r.A = p.A;
    r.W = p.W;
    r.LC = LC;
    if (std::fabs(QN - Q) / Q * 100.0f < TOL) return r;
    if (QN > Q) YMAX = Y;
    if (Q > QN) YMIN = Y;
    LC = LC + 1;
    if (LC > kBisectLast) break;
  }
  r.LC = LC;
  if (notices) h.report.Line(kNotConverged, {LC});
  return r;
}

}  // namespace flumex
