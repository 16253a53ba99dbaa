// The steady start of a routing: normal depth in prismatic channels, mild or
// steep, and on random valleys the deepest stage at which each reach
// balances, never a shallow root where a deeper one holds.
#include "dynamic/steady_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <pcg_random.hpp>
#include <random>

namespace flumex::dynamic {
namespace {

TEST(SteadyProfile, PrismaticChannelsStartAtNormalDepth) {
  struct Case {
    bool widening;  // levels widening upward, else a rectangle
    double S, n, Q_cfs;
  };
  const Case cases[] = {
      {false, 0.0005, 0.035, 5000}, {false, 0.02, 0.04, 20000}, {true, 0.0002, 0.05, 800},
      {true, 0.01, 0.04, 60000},    {true, 0.05, 0.03, 150000}, {false, 0.08, 0.025, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "S " << c.S << " Q " << c.Q_cfs);
    Channel ch = RectangularChannel(15, 1500, 120, c.n, 900, c.S, 20);
    if (c.widening) {
      for (ChannelNode& node : ch.nodes) {
        node.levels = 3;
        node.y = {0, 20, 80};
        node.B = {120, 132, 180};
        node.n = {c.n, c.n, c.n};
        IntegrateAreas(node);
      }
    }
    SchemeSettings s;
    Outlet outlet;
    outlet.slope = c.S;
    const FlowState f = SteadyProfile(ch, s, c.Q_cfs, outlet);
    const double yn = NormalDepth(ch.nodes[0], c.Q_cfs, c.S, s.least_depth_ft);
    for (std::size_t i = 0; i < ch.nodes.size(); ++i) {
      EXPECT_NEAR(f.h[i] - ch.nodes[i].invert_ft, yn, 1e-3 * yn) << "node " << i;
    }
  }
}

// Valleys of irregular sections on slopes up to 3 %, where a reach's balance
// can have three roots: each node starts at the deepest, found here by a fine
// scan of the balance.
TEST(SteadyProfile, RandomValleysStartOnTheDeepestBalancedStage) {
  pcg32 rng(4711);
  auto uniform = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(rng);
  };
  int reaches_of_three_roots = 0;
  for (int valley = 0; valley < 200; ++valley) {
    DamDataSet ds;
    ds.NS = std::uniform_int_distribution<int>(3, 8)(rng);
    ds.NCS = std::uniform_int_distribution<int>(3, 6)(rng);
    double D = 0, invert = uniform(300, 3000);
    for (int I = 1; I <= ds.NS; ++I) {
      if (I > 1) {
        const double miles = uniform(0.5, 4);
        D += miles;
        invert -= uniform(0.0003, 0.03) * miles * 5280;
      }
      ds.D(I) = static_cast<float>(D);
      double h = invert, B = uniform(20, 300);
      for (int J = 1; J <= ds.NCS; ++J) {
        if (J > 1) {
          h += uniform(3, 30);
          B += uniform(50, 1500);
        }
        ds.HS(J, I) = static_cast<float>(h);
        ds.BS(J, I) = static_cast<float>(B);
        ds.BSS(J, I) = static_cast<float>(J > 2 ? uniform(0, 0.5) * B : 0.0);
        ds.CM(J, I) = static_cast<float>(uniform(0.03, 0.1));
      }
    }
    const Channel ch = BuildChannel(ds, 3000);
    const double Q = std::pow(10, uniform(2.5, 5));
    SchemeSettings s;
    Outlet outlet;
    const FlowState f = SteadyProfile(ch, s, Q, outlet);
    for (std::size_t k = 0; k + 1 < ch.nodes.size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "valley " << valley << " node " << k << " Q " << Q);
      const ChannelNode& a = ch.nodes[k];
      const ChannelNode& b = ch.nodes[k + 1];
      ASSERT_TRUE(std::isfinite(f.h[k]));
      ASSERT_GE(f.h[k], a.invert_ft + s.least_depth_ft - 1e-9);
      const double step = 0.02;
      double deepest = -1,
             previous = SteadyMomentum(s, a, b, a.invert_ft + s.least_depth_ft, f.h[k + 1], Q);
      int roots = 0;
      for (double h = a.invert_ft + s.least_depth_ft + step; h < f.h[k] + 20; h += step) {
        const double v = SteadyMomentum(s, a, b, h, f.h[k + 1], Q);
        if ((v > 0) != (previous > 0)) {
          ++roots;
          if (v <= 0) deepest = h;
        }
        previous = v;
      }
      if (roots >= 3) ++reaches_of_three_roots;
      if (deepest > 0) {
        EXPECT_NEAR(f.h[k], deepest, step + 1e-6);
      }
    }
  }
  EXPECT_GT(reaches_of_three_roots, 0);
}

}  // namespace
}  // namespace flumex::dynamic
