// The partial derivatives of the reach equations against finite differences
// of the residuals, on sections whose width, dead storage and n change with
// depth.
#include "dynamic/reach_equations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace flumex::dynamic {
namespace {

// Checks the analytic partials of EvaluateReach by central differences. For each case one of the
// four unknowns ha, Qa, hb, Qb is moved up and down, the new time level is rebuilt and both
// residuals are evaluated again, while the old level and sigma stay fixed. Section fills a node's
// depth tables before IntegrateAreas runs on them, and Level turns stages and flows into a
// ReachLevel.
ChannelNode Section(double invert, std::array<double, 4> y, std::array<double, 4> B,
                    std::array<double, 4> Bd, std::array<double, 4> n) {
  ChannelNode node;
  node.levels = 4;
  node.invert_ft = invert;
  for (std::size_t k = 0; k < 4; ++k) {
    node.y[k] = y[k];
    node.B[k] = B[k];
    node.Bd[k] = Bd[k];
    node.n[k] = n[k];
  }
  IntegrateAreas(node);
  return node;
}

// Takes stage and flow in turn, the order of the partials, while ReachLevel stores both stages
// first. Properties are looked up anew for each perturbed stage, so the differences include their
// change with depth.
ReachLevel Level(const ChannelNode& a, const ChannelNode& b, double ha, double Qa, double hb,
                 double Qb) {
  return {PropsAt(a, ha - a.invert_ft), PropsAt(b, hb - b.invert_ft), ha, hb, Qa, Qb};
}

TEST(ReachEquations, PartialsMatchFiniteDifferences) {
  const ChannelNode a = Section(100, {0, 10, 25, 50}, {150, 420, 900, 1700}, {0, 0, 150, 400},
                                {0.04, 0.045, 0.06, 0.07});
  const ChannelNode b = Section(96, {0, 9, 24, 48}, {159, 445, 954, 1802}, {0, 0, 159, 424},
                                {0.04, 0.05, 0.06, 0.08});
  struct Case {
    double ha, Qa, hb, Qb, sigma;
  };
  // Stages within an interval, across dead storage, above the top level, a
  // flow against the slope, and the diffusion wave without inertia.
  const Case cases[] = {
      {103.2, 2000, 98.7, 1500, 1.0},      {118.0, 60000, 113.0, 52000, 0.7},
      {160.0, 900000, 150.0, 850000, 1.0}, {104.0, -300, 99.0, -200, 1.0},
      {103.2, 2000, 98.7, 1500, 0.0},
  };
  const ReachLevel old = Level(a, b, 103.0, 1800, 99.0, 1600);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ha " << c.ha << " Qa " << c.Qa);
    const double dx = 2640, dt = 270, th = 0.6;
    const ReachEquations e =
        EvaluateReach(Level(a, b, c.ha, c.Qa, c.hb, c.Qb), old, c.sigma, th, dx, dt);
    const double vars[4] = {c.ha, c.Qa, c.hb, c.Qb};
    const double analytic[2][4] = {{e.a1, e.b1, e.c1, e.d1}, {e.a2, e.b2, e.c2, e.d2}};
    for (int v = 0; v < 4; ++v) {
      double up[4] = {vars[0], vars[1], vars[2], vars[3]};
      double down[4] = {vars[0], vars[1], vars[2], vars[3]};
      // Even indices are stages, moved by a fixed 1e-5 ft. Flows move in proportion: 2000 cfs
      // gives 1e-4 * 2001 = 0.2001 cfs, and the added 1 keeps the step nonzero at zero flow.
      const double step = v % 2 == 0 ? 1e-5 : 1e-4 * (std::fabs(vars[v]) + 1);
      up[v] += step;
      down[v] -= step;
      const ReachEquations eu =
          EvaluateReach(Level(a, b, up[0], up[1], up[2], up[3]), old, c.sigma, th, dx, dt);
      const ReachEquations ed =
          EvaluateReach(Level(a, b, down[0], down[1], down[2], down[3]), old, c.sigma, th, dx, dt);
      const double fdC = (eu.C - ed.C) / (2 * step);
      const double fdM = (eu.M - ed.M) / (2 * step);
      // The added 1 makes the tolerance nearly absolute for small partials such as b1 = -0.6 /
      // 2640 = -2.27e-4.
      EXPECT_NEAR(analytic[0][v], fdC, 1e-6 * (std::fabs(fdC) + 1)) << "continuity, var " << v;
      EXPECT_NEAR(analytic[1][v], fdM, 1e-5 * (std::fabs(fdM) + 1)) << "momentum, var " << v;
    }
  }
}

}  // namespace
}  // namespace flumex::dynamic
