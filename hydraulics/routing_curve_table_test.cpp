// Every node of the routing-curve table, read back at its own dimensionless
// distance through the single-curve lookup and through the routed peak with
// the family's Froude number and the curve's volume parameter. The table is
// typed here from the published curves, apart from the program's table, and
// the program's table is held against it node by node.
#include <gtest/gtest.h>

#include <cstdint>

#include "hydraulics/routing_curve.h"
#include "hydraulics/routing_curve_detail.h"

namespace flumex {
namespace {

// Peak-flow ratios in percent: rows at XS = 1, 3, 5, 10 and 20 (the row at
// the dam is 100 everywhere), families at F = 0.25, 0.50 and 0.75, volume
// curves VS = 1 to 5.
constexpr float kRowXS[5] = {1.0f, 3.0f, 5.0f, 10.0f, 20.0f};
constexpr float kPercent[5][3][5] = {
    {{56, 74, 85, 90, 93}, {73, 83, 92, 95, 97}, {78, 91, 94, 95, 97}},
    {{32, 49, 64, 74, 81}, {53, 66, 79, 86, 90}, {58, 75, 83, 87, 91}},
    {{20, 35, 50, 62, 71}, {43, 57, 70, 79, 84}, {47, 62, 74, 81, 86}},
    {{12, 24, 35, 45, 53}, {30, 42, 54, 64, 71}, {34, 48, 60, 69, 76}},
    {{7, 13, 20, 26, 31}, {20, 28, 36, 43, 50}, {24, 34, 44, 53, 60}},
};

TEST(RoutingCurveTable, EveryNodeIsReadAtItsOwnDistance) {
  constexpr float QB = 10000.0f;  // cfs
  constexpr float XC = 2.0f;      // miles: X = 2, 6, 10, 20 and 40 miles
  for (int row = 0; row < 5; ++row) {
    for (std::int32_t family = 1; family <= 3; ++family) {
      for (std::int32_t curve = 1; curve <= 5; ++curve) {
        SCOPED_TRACE(::testing::Message()
                     << "XS " << kRowXS[row] << " family " << family << " curve " << curve);
        const float percent = kPercent[row][family - 1][curve - 1];
        // The ratio is at most 0.99 (the node of 100 percent at the dam).
        const float expected = QB * (percent < 99.0f ? percent / 100.0f : 0.99f);
        std::int32_t IV = curve;
        EXPECT_NEAR(RoutingCurve(kRowXS[row], family, IV, QB, 0.5f), expected, 1e-4f * expected);
        const float F = 0.25f * static_cast<float>(family);
        EXPECT_NEAR(RoutedPeak(F, static_cast<float>(curve), XC, XC * kRowXS[row], QB), expected,
                    1e-4f * expected);
      }
    }
  }
}

TEST(RoutingCurveTable, TheProgramsTableHoldsThePublishedCurves) {
  namespace detail = routing_curve_detail;
  // The row at the dam: 100 percent at a distance next to nothing.
  EXPECT_FLOAT_EQ(detail::kDistance10[0], 0.0001f);
  for (float percent : detail::kPeakPercent[0]) EXPECT_EQ(percent, 100.0f);
  for (int row = 0; row < 5; ++row) {
    const auto r = static_cast<std::size_t>(row + 1);
    EXPECT_EQ(detail::kDistance10[r], 10.0f * kRowXS[row]) << "row " << r;
    for (int family = 0; family < 3; ++family) {
      for (int curve = 0; curve < 5; ++curve) {
        EXPECT_EQ(detail::kPeakPercent[r][static_cast<std::size_t>(5 * family + curve)],
                  kPercent[row][family][curve])
            << "XS " << kRowXS[row] << " family " << family + 1 << " curve " << curve + 1;
      }
    }
  }
}

}  // namespace
}  // namespace flumex
