// The implicit scheme against known answers: steady uniform flow at the
// Manning normal depth, and Stoker's dam break on a horizontal frictionless
// channel.
#include "dynamic/saint_venant.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dynamic/dam_break_exact.h"
#include "dynamic/dynamic_test_support.h"
#include "dynamic/steady_profile.h"

namespace flumex::dynamic {
namespace {

TEST(SaintVenant, UniformFlowStaysAtNormalDepth) {
  for (const testing::UniformFlowCase& c : testing::UniformFlowCases()) {
    SCOPED_TRACE(::testing::Message() << "b " << c.width_ft << " n " << c.n << " Q " << c.Q_cfs);
    const double yn = testing::WideChannelNormalDepth(c);
    const Channel ch = RectangularChannel(21, 1500, c.width_ft, c.n, 500, c.S, 4 * yn);
    SchemeSettings s;
    Outlet outlet;
    outlet.slope = c.S;
    FlowState state = SteadyProfile(ch, s, c.Q_cfs, outlet);
    HydrographInflow inflow([&](double) { return c.Q_cfs; });
    StepWork work;
    for (int step = 1; step <= 40; ++step) {
      const FlowState old = state;
      const StepOutcome o =
          AdvanceStep(ch, s, old, state, 300.0 * step, 300.0, inflow, outlet, work);
      ASSERT_TRUE(o.converged) << o.fault;
    }
    for (std::size_t i = 0; i < ch.nodes.size(); ++i) {
      EXPECT_NEAR(state.h[i] - ch.nodes[i].invert_ft, yn, 1e-4 * yn) << "node " << i;
      EXPECT_NEAR(state.Q[i], c.Q_cfs, 1e-6 * c.Q_cfs) << "node " << i;
    }
  }
}

using testing::Stoker;
using testing::StokerSolution;

TEST(SaintVenant, StokerSolutionHasThePublishedFigures) {
  const StokerSolution s = Stoker(10, 1);
  EXPECT_NEAR(s.plateau_ft / 10, 0.3962, 5e-5);
  EXPECT_NEAR(s.bore_speed_fps / std::sqrt(kGravityFeet * 10), 0.9914, 5e-5);
}

// The implicit scheme with full inertia carries the dam break while the
// plateau stays below critical flow: at depth ratios of 1/3 and 1/2 with the
// routing's time weight, at 0.2 (plateau Froude number 0.81) only with a time
// weight of 1. Below a ratio of 0.138 the plateau is supercritical (Fr 1.18
// at 0.1) and the rarefaction passes through critical flow at the gate for
// all times; there the slow characteristic has no speed, the box of a reach
// leaves its node-to-node mode free and the Newton system is singular.
TEST(SaintVenant, StokerDamBreak) {
  struct Case {
    double h0, theta;
  };
  const Case cases[] = {{3.0, 0.6}, {2.0, 0.6}, {5.0, 1.0}};
  for (const Case& c : cases) {
    const double h0 = c.h0;
    SCOPED_TRACE(::testing::Message() << "h0 " << h0 << " theta " << c.theta);
    const double h1 = 1, T = 100, dx = 10, dt = 0.5, x_dam = 4000;
    const int nodes = 801;
    const Channel ch = RectangularChannel(nodes, dx, 50, 0.0, 0.0, 0.0, 20);
    SchemeSettings s;
    s.partial_inertia = false;
    s.theta = c.theta;
    FlowState state;
    for (const ChannelNode& node : ch.nodes) {
      // The gate's step spread over a few nodes, which the scheme can start from.
      state.h.push_back(h1 + (h0 - h1) * 0.5 * (1 - std::tanh((node.x_ft - x_dam) / (2 * dx))));
      state.Q.push_back(0.0);
    }
    Outlet outlet;
    outlet.kind = Outlet::Kind::kFixedStage;
    outlet.stage_ft = h1;
    HydrographInflow wall([](double) { return 0.0; });
    StepWork work;
    for (int step = 1; step * dt <= T + 1e-9; ++step) {
      const FlowState old = state;
      const StepOutcome o = AdvanceStep(ch, s, old, state, step * dt, dt, wall, outlet, work);
      ASSERT_TRUE(o.converged) << "step " << step << ": " << o.fault;
    }
    const StokerSolution exact = Stoker(h0, h1);
    const double c0 = std::sqrt(kGravityFeet * h0);
    auto depth_at = [&](double x) {
      return state.h[static_cast<std::size_t>(std::lround(x / dx))];
    };
    // The plateau, halfway between the foot of the rarefaction and the bore.
    const double u2 = 2 * (c0 - std::sqrt(kGravityFeet * exact.plateau_ft));
    const double foot = (u2 - std::sqrt(kGravityFeet * exact.plateau_ft)) * T;
    EXPECT_NEAR(depth_at(x_dam + 0.5 * (foot + exact.bore_speed_fps * T)), exact.plateau_ft,
                0.01 * exact.plateau_ft);
    // The bore: the last node above the middle of the plateau and still water.
    const double middle = 0.5 * (exact.plateau_ft + h1);
    double bore_x = 0;
    for (std::size_t i = ch.nodes.size(); i-- > 0;) {
      if (state.h[i] > middle) {
        bore_x = ch.nodes[i].x_ft;
        break;
      }
    }
    EXPECT_NEAR(bore_x - x_dam, exact.bore_speed_fps * T, 0.02 * exact.bore_speed_fps * T);
    // Ahead of the rarefaction's head the water has not moved; behind it, it falls.
    EXPECT_NEAR(depth_at(x_dam - 1.1 * c0 * T), h0, 0.01 * h0);
    EXPECT_LT(depth_at(x_dam - 0.9 * c0 * T), h0 - 0.01 * h0);
  }
}

TEST(SaintVenant, StepThatCannotConvergeSaysSo) {
  const Channel ch = RectangularChannel(11, 1000, 100, 0.03, 100, 0.001, 50);
  SchemeSettings s;
  s.max_iterations = 1;
  Outlet outlet;
  FlowState state = SteadyProfile(ch, s, 1000, outlet);
  const FlowState old = state;
  HydrographInflow jump([](double) { return 20000.0; });
  StepWork work;
  const StepOutcome o = AdvanceStep(ch, s, old, state, 60, 60, jump, outlet, work);
  EXPECT_FALSE(o.converged);
  EXPECT_EQ(o.fault, "the iterations did not converge");
}

}  // namespace
}  // namespace flumex::dynamic
