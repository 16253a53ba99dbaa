// Dynamic friction slope: the three momentum terms, their clipping, the
// fallback to the bottom slope and the trace.
#include "hydraulics/dynamic_slope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "hydraulics/section_props.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

struct State {
  float Q, Y, A, W;
};

// The relation written out in double precision.
double Expected(double SO, State b, State f, double T) {
  const double TS = T * 60.0, g = 32.2;
  const double V = f.Q / f.A;
  const double U0 = b.Q > 0 ? b.Q / b.A : 0.0;
  double DY = f.Y - b.Y;
  if (DY < 0.000001) DY = 0;
  const double DWDY = DY > 0 ? (f.W - b.W) / DY : 0.0;
  const double C = V * (5.0 / 3.0 - 2.0 * f.A * DWDY / (3.0 * f.W * f.W));
  const double DYDT = DY / TS;
  const double T1 = std::max(0.0, DYDT / C);
  const double T2 = std::max(0.0, (V / g) * ((f.W / f.A) * DYDT - V * (f.W / f.A) * T1));
  const double T3 = std::max(0.0, (V - U0) / (g * TS));
  const double S = SO + T1 + T2 - T3;
  return S < 0 ? SO : S;
}

class DynamicSlopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    v.OrdinaryValley();
    BuildSectionTables(v.h);
  }
  float Slope(float SO, State b, State f, float T) {
    return DynamicSlope(v.h, 2, SO, b.Q, b.Y, b.A, b.W, f.Q, f.Y, f.A, f.W, T, 8, 2);
  }
  TestValley v;
};

TEST_F(DynamicSlopeTest, MatchesTheMomentumTerms) {
  struct Case {
    float SO;
    State base, flood;
    float T;
  };
  const Case cases[] = {
      // A rise of 10 ft in 20 minutes at constant width: C = 5/3 V.
      {0.002f, {1000, 2, 500, 200}, {10000, 12, 2500, 200}, 20.0f},
      // Width growing with the rise.
      {0.002f, {1000, 2, 500, 200}, {10000, 12, 3500, 400}, 20.0f},
      // No base flow: the whole velocity is local acceleration.
      {0.002f, {0, 0, 0, 0}, {10000, 12, 2500, 200}, 20.0f},
      // Falling stage: only the local acceleration term remains.
      {0.002f, {20000, 14, 3000, 220}, {25000, 12, 2500, 200}, 30.0f},
      // ... and when it would make the slope negative, the bottom slope.
      {0.00001f, {1000, 14, 3000, 220}, {25000, 12, 2500, 200}, 1.0f},
      {0.0005f, {5000, 3, 800, 250}, {90000, 25, 9000, 900}, 45.0f},
  };
  for (const Case& c : cases) {
    const float S = Slope(c.SO, c.base, c.flood, c.T);
    const double expected = Expected(c.SO, c.base, c.flood, c.T);
    EXPECT_NEAR(S, expected, 1e-5 * expected) << c.SO << " " << c.T;
    EXPECT_GT(S, 0.0f);
  }
  EXPECT_EQ(v.ConsoleText(), "");
}

TEST_F(DynamicSlopeTest, FallingStageKeepsTheBottomSlopeWhenTheTermWouldTurnItNegative) {
  const float S = Slope(0.00001f, {1000, 14, 3000, 220}, {25000, 12, 2500, 200}, 1.0f);
  EXPECT_EQ(S, 0.00001f);
}

TEST_F(DynamicSlopeTest, RiseOfTenFeetInTwentyMinutes) {
  // With constant width and equal velocities only the rise counts:
  // TERM1 = (10 / 1200) / (5/3 V), TERM2 = (V / g) (W / A) DYDT (1 - V TERM1).
  const State b{2000, 2, 500, 200}, f{10000, 12, 2500, 200};
  const float S = Slope(0.001f, b, f, 20.0f);
  const double DYDT = 10.0 / 1200.0, V = 4.0;
  const double T1 = DYDT / (5.0 / 3.0 * V);
  const double T2 = (V / 32.2) * ((200.0 / 2500.0) * DYDT - V * (200.0 / 2500.0) * T1);
  EXPECT_NEAR(S, 0.001 + T1 + T2, 1e-8);
}

TEST_F(DynamicSlopeTest, WithoutTimeBetweenTheStatesTheBottomSlope) {
  for (float T : {0.0f, -5.0f}) {
    v.slopes = {-99.0f, -99.0f};
    EXPECT_EQ(Slope(0.003f, {1000, 2, 500, 200}, {10000, 12, 2500, 200}, T), 0.003f);
    // The lookup at the mean depth was still made.
    const SharedSlopes left = v.slopes;
    SectionProps(v.h, 2, 2, 8, 7.0f);
    EXPECT_EQ(left.dWdy, v.slopes.dWdy);
    EXPECT_EQ(left.dndy, v.slopes.dndy);
  }
}

TEST_F(DynamicSlopeTest, FloodStateWithoutAreaOrWidthGivesTheBottomSlope) {
  EXPECT_EQ(Slope(0.003f, {1000, 2, 500, 200}, {10000, 12, 0, 200}, 20.0f), 0.003f);
  EXPECT_EQ(Slope(0.003f, {1000, 2, 500, 200}, {10000, 12, 2500, 0}, 20.0f), 0.003f);
  EXPECT_EQ(Slope(0.003f, {1000, 2, 500, 200}, {0, 12, 2500, 200}, 20.0f), 0.003f);
  // A base flow without area counts as no base velocity.
  const float S = Slope(0.003f, {1000, 2, 0, 0}, {10000, 12, 2500, 200}, 20.0f);
  EXPECT_NEAR(S, Expected(0.003, {0, 2, 0, 0}, {10000, 12, 2500, 200}, 20.0), 1e-8);
}

TEST_F(DynamicSlopeTest, TraceOnlyAboveDebugLevelTwo) {
  for (std::int32_t JNK = 0; JNK <= 3; ++JNK) {
    TestValley w;
    w.OrdinaryValley();
    BuildSectionTables(w.h);
    w.ds.JNK = JNK;
    w.UseFile(OutputDestination::kBoth);
    DynamicSlope(w.h, 2, 0.001f, 1000, 2, 500, 200, 10000, 12.5f, 2500, 200, 0.0f, 8, 2);
    const std::string file = w.FileText();
    if (JNK <= 2) {
      EXPECT_EQ(file, "") << JNK;
      EXPECT_EQ(w.ConsoleText(), "") << JNK;
    } else {
      EXPECT_EQ(file,
                "            SO     TERM1     TERM2     TERM3       SUM         S         Y\r\n"
                "       .001000   .000000   .000000   .000000   .000000   .001000     12.50\r\n");
      EXPECT_EQ(w.ConsoleText(),
                "           SO     TERM1     TERM2     TERM3       SUM         S         Y\n"
                "      .001000   .000000   .000000   .000000   .000000   .001000     12.50");
    }
  }
}

TEST_F(DynamicSlopeTest, TracePrintsTheClippedTerms) {
  v.ds.JNK = 3;
  v.UseFile(OutputDestination::kFile);
  // Falling stage: TERM1 and TERM2 clipped to 0, TERM3 = 1 / (32.2 * 1800).
  const float S = Slope(0.002f, {20000, 14, 5000, 220}, {25000, 12, 5000, 200}, 30.0f);
  const std::string file = v.FileText();
  EXPECT_NE(file.find("\r\n       .002000   .000000   .000000   .000017  -.000017   .001983     "
                      "12.00\r\n"),
            std::string::npos)
      << file;
  EXPECT_NEAR(S, 0.002 - 1.0 / (32.2 * 1800.0), 1e-8);
}

}  // namespace
}  // namespace flumex
