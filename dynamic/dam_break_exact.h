// Test helper: the exact dam breaks on a horizontal frictionless rectangular
// channel, Stoker's over still water and Ritter's over a dry bed.
#pragma once

#include <cmath>

#include "core/units.h"

namespace flumex::dynamic::testing {

// Stoker's dam break (Stoker 1957) for still water of depth h1 below a gate
// holding h0: the plateau depth h2 and the bore speed, from the bore relations
// (speed S = c1 sqrt(r (r + 1) / 2), r = h2 / h1; flow behind it u2 = S (1 -
// h1 / h2)) meeting the rarefaction (u2 = 2 (c0 - c2)), by bisection on h2.
struct StokerSolution {
  double plateau_ft = 0;
  double bore_speed_fps = 0;
};

inline StokerSolution Stoker(double h0, double h1) {
  const double c0 = std::sqrt(kGravityFeet * h0), c1 = std::sqrt(kGravityFeet * h1);
  double lo = h1, hi = h0;
  StokerSolution s;
  for (int k = 0; k < 200; ++k) {
    const double h2 = 0.5 * (lo + hi);
    const double r = h2 / h1;
    const double S = c1 * std::sqrt(r * (r + 1) / 2);
    if (S * (1 - h1 / h2) > 2 * (c0 - std::sqrt(kGravityFeet * h2))) {
      hi = h2;
    } else {
      lo = h2;
    }
    s = {h2, S};
  }
  return s;
}

// Ritter's dry-bed dam break (Ritter 1892): depth at x (ft from the dam) and
// time t (s) for h0 behind it: h0 behind the rarefaction's head at -c0 t,
// (2 c0 - x / t)^2 / (9 g) across the fan, dry ahead of the front at 2 c0 t.
inline double RitterDepth(double h0, double x, double t) {
  const double c0 = std::sqrt(kGravityFeet * h0);
  if (x <= -c0 * t) return h0;
  if (x >= 2 * c0 * t) return 0;
  const double a = 2 * c0 - x / t;
  return a * a / (9 * kGravityFeet);
}

}  // namespace flumex::dynamic::testing
