// Routing curves: table lookups, log-log interpolation, the corrections for
// high Froude numbers and large volumes, the clip and the floor.
#include "hydraulics/routing_curve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>

#include "hydraulics/guards.h"
#include "hydraulics/routing_curve_detail.h"

namespace flumex {
namespace {

// The curves as first written, every logarithm taken where it is used: the
// reference the readings with the table's logarithms taken once must match
// bit for bit. Both read the program's table (routing_curve_detail); its
// values are checked against the published curves in
// routing_curve_table_test.cpp.
namespace plain {

namespace detail = routing_curve_detail;

float Distance10(int r) {
  return detail::kDistance10[static_cast<std::size_t>(r - 1)];
}
float Percent(int c, int r) {
  return detail::kPeakPercent[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)];
}

float PlainCurve(float XS, std::int32_t IFAM, std::int32_t& IV, float QB, float F) {
  int KP = detail::kRows;
  for (int r = 1; r <= detail::kRows; ++r) {
    if (Distance10(r) / 10.0f >= XS) {
      KP = r;
      break;
    }
  }
  // Curve numbers above 5 read curve 5; below 1 (a section without volume
  // parameter) curve 1.
  const float FV = static_cast<float>(IV);
  IV = std::clamp<std::int32_t>(IV, 1, 5);
  int c = IV;
  if (IFAM == 2) {
    c = IV + 5;
  } else if (IFAM >= 3) {
    c = IV + 10;
  }

  float L = 0.0f;
  if (KP == 1 || !(XS == XS)) {
    // At or before the first abscissa (or without a distance) the peak is the
    // dam's: 100 percent.
    L = std::log(detail::kFullPercent);
  } else {
    const int KM = KP - 1;
    const float PM = std::log(Percent(c, KM));
    const float PP = std::log(Percent(c, KP));
    const float XM = std::log(Distance10(KM));
    const float XP = std::log(Distance10(KP));
    const float LX = std::log(10.0f * XS);
    L = PM + (LX - XM) * (PP - PM) / (XP - XM);
  }
  if (!(L >= detail::kLogFloor)) L = detail::kLogFloor;
  float R = std::exp(L) / 100.0f;
  if (F > 0.75f) R = R + std::min(2.0f * FV * std::sqrt(F - 0.75f), 2.0f * FV) / 100.0f;
  if (FV > 5.0f) R = R + std::min(25.0f * F * std::sqrt(FV - 5.0f), 100.0f * F) / 100.0f;
  R = std::min(R, detail::kMaxRatio);
  return QB * R;
}

float PlainRoutedPeak(float F, float VS, float XC, float X, float QB) {
  // Without a distance parameter the peak is not attenuated.
  const float XS = XC > 0.0f ? X / XC : 0.0f;
  std::int32_t IV = hydraulics_detail::TruncToInt(VS);
  const std::int32_t IV1 = hydraulics_detail::TruncToInt(VS + 1.0f);
  if (VS <= 1.0f) IV = 1;
  std::int32_t IF = hydraulics_detail::TruncToInt(4.0f * F);
  std::int32_t IF1 = hydraulics_detail::TruncToInt(4.0f * F + 1.0f);
  if (F < 0.25f) IF = IF1;
  if (F > 0.75f) {
    IF = 3;
    IF1 = 3;
  }
  const float FF = IF == IF1 ? 0.0f : (F - static_cast<float>(IF) / 4.0f) / 0.25f;

  // RoutingCurve may clip its curve number: it gets copies.
  std::int32_t iv = IV;
  const float Q1 = PlainCurve(XS, IF, iv, QB, F);
  iv = IV;
  const float Q2 = PlainCurve(XS, IF1, iv, QB, F);
  const float QA = Q1 + (Q2 - Q1) * FF;
  iv = IV1;
  const float Q3 = PlainCurve(XS, IF, iv, QB, F);
  iv = IV1;
  const float Q4 = PlainCurve(XS, IF1, iv, QB, F);
  const float QBB = Q3 + (Q4 - Q3) * FF;
  float QP = QA + (QBB - QA) * (VS - static_cast<float>(IV));
  if (VS < 1.0f) QP = QA;
  return QP;
}

}  // namespace plain

constexpr float kQB = 1000.0f;

TEST(RoutingCurve, ReadsAndInterpolatesTheCurves) {
  struct Case {
    float XS;
    std::int32_t IFAM, IV;
    float F;
    double ratio;
  };
  const Case cases[] = {
      {1.0f, 1, 1, 0.25f, 0.56},
      {2.0f, 1, 1, 0.25f,
       std::exp(std::log(56.0) + (std::log(20.0) - std::log(10.0)) *
                                     (std::log(32.0) - std::log(56.0)) /
                                     (std::log(30.0) - std::log(10.0))) /
           100.0},
      // Between the first two rows, from 100 percent.
      {0.5f, 1, 1, 0.25f,
       std::exp(std::log(100.0) + (std::log(5.0) - std::log(0.0001)) *
                                      (std::log(56.0) - std::log(100.0)) /
                                      (std::log(10.0) - std::log(0.0001))) /
           100.0},
      {1.0f, 2, 1, 0.5f, 0.73},
      {1.0f, 3, 1, 0.75f, 0.78},
      {1.0f, 7, 1, 0.75f, 0.78},  // every family number above 3 is family 3
      {1.0f, 0, 1, 0.25f, 0.56},  // and below 2 family 1
      {5.0f, 2, 4, 0.5f, 0.79},
      {20.0f, 3, 5, 0.6f, 0.60},
      // Beyond the last row the last segment goes on: 7 * 7 / 12 percent.
      {40.0f, 1, 1, 0.25f, 49.0 / 12.0 / 100.0},
      // The floor of the logarithm.
      {1.0e6f, 1, 1, 0.25f, std::exp(-3.0) / 100.0},
      // Near the dam the ratio is held at 0.99.
      {0.000011f, 1, 1, 0.25f, 0.99},
      // High Froude number: 2 FV sqrt(F - 0.75) percent, at most 2 FV.
      {1.0f, 3, 1, 1.0f, 0.79},
      {10.0f, 3, 4, 2.0f, 0.69 + std::fmin(8.0 * std::sqrt(1.25), 8.0) / 100.0},
      {10.0f, 3, 4, 0.8f, 0.69 + 8.0 * std::sqrt(0.05) / 100.0},
      // Large volume: curve 5 plus 25 F sqrt(FV - 5) percent, at most 100 F.
      {10.0f, 1, 8, 0.25f, 0.53 + 25.0 * 0.25 * std::sqrt(3.0) / 100.0},
      {10.0f, 1, 40, 0.25f, 0.53 + 0.25},
  };
  for (const Case& c : cases) {
    std::int32_t IV = c.IV;
    const float QP = RoutingCurve(c.XS, c.IFAM, IV, kQB, c.F);
    EXPECT_NEAR(QP, kQB * c.ratio, 1e-3 * kQB * c.ratio)
        << "XS " << c.XS << " IFAM " << c.IFAM << " IV " << c.IV << " F " << c.F;
  }
}

TEST(RoutingCurve, CurveNumberAboveFiveIsClippedInTheCallersVariable) {
  std::int32_t IV = 8;
  RoutingCurve(1.0f, 1, IV, kQB, 0.25f);
  EXPECT_EQ(IV, 5);
  IV = 3;
  RoutingCurve(1.0f, 1, IV, kQB, 0.25f);
  EXPECT_EQ(IV, 3);
}

TEST(RoutingCurve, AtOrBeforeTheFirstAbscissaThePeakIsKept) {
  for (float XS : {0.0f, 0.00001f, -2.0f, std::nanf("")}) {
    std::int32_t IV = 1;
    EXPECT_FLOAT_EQ(RoutingCurve(XS, 1, IV, kQB, 0.25f), 990.0f) << XS;
  }
  // A curve number below 1 reads curve 1.
  std::int32_t IV = 0;
  EXPECT_NEAR(RoutingCurve(1.0f, 1, IV, kQB, 0.25f), 560.0f, 0.01f);
}

TEST(RoutedPeak, WeighsFamiliesAndVolumeCurves) {
  struct Case {
    float F, VS, XC, X;
    double ratio;
  };
  const double r7 = 0.53 + 25.0 * 0.25 * std::sqrt(2.0) / 100.0;
  const double r8 = 0.53 + 25.0 * 0.25 * std::sqrt(3.0) / 100.0;
  const Case cases[] = {
      {0.25f, 1.0f, 2.0f, 2.0f, 0.56},
      {0.1f, 1.0f, 2.0f, 2.0f, 0.56},  // below 0.25 family 1 alone
      {0.5f, 1.0f, 2.0f, 2.0f, 0.73},  // family 2 alone
      {0.6f, 1.0f, 2.0f, 2.0f, 0.73 + (0.78 - 0.73) * 0.4},
      {0.75f, 1.0f, 2.0f, 2.0f, 0.78},
      {1.0f, 1.0f, 2.0f, 2.0f, 0.79},  // family 3 with the Froude correction
      {0.25f, 2.5f, 1.0f, 3.0f, 0.5 * 0.49 + 0.5 * 0.64},
      {0.25f, 0.5f, 1.0f, 1.0f, 0.56},  // below 1 curve 1 alone
      {0.25f, 7.3f, 1.0f, 10.0f, 0.7 * r7 + 0.3 * r8},
      {0.4f, 3.2f, 4.0f, 20.0f, 0.0},  // checked below against the lookups
  };
  for (const Case& c : cases) {
    const float QP = RoutedPeak(c.F, c.VS, c.XC, c.X, kQB);
    if (c.ratio == 0.0) {
      std::int32_t a = 3, b = 3, d = 4, e = 4;
      const double Q1 = RoutingCurve(5.0f, 1, a, kQB, c.F), Q2 = RoutingCurve(5.0f, 2, b, kQB, c.F);
      const double Q3 = RoutingCurve(5.0f, 1, d, kQB, c.F), Q4 = RoutingCurve(5.0f, 2, e, kQB, c.F);
      const double FF = (0.4 - 0.25) / 0.25;
      const double QA = Q1 + (Q2 - Q1) * FF, QBB = Q3 + (Q4 - Q3) * FF;
      EXPECT_NEAR(QP, QA + (QBB - QA) * 0.2, 0.01);
    } else {
      EXPECT_NEAR(QP, kQB * c.ratio, 1e-3 * kQB * c.ratio) << "F " << c.F << " VS " << c.VS;
    }
  }
}

TEST(RoutedPeak, NeverIncreasesWithDistance) {
  for (float F : {0.05f, 0.25f, 0.4f, 0.5f, 0.6f, 0.75f, 0.9f, 1.5f}) {
    for (float VS : {0.3f, 1.0f, 1.7f, 3.0f, 4.5f, 5.0f, 6.2f, 12.0f}) {
      float previous = RoutedPeak(F, VS, 3.0f, 0.0f, kQB);
      EXPECT_LE(previous, 0.99f * kQB);
      for (float X = 0.001f; X < 500.0f; X *= 1.3f) {
        const float QP = RoutedPeak(F, VS, 3.0f, X, kQB);
        EXPECT_LE(QP, previous) << "F " << F << " VS " << VS << " X " << X;
        EXPECT_GT(QP, 0.0f);
        previous = QP;
      }
    }
  }
}

TEST(RoutedPeak, MatchesTheCurvesReadWithEveryLogarithmAtItsUse) {
  std::mt19937 rng(1991);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const float special[] = {0.0f, -1.0f, std::nanf(""), 1.0e30f, 0.00001f, 1.0f, 20.0f};
  auto pick = [&](float lo, float hi) {
    if (unit(rng) < 0.05f) return special[rng() % 7];
    return lo + (hi - lo) * unit(rng);
  };
  for (int k = 0; k < 20000; ++k) {
    const float F = pick(0.0f, 2.5f), VS = pick(0.0f, 12.0f), XC = pick(0.0f, 30.0f);
    const float X = pick(0.0f, 400.0f), QB = pick(1.0f, 1.0e6f);
    const float fast = RoutedPeak(F, VS, XC, X, QB);
    const float reference = plain::PlainRoutedPeak(F, VS, XC, X, QB);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(fast), std::bit_cast<std::uint32_t>(reference))
        << "F " << F << " VS " << VS << " XC " << XC << " X " << X << " QB " << QB;
    const auto IFAM = static_cast<std::int32_t>(rng() % 5);
    std::int32_t iv = static_cast<std::int32_t>(rng() % 9) - 1, iv_reference = iv;
    const float XS = pick(0.0f, 40.0f);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(RoutingCurve(XS, IFAM, iv, QB, F)),
              std::bit_cast<std::uint32_t>(plain::PlainCurve(XS, IFAM, iv_reference, QB, F)))
        << "XS " << XS << " IFAM " << IFAM << " F " << F;
    ASSERT_EQ(iv, iv_reference);
  }
}

TEST(RoutedPeak, WithoutDistanceParameterThePeakIsKept) {
  EXPECT_FLOAT_EQ(RoutedPeak(0.3f, 2.0f, 0.0f, 5.0f, kQB), 990.0f);
  EXPECT_FLOAT_EQ(RoutedPeak(0.3f, 2.0f, -1.0f, 5.0f, kQB), 990.0f);
  EXPECT_TRUE(std::isfinite(RoutedPeak(0.3f, 1.0e30f, 2.0f, 5.0f, kQB)));
}

}  // namespace
}  // namespace flumex
