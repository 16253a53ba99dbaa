// Normal depth: agreement with Manning's equation, the near-base-flow path,
// the bounds, the unreachable flow and the output by debug level.
#include "hydraulics/normal_depth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/section_props.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

// Manning flow of the lookup at depth Y, written out independently.
float ManningAt(TestValley& v, std::int32_t ISET, std::int32_t I, float Y, float S) {
  const Props p = SectionProps(v.h, ISET, I, v.ds.NCS, Y);
  return (1.486f / p.n) * p.A * std::pow(p.A / p.W, 2.0f / 3.0f) * std::sqrt(S);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

TEST(NormalDepth, ManningFlowAtTheDepthMatchesTheRequestedFlow) {
  for (int valley = 0; valley < 2; ++valley) {
    TestValley v;
    if (valley == 0) {
      v.OrdinaryValley();
    } else {
      v.FlatNarrowValley();
    }
    BuildSectionTables(v.h);
    for (std::int32_t ISET = 1; ISET <= 3; ++ISET) {
      for (std::int32_t I = ISET == 2 ? 1 : 2; I <= v.ds.NS; ++I) {
        for (float Q : {10.0f, 75.0f, 600.0f, 4500.0f, 33000.0f, 250000.0f}) {
          for (float S : {0.0001f, 0.002f, 0.02f}) {
            SCOPED_TRACE(::testing::Message() << "valley " << valley << " set " << ISET << " I "
                                              << I << " Q " << Q << " S " << S);
            const DepthResult d = NormalDepth(v.h, ISET, I, v.ds.NCS, Q, S);
            EXPECT_LE(d.LC, kUnsettledDepthCount);
            ASSERT_GT(d.Y, 0.0f);
            // Within 0.01 ft of the depth (Newton) or 0.01 percent of the flow
            // (bisection).
            EXPECT_LE(ManningAt(v, ISET, I, d.Y - 0.01f, S) * (1.0f - 1e-4f), Q);
            EXPECT_GE(ManningAt(v, ISET, I, d.Y + 0.01f, S) * (1.0f + 1e-4f), Q);
            // Area and width of a lookup within 0.01 ft of the depth.
            const Props p = SectionProps(v.h, ISET, I, v.ds.NCS, d.Y);
            EXPECT_NEAR(d.W, p.W, std::fabs(v.slopes.dWdy) * 0.0101f + 1e-3f);
            EXPECT_NEAR(d.A, p.A, p.W * 0.0101f + std::fabs(v.slopes.dWdy) * 0.001f + 1e-2f);
          }
        }
      }
    }
    EXPECT_EQ(v.ConsoleText(), "");
  }
}

TEST(NormalDepth, NearTheBaseFlowOnlyBisectsUnderTheTopLevelToOnePercent) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  v.ds.JNK = 3;
  v.depth.QO = 500.0f;
  const DepthResult d = NormalDepth(v.h, 2, 2, 8, 500.5f, 0.002f);
  const std::vector<std::string> lines = Lines(v.ConsoleText());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "I  LC  YMAX   YMIN      Y       QN         Q   CMM         B");
  // First midpoint under the top level (150 ft), not under the reservoir.
  EXPECT_EQ(lines[1], "2  0 150.00    .00  75.00  1125160.      501.  .064      1750.0");
  EXPECT_EQ(v.ConsoleText().find("YN,Y="), std::string::npos);
  EXPECT_EQ(static_cast<std::int32_t>(lines.size()) - 2, d.LC);
  const float QN = ManningAt(v, 2, 2, d.Y, 0.002f);
  EXPECT_LT(std::fabs(QN - 500.5f) / 500.5f * 100.0f, 1.0f);
  EXPECT_GT(std::fabs(QN - 500.5f) / 500.5f * 100.0f, 0.01f);  // the looser tolerance was used
}

TEST(NormalDepth, NegativeNewtonStepIsReflected) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  v.ds.JNK = 3;
  const DepthResult d = NormalDepth(v.h, 1, 2, 8, 3.0f, 0.002f);
  EXPECT_GT(d.Y, 0.0f);
  bool reflected = false;
  float previous_YN = 0.0f;
  for (const std::string& line : Lines(v.ConsoleText())) {
    int I = 0, LC = 0;
    float YN = 0, Y = 0;
    if (std::sscanf(line.c_str(), " I=%d LC=%d YN,Y=%f %f", &I, &LC, &YN, &Y) != 4) continue;
    if (previous_YN < 0.0f) {
      EXPECT_FLOAT_EQ(Y, -previous_YN) << line;
      reflected = true;
    }
    previous_YN = YN;
  }
  EXPECT_TRUE(reflected);
}

TEST(NormalDepth, UpperBoundOfTheBisection) {
  // With no slope nothing is carried: Newton has no derivative to follow and
  // the bisection climbs to just under its upper bound.
  TestValley v;
  v.OrdinaryValley();
  v.ds.HS(8, 3) = v.ds.HS(1, 3) + 50.0f;  // section 3 tops out below the reservoir
  v.ds.HS(7, 3) = v.ds.HS(1, 3) + 45.0f;
  BuildSectionTables(v.h);
  struct Case {
    std::int32_t ISET, I;
    float YMAX;
  };
  // HH = 100 ft: at the dam HH, downstream HH plus the larger of HH and the top.
  const Case cases[] = {{2, 1, 100.0f}, {2, 2, 250.0f}, {1, 2, 250.0f}, {2, 3, 200.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.ISET << " I " << c.I);
    const DepthResult d = NormalDepth(v.h, c.ISET, c.I, 8, 1000.0f, 0.0f);
    EXPECT_EQ(d.LC, 31);
    // 31 halvings leave a gap below the bound that a float no longer shows.
    EXPECT_LE(d.Y, c.YMAX);
    EXPECT_GT(d.Y, c.YMAX * (1.0f - 1e-6f));
  }
}

TEST(NormalDepth, UnreachableFlowEndsWithThirtyOneHalvings) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  v.ds.JNK = 2;
  v.UseFile(OutputDestination::kBoth);
  v.depth.QO = 1.0e8f;  // near the base flow: bounded by the top level, 150 ft
  const DepthResult d = NormalDepth(v.h, 2, 1, 8, 1.0e8f, 0.002f);
  EXPECT_EQ(d.LC, 31);
  EXPECT_LE(d.Y, 150.0f);
  EXPECT_GT(d.Y, 149.999f);
  EXPECT_EQ(v.FileText(), "          DEPTH DID NOT CONVERGE IN  31 ITERATIONS\r\n");
  EXPECT_EQ(v.ConsoleText(), "         DEPTH DID NOT CONVERGE IN  31 ITERATIONS");
}

TEST(NormalDepth, OutputByDebugLevel) {
  // A flow whose Newton iteration does not settle in 16 evaluations.
  constexpr float kQ = 3350.0f;
  const std::string notices =
      "          DEPTH DID NOT CONVERGE IN  16 ITERATIONS\r\n"
      "    USING NEWTON-SCHEME... BISECTION METHOD NOW BEING USED.\r\n";
  for (std::int32_t JNK = 0; JNK <= 4; ++JNK) {
    TestValley v;
    v.OrdinaryValley();
    BuildSectionTables(v.h);
    v.ds.JNK = JNK;
    v.UseFile(OutputDestination::kFile);
    const DepthResult d = NormalDepth(v.h, 1, 2, 8, kQ, 0.002f);
    SCOPED_TRACE(JNK);
    EXPECT_LE(d.LC, kUnsettledDepthCount);
    const std::string file = v.FileText();
    EXPECT_EQ(v.ConsoleText(), "");
    if (JNK <= 1) {
      EXPECT_EQ(file, "");
    } else if (JNK == 2) {
      EXPECT_EQ(file, notices);
    } else {
      const std::vector<std::string> lines = Lines(file);
      // 16 Newton traces, the notices, the heading, one line per bisection.
      ASSERT_EQ(static_cast<std::int32_t>(lines.size()), 16 + 2 + 1 + d.LC + 1);
      EXPECT_EQ(lines[0],
                "   I= 2   LC= 0   YN,Y=     69.15    125.00     Q,QN=    1247204.       3350.");
      EXPECT_EQ(lines[15].substr(0, 18), "   I= 2   LC=15   ");
      EXPECT_EQ(lines[16] + "\r\n" + lines[17] + "\r\n", notices);
      EXPECT_EQ(lines[18], " I  LC  YMAX   YMIN      Y       QN         Q   CMM         B");
      EXPECT_EQ(lines[19].substr(0, 26), " 2  0 250.00    .00 125.00");
    }
  }
}

TEST(NormalDepth, NoFlowGivesNoDepth) {
  for (float Q : {0.0f, -50.0f, std::nanf("")}) {
    TestValley v;
    v.OrdinaryValley();
    BuildSectionTables(v.h);
    v.ds.JNK = 3;
    const DepthResult d = NormalDepth(v.h, 2, 3, 8, Q, 0.002f);
    EXPECT_EQ(d.Y, 0.0f);
    EXPECT_EQ(d.A, 0.0f);
    EXPECT_EQ(d.W, 100.0f);  // the bottom width
    EXPECT_EQ(d.LC, 0);
    EXPECT_EQ(v.ConsoleText(), "");
  }
}

TEST(NormalDepth, AdverseSlopeCarriesNothingButStaysFinite) {
  TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  const DepthResult d = NormalDepth(v.h, 2, 2, 8, 5000.0f, -0.001f);
  EXPECT_EQ(d.LC, 31);
  EXPECT_TRUE(std::isfinite(d.Y) && std::isfinite(d.A) && std::isfinite(d.W));
}

}  // namespace
}  // namespace flumex
