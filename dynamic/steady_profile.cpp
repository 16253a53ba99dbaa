// Backwater computation of a steady flow reach by reach, upstream from the
// outlet, on the discrete momentum equation of the implicit scheme.
#include "dynamic/steady_profile.h"

#include <algorithm>
#include <cmath>

#include "dynamic/reach_equations.h"

namespace flumex::dynamic {
namespace {

constexpr int kBisections = 80;
constexpr int kBracketDoublings = 40;

// Steady reach momentum: sigma d(Q^2/A)/dx + g A (dh/dx + Sf), with sigma
// from the reach's own state as the unsteady step takes it.
double SteadyMomentum(const SchemeSettings& s, const ChannelNode& a, const ChannelNode& b,
                      double ha, double hb, double Q) {
  const NodeProps pa = PropsAt(a, ha - a.invert_ft);
  const NodeProps pb = PropsAt(b, hb - b.invert_ft);
  const double dx = b.x_ft - a.x_ft;
  const double sigma = s.partial_inertia ? InertiaWeight(pa, pb, Q, Q, s.froude_exponent) : 1.0;
  const double A = 0.5 * (pa.A + pb.A);
  const double Aa = std::max(pa.A, 1e-9), Ab = std::max(pb.A, 1e-9);
  const double Sf = 0.5 * Q * std::fabs(Q) * (pa.rho * pa.rho + pb.rho * pb.rho);
  return sigma * (Q * Q / Ab - Q * Q / Aa) / dx + kGravityFeet * A * ((hb - ha) / dx + Sf);
}

}  // namespace

double NormalDepth(const ChannelNode& node, double Q_cfs, double S, double least_depth_ft) {
  const double root = std::sqrt(std::max(S, 1e-12));
  auto carried = [&](double y) {
    const NodeProps p = PropsAt(node, y);
    return p.rho > 0 ? root / p.rho : 1e300;
  };
  double lo = least_depth_ft, hi = std::max(1.0, least_depth_ft * 2);
  if (carried(lo) >= Q_cfs) return lo;
  for (int k = 0; k < kBracketDoublings && carried(hi) < Q_cfs; ++k) hi *= 2;
  for (int k = 0; k < kBisections; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (carried(mid) < Q_cfs) {
      lo = mid;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

FlowState SteadyProfile(const Channel& ch, const SchemeSettings& s, double Q_cfs,
                        const Outlet& outlet) {
  const std::size_t N = ch.nodes.size();
  FlowState f;
  f.h.assign(N, 0.0);
  f.Q.assign(N, Q_cfs);
  const ChannelNode& last = ch.nodes[N - 1];
  if (outlet.kind == Outlet::Kind::kFixedStage) {
    f.h[N - 1] = std::max(outlet.stage_ft, last.invert_ft + s.least_depth_ft);
  } else {
    f.h[N - 1] = last.invert_ft + NormalDepth(last, Q_cfs, outlet.slope, s.least_depth_ft);
  }
  for (std::size_t k = N - 1; k-- > 0;) {
    const ChannelNode& a = ch.nodes[k];
    const ChannelNode& b = ch.nodes[k + 1];
    // The balance is positive on a stage too low to carry the flow and
    // negative far above the water below.
    double lo = a.invert_ft + s.least_depth_ft;
    double hi = std::max(f.h[k + 1], lo) + 1.0;
    if (SteadyMomentum(s, a, b, lo, f.h[k + 1], Q_cfs) <= 0) {
      f.h[k] = lo;
      continue;
    }
    for (int d = 0; d < kBracketDoublings && SteadyMomentum(s, a, b, hi, f.h[k + 1], Q_cfs) > 0;
         ++d) {
      hi = lo + 2 * (hi - lo);
    }
    for (int it = 0; it < kBisections; ++it) {
      const double mid = 0.5 * (lo + hi);
      if (SteadyMomentum(s, a, b, mid, f.h[k + 1], Q_cfs) > 0) {
        lo = mid;
      } else {
        hi = mid;
      }
    }
    f.h[k] = 0.5 * (lo + hi);
  }
  return f;
}

}  // namespace flumex::dynamic
