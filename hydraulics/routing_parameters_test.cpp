// Routing parameters of a downstream section on the reach-averaged total
// section.
#include "hydraulics/routing_parameters.h"

#include <gtest/gtest.h>

#include <cmath>

#include "hydraulics/section_props.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

using testing::TestValley;

// Three sections of one shape, W(Y) given at the depths 0, 10, 20, 40 ft.
void Valley(TestValley& v, float w0, float w10, float w20, float w40) {
  for (int I = 1; I <= 3; ++I) {
    // Only the bottom elevation differs, 5 ft lower per section and 2 miles apart. Equal widths
    // keep the reach-averaged widths at the given values, and the zero second widths make the
    // total and active sections the same.
    const float b = 500.0f - 5.0f * static_cast<float>(I);
    v.SetSection(I, static_cast<float>(I - 1) * 2.0f, {b, b + 10, b + 20, b + 40},
                 {w0, w10, w20, w40}, {0, 0, 0, 0}, {0.04f, 0.04f, 0.05f, 0.05f});
  }
  // The lookups read the built tables, so this follows the last section.
  BuildSectionTables(v.h);
}

TEST(RoutingParameters, DistanceParameterOfARectangle) {
  TestValley v;
  Valley(v, 500, 500, 500, 500);
  const RoutingParams p = RoutingParameters(v.h, 3, 4, 30.0f, 12.0f, 8000.0f, 0.001f);
  // Exactly zero: the width at 30 ft equals the reference width at the 10 ft level, so the
  // difference of logarithms vanishes.
  EXPECT_EQ(p.FM, 0.0f);
  // XC = 2 VOL / A1 in miles: 6 / (1 + 4 * 0.5) = 2.
  EXPECT_NEAR(p.XC, 8000.0 * 43560.0 * 2.0 / (500.0 * 30.0 * 5280.0), 1e-4);
}

TEST(RoutingParameters, DistanceParameterOfATriangle) {
  TestValley v;
  Valley(v, 0, 100, 200, 400);
  const RoutingParams p = RoutingParameters(v.h, 2, 4, 30.0f, 12.0f, 8000.0f, 0.001f);
  // Width grows from 100 ft at 10 ft to 300 ft at 30 ft, in proportion to depth. With FM = 1 the
  // factor below is 6 / (1 + 4 * 0.25) = 3.
  EXPECT_NEAR(p.FM, 1.0f, 1e-5f);
  const float A1 = SectionProps(v.h, 1, 2, 4, 30.0f).A;
  EXPECT_NEAR(p.XC, 8000.0 * 3.0 * 43560.0 / A1 / 5280.0, 1e-3);
}

TEST(RoutingParameters, FroudeAndVolumeParametersAtTheFloodDepth) {
  TestValley v;
  Valley(v, 80, 300, 700, 1500);
  // One depth in each level interval; at 12 ft n is interpolated to 0.042.
  for (float YF : {3.0f, 12.0f, 35.0f}) {
    const float VOL = 12000.0f, S = 0.0025f;
    const RoutingParams p = RoutingParameters(v.h, 3, 4, 40.0f, YF, VOL, S);
    const Props f = SectionProps(v.h, 1, 3, 4, YF);
    const double YH = f.A / f.W;
    const double V = 1.49 / f.n * std::pow(YH, 2.0 / 3.0) * std::sqrt(S);
    EXPECT_NEAR(p.FR, V / std::sqrt(YH * 32.2), 1e-5) << YF;
    // The volume spread over XC at the area of YF.
    EXPECT_NEAR(p.VS * (p.XC * 5280.0) * f.A, VOL * 43560.0, 1e-4 * VOL * 43560.0) << YF;
  }
}

TEST(RoutingParameters, WithoutAreaTheParametersAreZero) {
  TestValley v;
  Valley(v, 0, 100, 200, 400);
  // Zero depth and bottom width make the exponent NaN, which becomes 0; the zero area leaves the
  // other parameters at their defaults.
  const RoutingParams at_bottom = RoutingParameters(v.h, 2, 4, 0.0f, 0.0f, 8000.0f, 0.001f);
  EXPECT_EQ(at_bottom.XC, 0.0f);
  EXPECT_EQ(at_bottom.FR, 0.0f);
  EXPECT_EQ(at_bottom.VS, 0.0f);
  EXPECT_EQ(at_bottom.FM, 0.0f);
  // XC depends on YX alone, so it survives a dry YF.
  const RoutingParams dry_flood = RoutingParameters(v.h, 2, 4, 30.0f, 0.0f, 8000.0f, 0.001f);
  EXPECT_GT(dry_flood.XC, 0.0f);
  EXPECT_EQ(dry_flood.FR, 0.0f);
  EXPECT_EQ(dry_flood.VS, 0.0f);
}

}  // namespace
}  // namespace flumex
