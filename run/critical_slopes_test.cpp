// The critical slopes the run computes for its reaches: 14.5 n^2 / YAV^(1/3)
// with the Manning n of the upper section at the mean of the two depths.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "hydraulics/hydraulics.h"
#include "run/flood_run.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

// Four sections a mile apart falling 5 ft per mile, two levels each; Manning
// n is the same at every level of a section, so the section's n at any depth
// is that n.
struct SteadyValley : testing::HandMadeRun {
  explicit SteadyValley(const float (&n)[4]) {
    DamDataSet& ds = run->ds;
    ds.NS = 4;
    ds.NCS = 2;
    ds.CMS = 0.5f;
    ds.HDE = 1080.0f;
    ds.BME = 1000.0f;
    ds.HD = ds.HDE - ds.BME;
    ds.VOL = 20000.0f;
    ds.SA = 600.0f;
    ds.BW = 150.0f;
    ds.TFM = 45.0f;
    for (int I = 1; I <= ds.NS; ++I) {
      const float bottom = 1000.0f - 5.0f * static_cast<float>(I - 1);
      ds.D(I) = static_cast<float>(I - 1);
      ds.HS(1, I) = bottom;
      ds.HS(2, I) = bottom + 150.0f;
      ds.BS(1, I) = 200.0f;
      ds.BS(2, I) = 1200.0f;
      ds.CM(1, I) = n[I - 1];
      ds.CM(2, I) = n[I - 1];
      ds.FLD(I) = 5.0f;
    }
    run->depth.HDE = ds.HDE;
    BuildSectionTables(h);
    run->TMIN = ds.TFM;
  }
};

TEST(CriticalSlopes, EachReachTakesTheNOfItsUpperSectionAtTheMeanDepth) {
  // The same n everywhere, then a rougher second section and a smoother third.
  const float valleys[][4] = {{0.04f, 0.04f, 0.04f, 0.04f}, {0.04f, 0.08f, 0.03f, 0.05f}};
  for (const auto& n : valleys) {
    SCOPED_TRACE(n[1]);
    SteadyValley v(n);
    RouteFlood(*v.run, v.h);
    const FloodRunState& run = *v.run;
    for (int I = 1; I < run.ds.NS; ++I) {
      const double YAV = (static_cast<double>(run.YSA(I)) + run.YSA(I + 1)) / 2.0;
      ASSERT_GT(YAV, 1.0) << I;
      const double expected = 14.5 * n[I - 1] * n[I - 1] / std::cbrt(YAV);
      EXPECT_NEAR(run.SC(I), expected, 1e-5 * expected) << "reach " << I;
    }
    EXPECT_EQ(run.SC(run.ds.NS), 0.0f);  // no reach below the last section
  }
}

}  // namespace
}  // namespace flumex
