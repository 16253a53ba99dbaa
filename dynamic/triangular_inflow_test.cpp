// The classic triangle at the dam: its volume, its peak time and its single
// fall over failure times and bases of every proportion.
#include "dynamic/triangular_inflow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dynamic/reservoir_breach.h"

namespace flumex::dynamic {
namespace {

TEST(ClassicTriangle, HoldsTheVolumePeaksAtTheFailureTimeAndFallsOnce) {
  const double QO = 500, QDM = 100500, peak = QDM - QO;
  struct Case {
    double TFM_min;
    double base_h;  // 2 VOL / (QDM - QO): the base of the classic triangle
    bool classic_peak;
  };
  const Case cases[] = {
      {90, 2.11, true},    // the earth dam's proportions
      {60, 10.0, true},    // a long recession
      {60, 1.25, true},    // the shortest recession that keeps the classic peak
      {60, 1.2, false},    // a little short of it
      {60, 1.0, false},    // base as long as the rise
      {180, 0.38, false},  // base an eighth of the rise: 7.9 times VOL before
      {1, 0.02, false},    // an arch dam's minute, a small pool
      {0.05, 3.0, true},   // a near-instantaneous failure
      {0, 3.0, true},      // no rise at all
      {30, 1e-4, false},   // hardly any volume
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "TFM " << c.TFM_min << " min, base " << c.base_h << " h");
    const double VOL = c.base_h * 3600 * peak / 2 / kSquareFeetPerAcre;
    const TriangularInflow tr = ClassicTriangle(c.TFM_min, VOL, QDM, QO);
    const double volume = VOL * kSquareFeetPerAcre;
    EXPECT_DOUBLE_EQ(tr.rise_s, c.TFM_min * 60);
    EXPECT_NEAR(tr.CarriedBy(tr.rise_s + tr.fall_s + 1), volume, 1e-12 * volume);
    EXPECT_NEAR(tr.CarriedBy(1e9), volume, 1e-12 * volume);
    if (c.classic_peak) {
      EXPECT_NEAR(tr.peak_cfs, peak, 1e-9 * peak);
    } else {
      EXPECT_LT(tr.peak_cfs, peak);
      EXPECT_NEAR(tr.fall_s, kLeastFallOfRise * tr.rise_s, 1e-9 * tr.rise_s);
    }
    // Sampled finely: rising to the peak at the failure time, then falling
    // without rising again, and the samples' own sum close to the volume.
    const double end = tr.rise_s + tr.fall_s;
    const int n = 20000;
    double last = 0, sum = 0, highest = 0, t_highest = 0;
    for (int k = 1; k <= n + 100; ++k) {
      const double t = end * k / n;
      const double q = tr.At(t);
      ASSERT_GE(q, 0.0);
      if (t <= tr.rise_s) {
        EXPECT_GE(q, last - 1e-9 * peak) << "at " << t << " s";
      } else if (t - end / n > tr.rise_s) {
        EXPECT_LE(q, last + 1e-9 * peak) << "at " << t << " s";
      }
      if (q > highest) {
        highest = q;
        t_highest = t;
      }
      sum += 0.5 * (q + last) * end / n;
      last = q;
    }
    EXPECT_NEAR(t_highest, tr.rise_s, end / n + 1e-9);
    EXPECT_NEAR(sum, volume, 1e-3 * volume);
    // Its volume by any time is its own integral.
    const double t = 0.7 * end;
    EXPECT_NEAR(
        tr.CarriedBy(t) - tr.CarriedBy(0.3 * end),
        [&] {
          double v = 0;
          for (int k = 0; k < 4000; ++k) {
            const double a = 0.3 * end + 0.4 * end * k / 4000;
            const double b = 0.3 * end + 0.4 * end * (k + 1) / 4000;
            v += 0.5 * (tr.At(a) + tr.At(b)) * (b - a);
          }
          return v;
        }(),
        1e-3 * volume);
  }
}

TEST(ClassicTriangle, NoFlowWithoutAPeakOrAVolume) {
  for (const auto& [VOL, QDM] : {std::pair{1000.0, 500.0}, {1000.0, 200.0}, {0.0, 9000.0}}) {
    const TriangularInflow tr = ClassicTriangle(60, VOL, QDM, 500);
    EXPECT_EQ(tr.At(1800), 0.0);
    EXPECT_EQ(tr.CarriedBy(1e9), 0.0);
  }
}

}  // namespace
}  // namespace flumex::dynamic
