// Breach width and failure time relations.
#include "breach/width_time_relations.h"

#include <cmath>

namespace flumex {
namespace {

// Estimates how wide a dam breach becomes and how long it takes to form, from reservoir volume,
// water depth, breach or dam height and categories. The functions share no mutable state and can
// be called in any order. Their time units differ: Froehlich2008Time_s returns seconds, the other
// time functions return hours, so results must be converted before they are compared. The two Xu &
// Zhang relations share XuZhangSum and differ in the coefficient table they hand to it.
constexpr double kXuZhangHeight = 15.0;  // m, reference height hr of Xu & Zhang (2009)

// Xu & Zhang (2009): each coefficient is the sum of the dam-type, failure-mode
// and erodibility columns.
struct XuZhangColumns {
  double core_wall, concrete_faced, homogeneous;
  double overtopping, piping;
  double high, medium, low;
};
// Both tables are filled by position, so the numbers must stay in the member order of
// XuZhangColumns; swapping two members there would silently exchange their coefficients.
constexpr XuZhangColumns kB3{-0.041, 0.026, -0.226, 0.149, -0.389, 0.291, -0.140, -0.391};
constexpr XuZhangColumns kB5{-0.327, -0.674, -0.189, -0.579, -0.611, -1.205, -0.564, 0.579};

double XuZhangSum(const XuZhangColumns& c, DamMaterial material, FailureMode mode,
                  Erodibility erodibility) {
  double type = 0;
  switch (material) {
    case DamMaterial::kCoreWall:
      type = c.core_wall;
      break;
    case DamMaterial::kConcreteFaced:
      type = c.concrete_faced;
      break;
    case DamMaterial::kHomogeneous:
      type = c.homogeneous;
      break;
  }
  const double failure = mode == FailureMode::kOvertopping ? c.overtopping : c.piping;
  double erosion = 0;
  switch (erodibility) {
    case Erodibility::kHigh:
      erosion = c.high;
      break;
    case Erodibility::kMedium:
      erosion = c.medium;
      break;
    case Erodibility::kLow:
      erosion = c.low;
      break;
  }
  // With kB3, core wall, overtopping and high erodibility give -0.041 + 0.149 + 0.291 = 0.399, a
  // width factor e^0.399 of about 1.49.
  return type + failure + erosion;
}

}  // namespace

double Froehlich2008Width(double Vw_m3, double hb_m, FailureMode mode) {
  const double Ko = mode == FailureMode::kOvertopping ? 1.3 : 1.0;
  return 0.27 * Ko * std::pow(Vw_m3, 0.32) * std::pow(hb_m, 0.04);
}

double Froehlich2008Time_s(double Vw_m3, double hb_m) {
  return 63.2 * std::sqrt(Vw_m3 / (kGravitySi * hb_m * hb_m));
}

double VonThunGilletteCb(double Vw_m3) {
  if (Vw_m3 < 1.23e6) return 6.1;
  // The limits are tested in rising order, so each test needs only its upper limit: 2e6 fails the
  // first, passes this one and gets 18.3.
  if (Vw_m3 < 6.17e6) return 18.3;
  if (Vw_m3 < 12.3e6) return 42.7;
  return 54.9;
}

double VonThunGillette1990Width(double Vw_m3, double hw_m) {
  return 2.5 * hw_m + VonThunGilletteCb(Vw_m3);
}

double VonThunGillette1990ErodibleTime_h(double hw_m) {
  return 0.015 * hw_m;
}

double VonThunGillette1990ResistantTime_h(double hw_m) {
  // The constant term keeps a quarter of an hour even as hw_m approaches zero, where the erodible
  // relation goes to zero.
  return 0.020 * hw_m + 0.25;
}

double XuZhang2009Width(double Vw_m3, double hw_m, double hb_m, double hd_m, DamMaterial material,
                        FailureMode mode, Erodibility erodibility) {
  return hb_m * 0.787 * std::pow(hd_m / kXuZhangHeight, 0.133) *
         std::pow(std::cbrt(Vw_m3) / hw_m, 0.652) *
         std::exp(XuZhangSum(kB3, material, mode, erodibility));
}

double XuZhang2009Time_h(double Vw_m3, double hw_m, double hd_m, DamMaterial material,
                         FailureMode mode, Erodibility erodibility) {
  return 0.304 * std::pow(hd_m / kXuZhangHeight, 0.707) * std::pow(std::cbrt(Vw_m3) / hw_m, 1.228) *
         std::exp(XuZhangSum(kB5, material, mode, erodibility));
}

}  // namespace flumex
