// Peak outflow regressions against values worked by hand in SI units (Teton
// 1976 among them), and the prediction band and position at its edges.
#include "breach/peak_relations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace flumex {
namespace {

// Teton Dam, 1976: hw 77.4 m, Vw 310 x 10^6 m3, breach height 86.9 m; a dam
// height of 93 m stands for hd.
constexpr double kTetonVw = 310e6;
constexpr double kTetonHw = 77.4;
constexpr double kTetonHb = 86.9;
constexpr double kTetonHd = 93.0;

TEST(PeakRelations, TetonByTheSingleVariableRegressions) {
  // Froehlich (1995a): about 42,700 m3/s as the reference works it.
  EXPECT_NEAR(Froehlich1995aPeak(kTetonVw, kTetonHw), 42700.0, 42700.0 * 0.002);
  EXPECT_NEAR(Froehlich1995aPeak(kTetonVw, kTetonHw), 42675.6, 0.1);
  EXPECT_NEAR(Mlm1984BestFitPeak(kTetonVw, kTetonHw), 21817.7, 0.1);
  EXPECT_NEAR(Mlm1984EnvelopePeak(kTetonVw, kTetonHw), 71069.4, 0.1);
}

TEST(PeakRelations, Froehlich2016aFailureModeAndHeightFactor) {
  struct Case {
    double Vw, hw, hb, Wavg;
    FailureMode mode;
    double peak;  // m3/s
  };
  const Case cases[] = {
      {kTetonVw, kTetonHw, kTetonHb, 200.0, FailureMode::kOvertopping, 134504.7},
      {kTetonVw, kTetonHw, kTetonHb, 200.0, FailureMode::kPiping, 72705.24},
      // A breach of 5 m stays below 6.1 m, so kH is 1.
      {1e5, 5.0, 5.0, 20.0, FailureMode::kOvertopping, 80.1512},
      {1e5, 5.0, 5.0, 20.0, FailureMode::kPiping, 43.3250},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Froehlich2016aPeak(c.Vw, c.hw, c.hb, c.Wavg, c.mode), c.peak, c.peak * 1e-6)
        << "hb " << c.hb << " mode " << static_cast<int>(c.mode);
  }
  // kH is continuous at 6.1 m: just above it differs from 6.1 m by the hb^2 alone.
  const double at = Froehlich2016aPeak(1e5, 5.0, 6.1, 20.0, FailureMode::kPiping);
  const double above = Froehlich2016aPeak(1e5, 5.0, 6.1000001, 20.0, FailureMode::kPiping);
  EXPECT_NEAR(above / at, 1.0, 1e-6);
}

TEST(PeakRelations, XuZhang2009EveryCoefficientColumn) {
  struct Case {
    DamMaterial material;
    FailureMode mode;
    Erodibility erodibility;
    double peak;  // m3/s
  };
  const Case cases[] = {
      {DamMaterial::kCoreWall, FailureMode::kOvertopping, Erodibility::kHigh, 175877.0},
      {DamMaterial::kConcreteFaced, FailureMode::kPiping, Erodibility::kMedium, 79820.9},
      {DamMaterial::kHomogeneous, FailureMode::kOvertopping, Erodibility::kLow, 39204.2},
      {DamMaterial::kHomogeneous, FailureMode::kPiping, Erodibility::kMedium, 75322.9},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(XuZhang2009Peak(kTetonVw, kTetonHw, kTetonHd, c.material, c.mode, c.erodibility),
                c.peak, c.peak * 1e-5)
        << static_cast<int>(c.material) << " " << static_cast<int>(c.mode) << " "
        << static_cast<int>(c.erodibility);
  }
}

TEST(PredictionBand, WahlsMeanErrorAndTwoDeviations) {
  struct Case {
    LogError error;
    double low, high;  // for a prediction of 1000
  };
  const Case cases[] = {
      {kFroehlich1995aError, 524.807, 2290.87},   // 10^-0.28 to 10^0.36
      {kMlm1984BestFitError, 147.911, 3715.35},   // 10^-0.83 to 10^0.57
      {kMlm1984EnvelopeError, 45.7088, 1148.15},  // 10^-1.34 to 10^0.06
  };
  for (const Case& c : cases) {
    const Band band = PredictionBand(1000.0, c.error);
    EXPECT_NEAR(band.low, c.low, c.low * 1e-5);
    EXPECT_NEAR(band.high, c.high, c.high * 1e-5);
  }
}

TEST(PositionInBand, EndsCountAsInside) {
  const Band band{100.0, 400.0};
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    BandPosition position;
  };
  const Case cases[] = {
      {std::nextafter(100.0, 0.0), BandPosition::kBelow},
      {100.0, BandPosition::kInside},
      {250.0, BandPosition::kInside},
      {400.0, BandPosition::kInside},
      {std::nextafter(400.0, inf), BandPosition::kAbove},
      {0.0, BandPosition::kBelow},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PositionInBand(c.value, band), c.position) << c.value;
  }
}

}  // namespace
}  // namespace flumex
