// Flooding and deflooding times from the triangular hydrograph.
#include "hydraulics/flood_times.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/section_props.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

// Each case runs on section 3 with 8 levels and the same volume, rise time, slope and peak time,
// so only the flood depth and the two flows vary.
class FloodTimesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    v.OrdinaryValley();
    BuildSectionTables(v.h);
  }
  // Flow filling section 3 to depth FLD, written in the same order.
  float FloodFlow(float FLD) {
    // The product keeps the operand order of FloodTimes, because the cases that pass this flow as
    // QO or QP need it equal to the last bit.
    const Props p = SectionProps(v.h, 2, 3, 8, FLD);
    return (1.49f / p.n) * std::pow(p.A / p.W, 2.0f / 3.0f) * std::sqrt(kS) * p.A;
  }
  FloodTimesResult Times(float FLD, float QO, float QP) {
    return FloodTimes(v.h, 3, 8, kVOL, kTFM, FLD, kS, QO, QP, kTP);
  }
  static constexpr float kVOL = 20000.0f, kTFM = 45.0f, kS = 0.002f, kTP = 3.0f;
  TestValley v;
};

TEST_F(FloodTimesTest, TriangularHydrograph) {
  const float QF = FloodFlow(12.0f);
  const float QO = 500.0f, QP = 60000.0f;
  const FloodTimesResult r = Times(12.0f, QO, QP);
  // Share of the rise still to come when the flood depth is reached: 1 at the base flow, 0 at the
  // peak.
  const double k = (QP - QF) / (QP - QO);
  EXPECT_NEAR(r.TFLOOD, kTP - k * kTFM / 60.0, 1e-5);
  EXPECT_NEAR(r.TDEFL, kTP + k * (24.2 * kVOL / (QP - QO) - kTFM / 60.0), 1e-4);
  EXPECT_LT(r.TFLOOD, kTP);
  EXPECT_GT(r.TDEFL, kTP);
}

TEST_F(FloodTimesTest, PeakJustReachingTheFloodDepth) {
  const float QF = FloodFlow(12.0f);
  // With QP equal to QF the share is exactly 0, so both times fall on the peak; a QF one rounding
  // higher would count as never flooded.
  const FloodTimesResult r = Times(12.0f, 500.0f, QF);
  EXPECT_EQ(r.TFLOOD, kTP);
  EXPECT_EQ(r.TDEFL, kTP);
}

TEST_F(FloodTimesTest, BaseFlowJustReachingTheFloodDepth) {
  const float QF = FloodFlow(12.0f);
  const float QP = 60000.0f;
  const FloodTimesResult r = Times(12.0f, QF, QP);
  // The share is 1, so flooding starts with the rise: 3 - 45 / 60 = 2.25 hours.
  EXPECT_FLOAT_EQ(r.TFLOOD, kTP - kTFM / 60.0f);
  EXPECT_FLOAT_EQ(r.TDEFL, kTP + (24.2f * kVOL / (QP - QF) - kTFM / 60.0f));
}

TEST_F(FloodTimesTest, NeverFloodedOrFloodedByTheBaseFlow) {
  const float QF = FloodFlow(12.0f);
  const FloodTimesResult cases[] = {
      Times(12.0f, 100.0f, QF * 0.9f),     // the peak stays below the flood depth
      Times(12.0f, QF * 1.1f, QF * 3.0f),  // the base flow is already above it
  };
  for (const FloodTimesResult& r : cases) {
    EXPECT_EQ(r.TFLOOD, 0.0f);
    EXPECT_EQ(r.TDEFL, 0.0f);
  }
}

TEST_F(FloodTimesTest, FloodDepthBeyondTheFloatRangeIsNeverReached) {
  // The area at such a depth overflows, so its flow is not a number.
  for (float FLD : {1.0e38f, 3.0e38f}) {
    // Not-a-number fails QF <= QP, and the negated test turns that into no flood.
    const FloodTimesResult r = Times(FLD, 500.0f, 60000.0f);
    EXPECT_EQ(r.TFLOOD, 0.0f);
    EXPECT_EQ(r.TDEFL, 0.0f);
  }
}

TEST_F(FloodTimesTest, NoFloodDepthMeansNoTimesAndNoLookup) {
  for (float FLD : {0.0f, 0.005f, -3.0f}) {
    // Marker values that a lookup would overwrite; depths under 0.01 ft return before it.
    v.slopes = {-7.0f, -7.0f};
    const FloodTimesResult r = Times(FLD, 500.0f, 60000.0f);
    EXPECT_EQ(r.TFLOOD, 0.0f);
    EXPECT_EQ(r.TDEFL, 0.0f);
    EXPECT_EQ(v.slopes.dWdy, -7.0f);
  }
}

TEST_F(FloodTimesTest, PeakEqualToTheBaseFlowAtFloodDepth) {
  const float QF = FloodFlow(12.0f);
  // QP - QO is 0 here, so the times must come from the branch that skips the division.
  const FloodTimesResult r = Times(12.0f, QF, QF);
  EXPECT_EQ(r.TFLOOD, kTP);
  EXPECT_EQ(r.TDEFL, kTP);
}

}  // namespace
}  // namespace flumex
