// The two equations of one reach of the four-point implicit scheme
// (Preissmann 1961), continuity and momentum, with their partial derivatives
// by the stages and flows at the reach's ends at the new time level.
#pragma once

#include "dynamic/channel.h"

namespace flumex::dynamic {

// Stage and flow at the two ends of a reach at one time level, with the
// node properties at those stages.
struct ReachLevel {
  NodeProps a, b;         // upper and lower node
  double ha = 0, hb = 0;  // ft-msl
  double Qa = 0, Qb = 0;  // cfs
};

struct ReachEquations {
  double C = 0;  // continuity residual, ft2/s
  double M = 0;  // momentum residual, ft3/s2
  // Partials by (ha, Qa, hb, Qb) of the new level.
  double a1 = 0, b1 = 0, c1 = 0, d1 = 0;
  double a2 = 0, b2 = 0, c2 = 0, d2 = 0;
};

// sigma: inertia weight of the reach; theta: time weight; dx_ft, dt_s.
ReachEquations EvaluateReach(const ReachLevel& now, const ReachLevel& old, double sigma,
                             double theta, double dx_ft, double dt_s);

// Local partial inertia weight from a reach's mean state: max(0, 1 - Fr^m)
// (Fread, Jin & Lewis 1996).
double InertiaWeight(const NodeProps& a, const NodeProps& b, double Qa, double Qb, double m);

}  // namespace flumex::dynamic
