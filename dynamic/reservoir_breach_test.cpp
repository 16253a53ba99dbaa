// The level pool's storage, the opening breach and its weir flow.
#include "dynamic/reservoir_breach.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flumex::dynamic {
namespace {

TEST(LevelPoolStorage, HoldsTheVolumeAndAreaOfTheDataSet) {
  struct Case {
    double HD, VOL, SA;
    double exponent;
    double full_volume_acre_ft;  // what the pool holds at HDE
  };
  const Case cases[] = {
      {100, 45000, 1100, 100.0 * 1100 / 45000 - 1, 45000},
      {60, 2000 * 1.5, 100, 1.0, 3000},  // the default volume HD SA / 2
      {50, 1000, 10, 0.0, 500},          // more volume than a prism holds: the prism
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "HD " << c.HD << " VOL " << c.VOL);
    BreachParameters b;
    b.BME = 500;
    b.HDE = 500 + c.HD;
    b.VOL = c.VOL;
    b.SA = c.SA;
    const LevelPoolStorage s(b);
    EXPECT_NEAR(s.exponent(), c.exponent, 1e-12);
    EXPECT_NEAR(s.Volume(b.HDE) / kSquareFeetPerAcre, c.full_volume_acre_ft, 1e-9 * c.VOL);
    EXPECT_NEAR(s.Area(b.HDE) / kSquareFeetPerAcre, c.SA, 1e-9 * c.SA);
    EXPECT_EQ(s.Volume(b.BME), 0.0);
    // The area is the derivative of the volume.
    const double h = b.BME + 0.4 * c.HD, dh = 1e-4;
    EXPECT_NEAR((s.Volume(h + dh) - s.Volume(h - dh)) / (2 * dh), s.Area(h), 1e-6 * s.Area(h));
  }
}

TEST(BreachOpening, GrowsLinearlyOverTheFailureTime) {
  BreachParameters b;
  b.HDE = 1250;
  b.BME = 1150;
  b.BW = 250;
  b.TFM = 90;
  // At 2700 s, half of the 90 minutes, the bottom has fallen 50 of its 100 ft; after 5400 s the
  // fraction is held at 1.
  const struct {
    double t_s, bottom, width;
  } cases[] = {{0, 1250, 0}, {2700, 1200, 125}, {5400, 1150, 250}, {9000, 1150, 250}};
  for (const auto& c : cases) {
    const BreachOpening o = OpeningAt(b, c.t_s);
    EXPECT_DOUBLE_EQ(o.bottom_ft, c.bottom) << c.t_s;
    EXPECT_DOUBLE_EQ(o.width_ft, c.width) << c.t_s;
  }
}

TEST(BreachWeirFlow, FreeAndDrownedWeir) {
  // A pool at 116 stands 16 ft above this bottom, and 16^1.5 = 64 gives the factor in the expected
  // flows.
  const BreachOpening o{100, 50};
  struct Case {
    double pool, tailwater, Q;
  };
  const Case cases[] = {
      {116, 90, 3.1 * 50 * 64},                                       // tailwater below the bottom
      {116, 110.72, 3.1 * 50 * 64},                                   // r = 0.67: still free
      {116, 112.8, 3.1 * 50 * 64 * (1 - 27.8 * 0.13 * 0.13 * 0.13)},  // r = 0.8
      {116, 120, 3.1 * 50 * 64 * (1 - 27.8 * 0.33 * 0.33 * 0.33)},    // above the pool: r = 1
      {99, 90, 0},                                                    // pool below the bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pool " << c.pool << " tailwater " << c.tailwater);
    const WeirFlow w = BreachWeirFlow(o, c.pool, c.tailwater);
    EXPECT_NEAR(w.Q, c.Q, 1e-9 * (c.Q + 1));
    const double d = 1e-6;
    // This also holds at r = 0.67, because the cubic reduction starts there with zero slope.
    EXPECT_NEAR(w.dQdh,
                (BreachWeirFlow(o, c.pool + d, c.tailwater).Q -
                 BreachWeirFlow(o, c.pool - d, c.tailwater).Q) /
                    (2 * d),
                1e-4 * (std::fabs(w.dQdh) + 1));
    // The tailwater slope jumps to zero where the tailwater reaches the pool and r is capped at 1.
    if (c.tailwater < c.pool) {
      EXPECT_NEAR(w.dQdt,
                  (BreachWeirFlow(o, c.pool, c.tailwater + d).Q -
                   BreachWeirFlow(o, c.pool, c.tailwater - d).Q) /
                      (2 * d),
                  1e-4 * (std::fabs(w.dQdt) + 1));
    }
  }
}

// Each step releases what the step's weights of the start flow and the end
// flow carry, also for a pool that runs dry within one step (a thin pool, its
// storage nearly all near the top): it then ends at the breach bottom with no
// flow, and the flow never turns negative or rings.
TEST(ReservoirBreachInflow, ReleasesWhatTheStepWeighsAndNoMore) {
  struct Case {
    BreachParameters b;
    double dt;
  };
  const Case cases[] = {
      {{620, 500, 50000, 800, 200, 30}, 60},
      {{2890.95, 2808.95, 168, 1191.2, 176.3, 68.9}, 103.3},  // 0.14 ft deep on average
      {{1100, 1000, 20, 400, 300, 5}, 30},
  };
  const double base = 100, theta = 0.6;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "VOL " << c.b.VOL << " SA " << c.b.SA);
    ReservoirBreachInflow r(c.b, base, theta);
    double released = 0;
    for (int step = 1; step <= 600; ++step) {
      const double start = r.StartFlow(c.dt);
      const InflowValue v = r.At(step * c.dt, c.dt, 505);
      r.Accept(step * c.dt, c.dt, 505);
      EXPECT_NEAR(v.Q - base, r.breach_flow_cfs(), 1e-9 * v.Q);
      EXPECT_GE(r.breach_flow_cfs(), 0.0);
      released += c.dt * (theta * r.breach_flow_cfs() + (1 - theta) * start);
      EXPECT_GE(r.pool_ft(), c.b.BME);
    }
    const double full = r.storage().Volume(c.b.HDE);
    EXPECT_NEAR(released, r.released_ft3(), 1e-9 * full);
    EXPECT_GT(r.released_ft3(), 0.8 * full);
    EXPECT_LE(r.released_ft3(), full * (1 + 1e-12));
  }
}

}  // namespace
}  // namespace flumex::dynamic
