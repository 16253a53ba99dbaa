// Peak breach outflow regressions and their prediction bands.
#include "breach/peak_relations.h"

#include <cmath>

namespace flumex {
namespace {

// Estimates the peak discharge of a dam breach from reservoir volume, water depth and, in some
// relations, dam or breach dimensions and categories, then places a value against an error band.
// Each regression depends on its arguments alone and returns m3/s for lengths in m and volumes in
// m3. A prediction goes into PredictionBand with the LogError of the same relation, and the
// resulting Band goes into PositionInBand.
constexpr double kXuZhangHeight = 15.0;   // m, reference height hr of Xu & Zhang (2009)
constexpr double kFroehlichHeight = 6.1;  // m, height above which kH grows, Froehlich (2016a)

// Xu & Zhang (2009), peak outflow: b3 by dam type, b4 by failure mode, b5 by
// erodibility; B4 is their sum.
double XuZhangB4(DamMaterial material, FailureMode mode, Erodibility erodibility) {
  // The terms add inside an exponent, so each category scales the peak by a factor: core wall,
  // overtopping and high erodibility give -0.503 - 0.705 - 0.007 = -1.215, and e^-1.215 is about
  // 0.30.
  double b3 = 0;
  switch (material) {
    case DamMaterial::kCoreWall:
      b3 = -0.503;
      break;
    case DamMaterial::kConcreteFaced:
      b3 = -0.591;
      break;
    case DamMaterial::kHomogeneous:
      b3 = -0.649;
      break;
  }
  const double b4 = mode == FailureMode::kOvertopping ? -0.705 : -1.039;
  double b5 = 0;
  switch (erodibility) {
    case Erodibility::kHigh:
      b5 = -0.007;
      break;
    case Erodibility::kMedium:
      b5 = -0.375;
      break;
    case Erodibility::kLow:
      b5 = -1.362;
      break;
  }
  return b3 + b4 + b5;
}

}  // namespace

double Froehlich1995aPeak(double Vw_m3, double hw_m) {
  return 0.607 * std::pow(Vw_m3, 0.295) * std::pow(hw_m, 1.24);
}

double Mlm1984BestFitPeak(double Vw_m3, double hw_m) {
  return 1.154 * std::pow(Vw_m3 * hw_m, 0.412);
}

double Mlm1984EnvelopePeak(double Vw_m3, double hw_m) {
  return 3.85 * std::pow(Vw_m3 * hw_m, 0.411);
}

double Froehlich2016aPeak(double Vw_m3, double hw_m, double hb_m, double Wavg_m, FailureMode mode) {
  const double kM = mode == FailureMode::kOvertopping ? 1.85 : 1.0;
  const double kH = hb_m > kFroehlichHeight ? std::pow(hb_m / kFroehlichHeight, 1.0 / 8.0) : 1.0;
  return 0.0175 * kM * kH * std::sqrt(kGravitySi * Vw_m3 * hw_m * hb_m * hb_m / Wavg_m);
}

double XuZhang2009Peak(double Vw_m3, double hw_m, double hd_m, DamMaterial material,
                       FailureMode mode, Erodibility erodibility) {
  // Vw_m3 must be above zero: at zero this scale is 0 while the negative power below is infinite,
  // and their product is NaN.
  const double scale = std::sqrt(kGravitySi * std::pow(Vw_m3, 5.0 / 3.0));
  return scale * 0.175 * std::pow(hd_m / kXuZhangHeight, 0.199) *
         std::pow(std::cbrt(Vw_m3) / hw_m, -1.274) *
         std::exp(XuZhangB4(material, mode, erodibility));
}

// Subtracting mean_e removes the relation's average bias in log10 before the spread is applied, so
// the band need not centre on the prediction: 42,675.6 with {-0.04, 0.32} gives about 22,400 to
// 97,800.
Band PredictionBand(double predicted, LogError error) {
  return {predicted * std::pow(10.0, -error.mean_e - error.two_se),
          predicted * std::pow(10.0, -error.mean_e + error.two_se)};
}

BandPosition PositionInBand(double value, Band band) {
  if (value < band.low) return BandPosition::kBelow;
  if (value > band.high) return BandPosition::kAbove;
  return BandPosition::kInside;
}

}  // namespace flumex
