// Breach outflow: the regime threshold, the near-instantaneous relation with
// its tailwater, free and drowned weir flow, the messages and the traces.
#include "hydraulics/breach_outflow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/golden.h"
#include "hydraulics/dynamic_slope.h"
#include "hydraulics/normal_depth.h"
#include "hydraulics/section_props.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

struct Dam {
  float BW, SA, TFM, QO;
};

struct Outflow {
  float YS = 0, QS = 0, S = 0;
};

// Bed slope from section 1 to section 2, as the routing loop passes it.
float BedSlope(const TestValley& v) {
  return (v.t.HBOT(1) - v.t.HBOT(2)) / (v.ds.D(2) * 5280.0f);
}

Outflow RunBreach(TestValley& v, const Dam& dam) {
  v.depth.QO = dam.QO;
  Outflow out;
  out.S = BedSlope(v);
  BreachOutflow(v.h, v.ds.NCS, dam.BW, out.YS, out.QS, out.S, v.ds.HD, dam.SA, dam.TFM, dam.QO,
                v.ds.BME, v.t.BT(v.ds.NCS, 1));
  return out;
}

// Unsubmerged weir flow with reservoir drawdown.
float FreeWeirFlow(float HD, const Dam& dam) {
  const float TFH = dam.TFM / 60.0f;
  const float C = 23.4f * dam.SA / dam.BW;
  const float root = C / (TFH + C / std::sqrt(HD));
  return 3.1f * dam.BW * std::pow(root * root, 1.5f) + dam.QO;
}

TEST(SubmergenceFactor, HeadRatioAboveOneIsTakenAsJustBelowIt) {
  EXPECT_NEAR(SubmergenceFactor(1.2f), 1.0 - 27.8 * std::pow(0.32, 3), 1e-5);  // about 0.089
  EXPECT_NEAR(SubmergenceFactor(1.2f), 0.089f, 0.0005f);
  EXPECT_EQ(SubmergenceFactor(1.2f), SubmergenceFactor(0.99f));
  EXPECT_NEAR(SubmergenceFactor(1.0f), 1.0 - 27.8 * std::pow(0.33, 3), 1e-5);  // about 0.001
  EXPECT_NEAR(SubmergenceFactor(0.8f), 1.0 - 27.8 * std::pow(0.13, 3), 1e-6);
  EXPECT_EQ(SubmergenceFactor(0.67f), 1.0f);
}

TEST(BreachOutflow, NearInstantaneousBelowAThousandthOfTheHeightInMinutes) {
  struct Case {
    float TFM;
    bool near_instantaneous;
  };
  // HD = 100 ft: the threshold is 0.1 minutes, itself gradual.
  const Case cases[] = {{0.0f, true}, {0.05f, true}, {0.1f, false}, {30.0f, false}};
  for (const Case& c : cases) {
    for (float QO : {0.0f, 500.0f}) {
      TestValley v;
      v.OrdinaryValley();
      BuildSectionTables(v.h);
      const Dam dam{200.0f, 1000.0f, c.TFM, QO};
      const Outflow out = RunBreach(v, dam);
      SCOPED_TRACE(::testing::Message() << "TFM " << c.TFM << " QO " << QO);
      // The closed form for a sudden partial-width breach, QO not added.
      const float W = SectionProps(v.h, 2, 1, 8, 100.0f).W;
      const double r = (ShapeExponent(v.h, 2, 1, 100.0f, W) + 1.0) * 200.0 / v.t.BT(8, 1);
      const double P1 = std::pow(1 - 0.5467 * r + 0.2989 * r * r - 0.1634 * std::pow(r, 3) +
                                     0.0893 * std::pow(r, 4) - 0.0488 * std::pow(r, 5),
                                 1.5);
      const double P2 = std::pow(1 + 0.148 * r * r - 0.083 * std::pow(r, 3), 1.5);
      const double sudden = 3.1 * 200.0 * std::pow(100.0, 1.5) * P1 * P2;
      if (c.near_instantaneous) {
        EXPECT_NEAR(out.QS, sudden, 1e-5 * sudden);
      } else {
        EXPECT_GT(std::fabs(out.QS - sudden), 0.01 * sudden);
      }
      EXPECT_GT(out.YS, 0.0f);
      EXPECT_TRUE(std::isfinite(out.S));
    }
  }
}

// The relation at r = 1: 3.1 (0.6293)^1.5 (1.065)^1.5, about 1.7.
double FullWidthCoefficient() {
  return 3.1 * std::pow(1 - 0.5467 + 0.2989 - 0.1634 + 0.0893 - 0.0488, 1.5) *
         std::pow(1 + 0.148 - 0.083, 1.5);
}

TEST(BreachOutflow, NearInstantaneousBreachWiderThanTheValleyFailsItsWholeWidth) {
  // A dam 155 ft high holding 250,000 acre-ft in a valley 333 ft wide at the
  // top of section 1.
  TestValley v;
  for (int I = 1; I <= 2; ++I) {
    const float b = 1000.0f - 10.0f * static_cast<float>(I - 1);
    v.SetSection(I, static_cast<float>(I - 1), {b, b + 60, b + 155}, {120, 250, 333}, {0, 0, 0},
                 {0.04f, 0.04f, 0.04f});
  }
  v.DamAt(1155.0f, 1000.0f);
  BuildSectionTables(v.h);
  const float BTOP = v.t.BT(v.ds.NCS, 1);
  const float W = SectionProps(v.h, 2, 1, v.ds.NCS, 155.0f).W;
  const float FM = ShapeExponent(v.h, 2, 1, 155.0f, W);
  const float full_width = BTOP / (FM + 1.0f);
  const double full = FullWidthCoefficient() * full_width * std::pow(155.0, 1.5);
  float last = 0.0f;
  // Widths of r = 0.5 and 1 (the relation itself), then 1.2, 1.8, 517 ft
  // (r above 2) and a width that overflows the powers of r.
  for (float BW :
       {0.5f * full_width, full_width, 1.2f * full_width, 1.8f * full_width, 517.0f, 1e15f}) {
    SCOPED_TRACE(::testing::Message() << "BW " << BW << " (r " << BW / full_width << ")");
    const Outflow out = RunBreach(v, Dam{BW, 2000.0f, 0.05f, 0.0f});
    ASSERT_TRUE(std::isfinite(out.QS));
    EXPECT_GE(out.QS, last);  // a wider breach never lets less out
    if (BW >= full_width) {
      EXPECT_NEAR(out.QS, full, 1e-5 * full);
    }
    EXPECT_GT(out.YS, 0.0f);
    last = out.QS;
  }
  EXPECT_NEAR(FullWidthCoefficient(), 1.70, 0.005);
}

TEST(BreachOutflow, NearInstantaneousDepthIsTheTailwaterOfThePeak) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  const Dam dam{200.0f, 1000.0f, 0.05f, 500.0f};
  const Outflow out = RunBreach(v, dam);
  // Base state of QO, then the three solves of the tailwater for QS.
  const float S0 = BedSlope(v);
  const DepthResult base = NormalDepth(v.h, 2, 1, 8, 500.0f, S0);
  const DepthResult d1 = NormalDepth(v.h, 2, 1, 8, out.QS, S0);
  const float S = DynamicSlope(v.h, 1, S0, 500.0f, base.Y, base.A, base.W, out.QS, d1.Y, d1.A, d1.W,
                               0.05f, 8, 2);
  const DepthResult d2 = NormalDepth(v.h, 2, 1, 8, out.QS, S);
  EXPECT_GT(out.YS, 0.0f);
  EXPECT_EQ(out.YS, d2.Y);
  EXPECT_EQ(out.S, S);
  EXPECT_GT(out.S, S0);  // 0.05 minutes is a steep rise
}

TEST(BreachOutflow, FreeFlowWritesOneTraceAndNoCorrection) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  v.ds.JNK = 2;
  v.UseFile(OutputDestination::kFile);
  const Dam dam{200.0f, 1000.0f, 30.0f, 0.0f};
  const Outflow out = RunBreach(v, dam);
  EXPECT_EQ(out.QS, FreeWeirFlow(100.0f, dam));
  EXPECT_EQ(v.FileText(), "     SUB= 1.000   QDM=   546852.   HW= 91.97   Y= 46.56\r\n");
}

TEST(BreachOutflow, TailwaterBelowTheBreachBottomNeedsNoCorrection) {
  TestValley v;
  v.OrdinaryValley();
  v.DamAt(1100.0f, 1060.0f);  // breach bottom 60 ft above the invert at the dam
  BuildSectionTables(v.h);
  v.ds.JNK = 2;
  v.UseFile(OutputDestination::kFile);
  const Dam dam{200.0f, 1000.0f, 30.0f, 0.0f};
  const Outflow out = RunBreach(v, dam);
  EXPECT_LT(out.YS, 60.0f);
  EXPECT_EQ(out.QS, FreeWeirFlow(40.0f, dam));
  EXPECT_EQ(v.FileText().find("K="), std::string::npos);
}

TEST(BreachOutflow, DrownedBreachGivesASmallerPeakThanFreeFlow) {
  const Dam dams[] = {{200, 1000, 30, 0},
                      {100, 500, 60, 0},
                      {400, 2000, 45, 1000},
                      {50, 300, 120, 200},
                      {300, 5000, 20, 0}};
  for (const Dam& dam : dams) {
    SCOPED_TRACE(::testing::Message() << "BW " << dam.BW << " SA " << dam.SA << " TFM " << dam.TFM);
    TestValley free_valley, gorge;
    free_valley.OrdinaryValley();
    gorge.FlatNarrowValley();
    BuildSectionTables(free_valley.h);
    BuildSectionTables(gorge.h);
    const Outflow free_flow = RunBreach(free_valley, dam);
    const Outflow drowned = RunBreach(gorge, dam);
    EXPECT_LT(drowned.QS, free_flow.QS);
    EXPECT_GT(drowned.QS, dam.QO);
    EXPECT_GT(drowned.YS, free_flow.YS);
    EXPECT_TRUE(std::isfinite(drowned.YS) && std::isfinite(drowned.S));
    EXPECT_LE(free_flow.QS, FreeWeirFlow(100.0f, dam));
  }
}

TEST(BreachOutflow, DrownedBreachTrace) {
  TestValley v;
  v.FlatNarrowValley();
  BuildSectionTables(v.h);
  v.ds.JNK = 2;
  v.UseFile(OutputDestination::kFile);
  const Outflow out = RunBreach(v, {200.0f, 1000.0f, 30.0f, 0.0f});
  EXPECT_NEAR(out.QS, 347591.0f, 1.0f);
  flumex::testing::ExpectMatchesGolden(v.FileText(), "hydraulics/testdata/breach_drowned.out");
}

TEST(BreachOutflow, DrownedBreachKeepsTheSubmergenceFactorOfTheFinalCorrectionAtMostSubmax) {
  // Breaches drowned so deep in the narrow gorge that the coarse reduction
  // lowers SUBMAX; the final correction then takes SUB2 as at most SUBMAX.
  // Without that bound each peak differs by 8 to 87 percent.
  struct Case {
    Dam dam;
    float QS, YS;
  };
  const Case cases[] = {
      {{200.0f, 300.0f, 30.0f, 0.0f}, 222668.641f, 68.3261871f},
      {{400.0f, 1000.0f, 30.0f, 1000.0f}, 373200.406f, 88.1496582f},
      {{200.0f, 5000.0f, 120.0f, 0.0f}, 207228.953f, 92.3670502f},
      {{200.0f, 1000.0f, 120.0f, 0.0f}, 152024.219f, 80.4432907f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "BW " << c.dam.BW << " SA " << c.dam.SA << " TFM "
                                      << c.dam.TFM << " QO " << c.dam.QO);
    TestValley v;
    v.FlatNarrowValley();
    BuildSectionTables(v.h);
    v.ds.JNK = 2;
    v.UseFile(OutputDestination::kFile);
    const Outflow out = RunBreach(v, c.dam);
    EXPECT_FLOAT_EQ(out.QS, c.QS);
    EXPECT_FLOAT_EQ(out.YS, c.YS);
    // The coarse reduction did lower the factor: its trace starts below 1.
    const std::string trace = v.FileText();
    const std::size_t sub = trace.find("SUB=");
    ASSERT_NE(sub, std::string::npos) << trace;
    EXPECT_LT(std::stof(trace.substr(sub + 4, 7)), 0.99f) << trace;
    EXPECT_NE(trace.find("K= 1"), std::string::npos) << trace;  // the final correction ran
  }
}

TEST(BreachOutflow, TooMuchFlowMessageGoesToTheResultsChannel) {
  // A breach too small to matter on a non-breach flow the dam section cannot
  // carry: every solve gives up.
  const std::string m1 =
      " TOO MUCH FLOW PASS THIS SECTION CAUSING A NONCONVERGENCE OF THE DEPTH EVEN WITH 90% "
      "SUBMERGENCE\r\n"
      " (Q=10000000.0, Y=    150.00)   SUGGEST YOU INCREASE SLOPE OR MODIFIY CROSS SECTION\r\n";
  for (OutputDestination destination : {OutputDestination::kFile, OutputDestination::kBoth}) {
    TestValley v;
    v.OrdinaryValley();
    BuildSectionTables(v.h);
    v.UseFile(destination);
    const Outflow out = RunBreach(v, {0.0001f, 1000.0f, 30.0f, 1.0e7f});
    EXPECT_EQ(v.FileText(), m1);
    EXPECT_EQ(v.ConsoleText(), "");
    EXPECT_TRUE(std::isfinite(out.QS) && std::isfinite(out.YS));
  }
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  RunBreach(v, {0.0001f, 1000.0f, 30.0f, 1.0e7f});
  EXPECT_EQ(v.ConsoleText(), m1.substr(1, m1.find("\r\n") - 1) + "\n" +
                                 m1.substr(m1.find("\r\n") + 3, m1.size() - m1.find("\r\n") - 5));
}

TEST(BreachOutflow, TailwaterAboveTheHeadMessage) {
  TestValley v;
  v.OrdinaryValley();
  for (int J = 1; J <= 8; ++J) {  // a 5 ft wide gorge at the dam
    v.ds.BS(J, 1) = 5.0f;
    v.ds.BSS(J, 1) = 0.0f;
  }
  BuildSectionTables(v.h);
  v.UseFile(OutputDestination::kFile);
  const Outflow out = RunBreach(v, {200.0f, 1000.0f, 30.0f, 0.0f});
  EXPECT_EQ(v.FileText(),
            "\r\n"
            " CANNOT CONVERGE ON A TAILWATER DEPTH WHICH IS LESS THAN THE HEADWATER DEPTH EVEN "
            "WITH 90% SUBMERGENCE\r\n"
            " (Q=   54685.4 HW= 91.97 Y=206.02 )   SUGGEST YOU INCREASE SLOPE OR MODIFIY CROSS "
            "SECTION\r\n");
  // The final correction still runs and holds the depth at 0.75 HD.
  EXPECT_EQ(out.YS, 75.0f);
}

TEST(BreachOutflow, UnsettledFinalCorrectionIsReportedWhateverTheDebugLevel) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  v.UseFile(OutputDestination::kBoth);
  const Outflow out = RunBreach(v, {400.0f, 400.0f, 30.0f, 0.0f});
  const std::string m3 =
      "          ITERATIVE SOLUTION FOR SUBMERGENCE EFFECT DID NOT CONVERGE.\r\n"
      "          DISCHARGE MAY VARY BY + OR -    3748.75  CFS\r\n"
      "\r\n";
  EXPECT_EQ(v.FileText(), m3);
  EXPECT_EQ(v.ConsoleText(),
            "         ITERATIVE SOLUTION FOR SUBMERGENCE EFFECT DID NOT CONVERGE.\n"
            "         DISCHARGE MAY VARY BY + OR -    3748.75  CFS\n");
  EXPECT_NEAR(out.QS, 664436.0f, 1.0f);
}

TEST(BreachOutflow, BreachWithoutSizeReleasesOnlyTheBaseFlow) {
  const Dam dams[] = {{0, 1000, 30, 800}, {200, 0, 30, 800}, {-5, 1000, 30, 0}, {200, -1, 0, 0}};
  for (const Dam& dam : dams) {
    TestValley v;
    v.OrdinaryValley();
    BuildSectionTables(v.h);
    const Outflow out = RunBreach(v, dam);
    EXPECT_EQ(out.QS, dam.QO);
    EXPECT_EQ(out.S, BedSlope(v));
    if (dam.QO > 0.0f) {
      EXPECT_EQ(out.YS, NormalDepth(v.h, 2, 1, 8, dam.QO, BedSlope(v)).Y);
    } else {
      EXPECT_EQ(out.YS, 0.0f);
    }
  }
  // No height, or no top width at the dam section.
  TestValley v;
  v.OrdinaryValley();
  v.DamAt(1000.0f, 1000.0f);
  BuildSectionTables(v.h);
  EXPECT_EQ(RunBreach(v, {200, 1000, 0.0f, 300}).QS, 300.0f);
  Outflow out;
  out.S = BedSlope(v);
  BreachOutflow(v.h, 8, 200, out.YS, out.QS, out.S, 100.0f, 1000, 0.05f, 0, 1000, 0.0f);
  EXPECT_EQ(out.QS, 0.0f);
  EXPECT_EQ(out.YS, 0.0f);
}

}  // namespace
}  // namespace flumex
