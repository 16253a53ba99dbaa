// Lookups of width, area and n by property set, the level check message and
// the shape exponent.
#include "hydraulics/section_props.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

// Section 1: levels 100/105/110 ft-msl; section 2 one mile down.
void Build100105110(TestValley& v) {
  v.SetSection(1, 0.0f, {100, 105, 110}, {10, 20, 40}, {0, 10, 20}, {0.03f, 0.04f, 0.06f});
  v.SetSection(2, 1.0f, {90, 96, 100}, {30, 50, 70}, {0, 20, 60}, {0.05f, 0.05f, 0.07f});
  BuildSectionTables(v.h);
}

TEST(SectionProps, InterpolatesWidthAndNAndIntegratesArea) {
  struct Case {
    std::int32_t ISET;
    float Y;
    float W, A, n, dWdy, dndy;
  };
  const Case cases[] = {
      // At a level: the interval below it.
      {2, 5.0f, 20.0f, 75.0f, 0.04f, 2.0f, 0.002f},
      {2, 7.0f, 28.0f, 123.0f, 0.048f, 4.0f, 0.004f},
      // Above the top: width and area extrapolated, n of the top level.
      {2, 12.0f, 48.0f, 313.0f, 0.06f, 4.0f, 0.004f},
      {2, 0.0f, 10.0f, 0.0f, 0.03f, 2.0f, 0.002f},
      // Below the bottom: the first interval.
      {2, -1.0f, 8.0f, -9.0f, 0.028f, 2.0f, 0.002f},
      // Own total section BT = 10, 30, 60 and composite n.
      {0, 7.0f, 42.0f, 172.0f, -1.0f, 6.0f, -1.0f},
      {9, 7.0f, 42.0f, 172.0f, -1.0f, 6.0f, -1.0f},
  };
  for (const Case& c : cases) {
    TestValley v;
    Build100105110(v);
    SCOPED_TRACE(::testing::Message() << "ISET " << c.ISET << " Y " << c.Y);
    const Props p = SectionProps(v.h, c.ISET, 1, 3, c.Y);
    EXPECT_NEAR(p.W, c.W, 1e-4f);
    EXPECT_NEAR(p.A, c.A, 1e-3f);
    EXPECT_NEAR(v.slopes.dWdy, c.dWdy, 1e-5f);
    if (c.n >= 0.0f) {
      EXPECT_NEAR(p.n, c.n, 1e-6f);
      EXPECT_NEAR(v.slopes.dndy, c.dndy, 1e-7f);
    }
    EXPECT_EQ(v.ConsoleText(), "");
  }
}

TEST(SectionProps, SetsSelectTheirTables) {
  TestValley v;
  Build100105110(v);
  const float Y = v.ds.HS(2, 2);  // exactly at level 2 of section 2
  struct Case {
    std::int32_t ISET;
    const LevelTable& W;
    const LevelTable& A;
    const LevelTable& n;
  };
  const Case cases[] = {
      {0, v.t.BT, v.t.AT, v.t.CN},    {1, v.t.WBT, v.t.WAT, v.t.WCN}, {2, v.ds.BS, v.t.AA, v.ds.CM},
      {3, v.t.WBS, v.t.WAA, v.t.WCM}, {-4, v.t.BT, v.t.AT, v.t.CN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ISET);
    const Props p = SectionProps(v.h, c.ISET, 2, 3, Y);
    EXPECT_FLOAT_EQ(p.W, c.W(2, 2));
    EXPECT_FLOAT_EQ(p.A, c.A(2, 2));
    EXPECT_FLOAT_EQ(p.n, c.n(2, 2));
  }
  // The four sets differ here, so the selection is seen.
  EXPECT_NE(v.t.BT(2, 2), v.t.WBT(2, 2));
  EXPECT_NE(v.t.WBT(2, 2), v.t.WBS(2, 2));
  EXPECT_NE(v.ds.BS(2, 2), v.t.WBS(2, 2));
}

// Section 5 of an eight-level valley whose levels 7 and 8 are at the same
// elevation, and whose levels 3 and 4 are as well.
void EqualLevels(TestValley& v) {
  v.OrdinaryValley();
  v.ds.HS(8, 5) = v.ds.HS(7, 5);
  v.ds.HS(4, 5) = v.ds.HS(3, 5);
  v.UseFile(OutputDestination::kFile);
  BuildSectionTables(v.h);
}

TEST(SectionProps, EqualTopLevelsAreReportedOnTheConsoleOnly) {
  TestValley v;
  EqualLevels(v);
  const float top = v.ds.HS(8, 5);
  const Props p = SectionProps(v.h, 2, 5, 8, top + 10.0f);
  EXPECT_EQ(v.ConsoleText(),
            "CHECK THE CROSS SECTION ELEVATIONS IN YOUR INPUT FILE.  TWO ELEVATIONS AT THE\n"
            "SAME CROSS SECTION HAVE THE SAME VALUE OR THE ELEVATIONS ARE DECREASING UPWARD\n"
            "INSTEAD OF INCREASING.  LOOK AT CROSS SECTION  5, HS( 7) AND HS( 8).");
  EXPECT_EQ(v.FileText(), "");
  // Values still come back: the lower level's width held over the interval
  // without spacing, the top level's n above the top.
  EXPECT_EQ(p.W, v.ds.BS(7, 5));
  EXPECT_EQ(p.A, v.ds.BS(7, 5) * 10.0f + v.t.AA(7, 5));
  EXPECT_EQ(p.n, v.ds.CM(8, 5));
  EXPECT_EQ(v.slopes.dWdy, 0.0f);
  EXPECT_EQ(v.slopes.dndy, 0.0f);
}

TEST(SectionProps, EqualInnerLevelsAreSkippedSilently) {
  TestValley v;
  EqualLevels(v);
  // Every depth from below the bottom to the upper interval: never an
  // interval whose lower level is not below the depth.
  for (float Y = -1.0f; Y < v.ds.HS(7, 5); Y += 0.25f) {
    const Props p = SectionProps(v.h, 2, 5, 8, Y);
    EXPECT_TRUE(std::isfinite(p.W) && std::isfinite(p.A) && std::isfinite(p.n)) << Y;
  }
  EXPECT_EQ(v.ConsoleText(), "");
}

TEST(SectionProps, DecreasingLevelsAreReportedAndInterpolatedAsGiven) {
  TestValley v;
  v.SetSection(1, 0.0f, {0, 10, 8}, {100, 200, 300}, {0, 0, 0}, {0.03f, 0.03f, 0.03f});
  BuildSectionTables(v.h);
  const Props p = SectionProps(v.h, 2, 1, 3, 11.0f);
  EXPECT_NE(v.ConsoleText().find("LOOK AT CROSS SECTION  1, HS( 2) AND HS( 3)."),
            std::string::npos);
  EXPECT_FLOAT_EQ(p.W, (300.0f - 200.0f) / -2.0f * 1.0f + 200.0f);
}

TEST(ShapeExponent, ExponentOfAPowerLawWidth) {
  TestValley v;
  // W = 10 * Y^0.5 at the levels 0, 4 and 16 ft.
  v.SetSection(1, 0.0f, {0, 4, 16}, {0, 20, 40}, {0, 0, 0}, {0.03f, 0.03f, 0.03f});
  v.SetSection(2, 1.0f, {0, 4, 16}, {0, 20, 40}, {0, 0, 0}, {0.03f, 0.03f, 0.03f});
  BuildSectionTables(v.h);
  EXPECT_NEAR(ShapeExponent(v.h, 2, 1, 16.0f, 40.0f), 0.5f, 1e-6f);
  // From the bottom level, a vanishing bottom width gives an exponent near 1.
  EXPECT_NEAR(ShapeExponent(v.h, 2, 1, 3.0f, 15.0f), 1.0f, 0.002f);
}

TEST(ShapeExponent, WideBottomGivesAnExponentNearZero) {
  TestValley v;
  v.SetSection(1, 0.0f, {0, 4, 16}, {100, 120, 140}, {0, 0, 0}, {0.03f, 0.03f, 0.03f});
  BuildSectionTables(v.h);
  const float FM = ShapeExponent(v.h, 2, 1, 3.0f, 115.0f);
  EXPECT_NEAR(FM, (std::log10(100.0f) - std::log10(115.0f)) / (1000.0f - std::log10(3.0f)), 1e-7f);
  EXPECT_LT(std::fabs(FM), 0.001f);
}

TEST(ShapeExponent, ReferenceWidthBySet) {
  TestValley v;
  Build100105110(v);
  const float Y = 9.0f, W = 60.0f;
  auto expected = [&](float B1) {
    return (std::log10(B1) - std::log10(W)) / (std::log10(v.ds.HS(2, 2)) - std::log10(Y));
  };
  EXPECT_FLOAT_EQ(ShapeExponent(v.h, 1, 2, Y, W), expected(v.t.WBT(2, 2)));
  EXPECT_FLOAT_EQ(ShapeExponent(v.h, 3, 2, Y, W), expected(v.t.WBS(2, 2)));
  EXPECT_FLOAT_EQ(ShapeExponent(v.h, 2, 2, Y, W), expected(v.ds.BS(2, 2)));
  EXPECT_FLOAT_EQ(ShapeExponent(v.h, 0, 2, Y, W), expected(v.ds.BS(2, 2)));
}

TEST(ShapeExponent, NoDepthOrNoWidthGivesARectangle) {
  TestValley v;
  Build100105110(v);
  const float cases[][2] = {
      {0.0f, 10.0f}, {3.0f, 0.0f}, {0.0f, 0.0f}, {-2.0f, 10.0f}, {3.0f, -5.0f}};
  for (const auto& c : cases) {
    EXPECT_EQ(ShapeExponent(v.h, 2, 1, c[0], c[1]), 0.0f) << c[0] << " " << c[1];
  }
}

}  // namespace
}  // namespace flumex
