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
constexpr int kScanSteps = 64;  // stages tried between the bracket's ends

}  // namespace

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

double CriticalDepth(const ChannelNode& node, double Q_cfs, double least_depth_ft) {
  // Q^2 B / (g A^3) falls as the depth rises; 1 at the critical depth.
  auto above = [&](double y) {
    const NodeProps p = PropsAt(node, y);
    return p.A > 0 && Q_cfs * Q_cfs * p.B > kGravityFeet * p.A * p.A * p.A;
  };
  double lo = least_depth_ft, hi = std::max(1.0, 2 * least_depth_ft);
  if (!above(lo)) return lo;
  for (int k = 0; k < kBracketDoublings && above(hi); ++k) hi *= 2;
  for (int k = 0; k < kBisections; ++k) {
    const double mid = 0.5 * (lo + hi);
    if (above(mid)) {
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
  // Backwater upstream from the outlet: at each node the deepest stage at
  // which its reach's momentum balances with the stage below. The balance is
  // positive on a stage too low to carry the flow and negative far above the
  // water below; between, it can change sign three times (a shallow
  // supercritical root, a deep one and an unstable one between them), so the
  // search comes down from above and never takes the shallow root where a
  // deeper one holds. Where the balance is nowhere positive (no stage is too
  // low for the flow), the node takes critical depth, never the least depth.
  const ChannelNode& last = ch.nodes[N - 1];
  if (outlet.kind == Outlet::Kind::kFixedStage) {
    f.h[N - 1] = std::max(outlet.stage_ft, last.invert_ft + s.least_depth_ft);
  } else {
    f.h[N - 1] = last.invert_ft + NormalDepth(last, Q_cfs, outlet.slope, s.least_depth_ft);
  }
  for (std::size_t k = N - 1; k-- > 0;) {
    const ChannelNode& a = ch.nodes[k];
    const ChannelNode& b = ch.nodes[k + 1];
    auto balance = [&](double h) { return SteadyMomentum(s, a, b, h, f.h[k + 1], Q_cfs); };
    const double lo = a.invert_ft + s.least_depth_ft;
    double hi = std::max(f.h[k + 1], lo) + 1.0;
    for (int d = 0; d < kBracketDoublings && balance(hi) > 0; ++d) hi = lo + 2 * (hi - lo);
    // Down from above in steps to the first stage where the balance is
    // positive; the deepest root lies between it and the step above.
    double below = lo, top = hi;
    bool found = false;
    for (int step = 1; step <= kScanSteps && !found; ++step) {
      const double h = hi - (hi - lo) * step / kScanSteps;
      if (balance(h) > 0) {
        below = h;
        found = true;
      } else {
        top = h;
      }
    }
    if (!found) {
      f.h[k] = a.invert_ft + std::max(CriticalDepth(a, Q_cfs, s.least_depth_ft), s.least_depth_ft);
      continue;
    }
    for (int it = 0; it < kBisections; ++it) {
      const double mid = 0.5 * (below + top);
      if (balance(mid) > 0) {
        below = mid;
      } else {
        top = mid;
      }
    }
    f.h[k] = 0.5 * (below + top);
  }
  return f;
}

}  // namespace flumex::dynamic
