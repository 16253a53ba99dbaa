// The four-point implicit scheme (Preissmann 1961) for the Saint-Venant
// equations with local partial inertia (Fread, Jin & Lewis 1996): Newton
// iterations on the stages and flows of all nodes, each linear system solved
// by the double sweep of the reach equations (Liggett & Cunge 1975).
#include "dynamic/saint_venant.h"

#include <algorithm>
#include <cmath>

#include "dynamic/reach_equations.h"

namespace flumex::dynamic {
StepOutcome AdvanceStep(const Channel& ch, const SchemeSettings& s, const FlowState& old,
                        FlowState& state, double t_s, double dt_s, InflowBoundary& inflow,
                        const Outlet& outlet, StepWork& w) {
  const std::size_t N = ch.nodes.size();
  const double th = s.theta;
  w.p_old.resize(N);
  w.p_new.resize(N);
  w.sigma.resize(N);
  w.E.resize(N);
  w.F.resize(N);
  w.back.resize(N);
  w.dh.resize(N);
  w.dQ.resize(N);
  for (std::size_t i = 0; i < N; ++i) {
    w.p_old[i] = PropsAt(ch.nodes[i], old.h[i] - ch.nodes[i].invert_ft);
  }
  for (std::size_t i = 0; i + 1 < N; ++i) {
    w.sigma[i] = s.partial_inertia ? InertiaWeight(w.p_old[i], w.p_old[i + 1], old.Q[i],
                                                   old.Q[i + 1], s.froude_exponent)
                                   : 1.0;
  }

  StepOutcome out;
  for (int it = 1; it <= s.max_iterations; ++it) {
    out.iterations = it;
    for (std::size_t i = 0; i < N; ++i) {
      w.p_new[i] = PropsAt(ch.nodes[i], state.h[i] - ch.nodes[i].invert_ft);
    }
    const InflowValue in = inflow.At(t_s, dt_s, state.h[0]);
    w.E[0] = in.dQdh;
    w.F[0] = in.Q - state.Q[0];

    // Forward sweep: each reach turns the relation dQ(i) = E dh(i) + F into
    // the same relation at its lower node.
    for (std::size_t i = 0; i + 1 < N; ++i) {
      const std::size_t j = i + 1;
      const double dx = ch.nodes[j].x_ft - ch.nodes[i].x_ft;
      const ReachLevel now{w.p_new[i], w.p_new[j], state.h[i], state.h[j], state.Q[i], state.Q[j]};
      const ReachLevel before{w.p_old[i], w.p_old[j], old.h[i], old.h[j], old.Q[i], old.Q[j]};
      const ReachEquations e = EvaluateReach(now, before, w.sigma[i], th, dx, dt_s);
      const double C = e.C, M = e.M;
      const double a1 = e.a1, b1 = e.b1, c1 = e.c1, d1 = e.d1;
      const double a2 = e.a2, b2 = e.b2, c2 = e.c2, d2 = e.d2;
      const double p1 = a1 + b1 * w.E[i], q1 = -C - b1 * w.F[i];
      const double p2 = a2 + b2 * w.E[i], q2 = -M - b2 * w.F[i];
      const double den = d1 * p2 - d2 * p1;
      w.E[j] = -(c1 * p2 - c2 * p1) / den;
      w.F[j] = (q1 * p2 - q2 * p1) / den;
      // The lower node's stage correction comes back through the better
      // conditioned of the two equations.
      if (std::fabs(p1) >= std::fabs(p2)) {
        w.back[i] = {c1, d1, q1, p1};
      } else {
        w.back[i] = {c2, d2, q2, p2};
      }
    }

    // Downstream end.
    const std::size_t L = N - 1;
    double dhL = 0;
    if (outlet.kind == Outlet::Kind::kFixedStage) {
      dhL = outlet.stage_ft - state.h[L];
    } else {
      const NodeProps& pl = w.p_new[L];
      const double root = std::sqrt(std::max(outlet.slope, 0.0));
      const double rho = std::max(pl.rho, 1e-30);
      // Manning rating Q = K sqrt(S), K = 1 / rho (Manning 1891).
      const double R = state.Q[L] - root / rho;
      dhL = (-R - w.F[L]) / (w.E[L] + root * pl.drho / (rho * rho));
    }

    // Back sweep.
    w.dh[L] = dhL;
    w.dQ[L] = w.E[L] * dhL + w.F[L];
    for (std::size_t k = L; k-- > 0;) {
      const StepWork::Elimination& e = w.back[k];
      w.dh[k] = (e.r - e.c * w.dh[k + 1] - e.d * w.dQ[k + 1]) / e.p;
      w.dQ[k] = w.E[k] * w.dh[k] + w.F[k];
    }

    // A correction that would take away more than half of a node's depth is
    // scaled down, with all the others, to take just half.
    double scale = 1.0;
    for (std::size_t i = 0; i < N; ++i) {
      if (!std::isfinite(w.dh[i]) || !std::isfinite(w.dQ[i])) {
        out.worst_node = static_cast<int>(i);
        out.fault = "a value that is not a finite number";
        return out;
      }
      const double y = state.h[i] - ch.nodes[i].invert_ft;
      if (w.dh[i] < -0.5 * y && y > 0) scale = std::min(scale, 0.5 * y / -w.dh[i]);
    }
    double worst = 0;
    double worst_q = 0;
    out.worst_node = static_cast<int>(L);
    for (std::size_t i = 0; i < N; ++i) {
      const double dh = scale * w.dh[i], dQ = scale * w.dQ[i];
      if (std::fabs(dh) > worst) {
        worst = std::fabs(dh);
        out.worst_node = static_cast<int>(i);
      }
      worst_q = std::max(worst_q, std::fabs(dQ) / (std::fabs(state.Q[i]) + 1.0));
      state.h[i] += dh;
      state.Q[i] += dQ;
      const double least = ch.nodes[i].invert_ft + s.least_depth_ft;
      if (state.h[i] < least) state.h[i] = least;
    }
    if (scale == 1.0 && worst <= s.depth_tolerance_ft && worst_q <= 1.0e-6) {
      out.converged = true;
      inflow.Accept(t_s, dt_s, state.h[0]);
      return out;
    }
  }
  out.fault = "the iterations did not converge";
  return out;
}

}  // namespace flumex::dynamic
