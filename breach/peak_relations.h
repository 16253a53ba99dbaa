// Peak breach outflow by the published regressions on documented embankment
// dam failures, in SI units as published (m3/s, m, m3), with the 95 %
// prediction bands from Wahl's evaluation of them.
#pragma once

#include "breach/breach_units.h"

namespace flumex {

// Froehlich (1995a): Qp = 0.607 Vw^0.295 hw^1.24.
double Froehlich1995aPeak(double Vw_m3, double hw_m);

// MacDonald & Langridge-Monopolis (1984), best fit for earthfill dams:
// Qp = 1.154 (Vw hw)^0.412.
double Mlm1984BestFitPeak(double Vw_m3, double hw_m);

// MacDonald & Langridge-Monopolis (1984), upper envelope:
// Qp = 3.85 (Vw hw)^0.411.
double Mlm1984EnvelopePeak(double Vw_m3, double hw_m);

// Froehlich (2016a): Qp = 0.0175 kM kH sqrt(g Vw hw hb^2 / Wavg), with kM 1.85
// for overtopping and 1.0 otherwise, kH = (hb / 6.1 m)^(1/8) above 6.1 m.
// Wavg_m is the average embankment width, (crest + base) / 2.
double Froehlich2016aPeak(double Vw_m3, double hw_m, double hb_m, double Wavg_m, FailureMode mode);

// Xu & Zhang (2009): Qp / sqrt(g Vw^(5/3)) = 0.175 (hd/hr)^0.199
// (Vw^(1/3)/hw)^(-1.274) e^(B4), hr = 15 m, B4 from the dam's categories.
double XuZhang2009Peak(double Vw_m3, double hw_m, double hd_m, DamMaterial material,
                       FailureMode mode, Erodibility erodibility);

// Wahl (2004): mean and two standard deviations of the prediction error
// e = log10(Qpredicted) - log10(Qobserved) on documented failures.
struct LogError {
  double mean_e = 0;
  double two_se = 0;
};
constexpr LogError kFroehlich1995aError{-0.04, 0.32};
constexpr LogError kMlm1984BestFitError{0.13, 0.70};
constexpr LogError kMlm1984EnvelopeError{0.64, 0.70};

// The 95 % interval for the true peak, Qpredicted x 10^(-e - 2Se) to
// Qpredicted x 10^(-e + 2Se) (Wahl, 2004), in the unit of the prediction.
struct Band {
  double low = 0;
  double high = 0;
};
Band PredictionBand(double predicted, LogError error);

// Where a value falls against a band; the band's ends count as inside.
enum class BandPosition : signed char { kBelow, kInside, kAbove };
BandPosition PositionInBand(double value, Band band);

}  // namespace flumex
