// Continuity d(A + A0)/dt + dQ/dx = 0 and momentum sigma (dQ/dt + d(Q^2/A)/dx)
// + g A (dh/dx + Sf) = 0 on one reach, weighted in time by theta, with the
// friction slope the mean of Sf = Q|Q| / K^2 at the two nodes (Manning 1891):
// a node of small conveyance cannot pass a large flow unseen, which keeps a
// steep front entering shallow water from ringing node to node.
#include "dynamic/reach_equations.h"

#include <algorithm>
#include <cmath>

#include "dynamic/saint_venant.h"

namespace flumex::dynamic {
namespace {

constexpr double kLeastArea = 1e-9;  // ft2, floor of an area divided by

// Pressure and friction term g A (dh/dx + Sf) of one time level.
double PressureFriction(const ReachLevel& l, double dx) {
  const double A = 0.5 * (l.a.A + l.b.A);
  const double Sf = 0.5 * (l.Qa * std::fabs(l.Qa) * l.a.rho * l.a.rho +
                           l.Qb * std::fabs(l.Qb) * l.b.rho * l.b.rho);
  return kGravityFeet * A * ((l.hb - l.ha) / dx + Sf);
}

// Momentum flux difference Q^2/A (lower) - Q^2/A (upper).
double FluxDifference(const ReachLevel& l) {
  return l.Qb * l.Qb / std::max(l.b.A, kLeastArea) - l.Qa * l.Qa / std::max(l.a.A, kLeastArea);
}

}  // namespace

double InertiaWeight(const NodeProps& a, const NodeProps& b, double Qa, double Qb, double m) {
  const double A = 0.5 * (a.A + b.A);
  const double B = 0.5 * (a.B + b.B);
  if (!(A > 0) || !(B > 0)) return 0.0;
  const double V = 0.5 * std::fabs(Qa + Qb) / A;
  const double Fr = V / std::sqrt(kGravityFeet * A / B);
  return std::max(0.0, 1.0 - std::pow(Fr, m));
}

ReachEquations EvaluateReach(const ReachLevel& now, const ReachLevel& old, double sg, double th,
                             double dx, double dt) {
  ReachEquations e;
  e.C = (now.a.At + now.b.At - old.a.At - old.b.At) / (2 * dt) +
        (th * (now.Qb - now.Qa) + (1 - th) * (old.Qb - old.Qa)) / dx;
  e.a1 = now.a.Bt / (2 * dt);
  e.b1 = -th / dx;
  e.c1 = now.b.Bt / (2 * dt);
  e.d1 = th / dx;

  e.M = sg * (now.Qa + now.Qb - old.Qa - old.Qb) / (2 * dt) +
        sg * (th * FluxDifference(now) + (1 - th) * FluxDifference(old)) / dx +
        th * PressureFriction(now, dx) + (1 - th) * PressureFriction(old, dx);

  const double Aa = std::max(now.a.A, kLeastArea), Ab = std::max(now.b.A, kLeastArea);
  const double A = 0.5 * (now.a.A + now.b.A);
  const double QQa = now.Qa * std::fabs(now.Qa), QQb = now.Qb * std::fabs(now.Qb);
  const double slope =
      (now.hb - now.ha) / dx + 0.5 * (QQa * now.a.rho * now.a.rho + QQb * now.b.rho * now.b.rho);
  const double dP_dha =
      kGravityFeet * (0.5 * now.a.B * slope + A * (-1 / dx + QQa * now.a.rho * now.a.drho));
  const double dP_dhb =
      kGravityFeet * (0.5 * now.b.B * slope + A * (1 / dx + QQb * now.b.rho * now.b.drho));
  const double dP_dQa = kGravityFeet * A * now.a.rho * now.a.rho * std::fabs(now.Qa);
  const double dP_dQb = kGravityFeet * A * now.b.rho * now.b.rho * std::fabs(now.Qb);
  e.a2 = sg * th / dx * (now.Qa * now.Qa * now.a.B / (Aa * Aa)) + th * dP_dha;
  e.b2 = sg / (2 * dt) - sg * th / dx * (2 * now.Qa / Aa) + th * dP_dQa;
  e.c2 = -sg * th / dx * (now.Qb * now.Qb * now.b.B / (Ab * Ab)) + th * dP_dhb;
  e.d2 = sg / (2 * dt) + sg * th / dx * (2 * now.Qb / Ab) + th * dP_dQb;
  return e;
}

}  // namespace flumex::dynamic
