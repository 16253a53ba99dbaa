// The finite-volume step: cell values and limited slopes, the hydrostatic
// reconstruction and HLL flux at every face, the draining-time limit that
// keeps every cell's water non-negative (Bollermann, Chen, Kurganov & Noelle
// 2013), SSP-RK2 stages with implicit friction.
#include "dynamic/finite_volume.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "core/units.h"
#include "dynamic/reservoir_breach.h"

namespace flumex::dynamic {
namespace {

double Minmod(double a, double b) {
  if (a > 0 && b > 0) return std::min(a, b);
  if (a < 0 && b < 0) return std::max(a, b);
  return 0;
}

// One side of a face after the hydrostatic reconstruction.
struct FaceSide {
  double At = 0, q = 0, u = 0, c = 0, I1 = 0;
};

FaceSide Side(const SectionTable& face, double depth_ft, double u) {
  const SectionState p = face.At_depth(depth_ft);
  FaceSide s;
  s.At = p.At;
  s.u = p.A > 0 ? u : 0.0;
  s.q = p.A * s.u;
  s.c = p.Bt > 0 ? std::sqrt(kGravityFeet * p.A / p.Bt) : 0.0;
  s.I1 = p.I1;
  return s;
}

// cfs, the flow through a breach between the face values of the cells either
// side: the weir from the higher side's energy head (its velocity toward the
// breach), drowned by the lower side's water surface, positive down the
// valley.
double BreachFlow(const FvBreachFace& b, double eta_l, double u_l, double eta_r, double u_r) {
  const BreachOpening o{b.bottom_ft, b.width_ft};
  if (eta_l >= eta_r) {
    const double toward = std::max(0.0, u_l);
    return BreachWeirFlow(o, eta_l + 0.5 * toward * toward / kGravityFeet, eta_r).Q;
  }
  const double toward = std::max(0.0, -u_r);
  return -BreachWeirFlow(o, eta_r + 0.5 * toward * toward / kGravityFeet, eta_l).Q;
}

}  // namespace

FvSolver::FvSolver(FvGrid grid, FvSettings settings) : grid_(std::move(grid)), s_(settings) {
  const std::size_t N = grid_.size();
  for (auto* v : {&y_,  &eta_, &vel_, &A_,   &fric_,    &n_,         &ya_,  &yb_, &ea_, &eb_,
                  &ua_, &ub_,  &I1a_, &I1b_, &corr_up_, &corr_down_, &dAt_, &dQ_, &Sc_, &I1c_}) {
    v->assign(N, 0.0);
  }
  mass_.assign(N + 1, 0.0);
  face_flow_.assign(N + 1, 0.0);
  mom_.assign(N + 1, 0.0);
  dry_At_.resize(N);
  for (std::size_t i = 0; i < N; ++i) dry_At_[i] = grid_.cell[i].At_depth(s_.dry_depth_ft).At;
}

FvState FvSolver::StateOfDepths(const std::vector<double>& depth_ft,
                                const std::vector<double>& Q) const {
  FvState u;
  for (std::size_t i = 0; i < grid_.size(); ++i) {
    u.At.push_back(grid_.cell[i].At_depth(depth_ft[i]).At);
    u.Q.push_back(depth_ft[i] > s_.dry_depth_ft ? Q[i] : 0.0);
  }
  return u;
}

FvCellValues FvSolver::Cell(const FvState& u, std::size_t i) const {
  FvCellValues v;
  v.depth_ft = grid_.cell[i].DepthOfArea(u.At[i]);
  v.surface_ft = grid_.z_ft[i] + v.depth_ft;
  const double A = grid_.cell[i].At_depth(v.depth_ft).A;
  v.velocity_fps = v.depth_ft > s_.dry_depth_ft && A > 0 ? u.Q[i] / A : 0.0;
  return v;
}

double FvSolver::Volume(const FvState& u) const {
  double V = 0;
  for (std::size_t i = 0; i < grid_.size(); ++i) V += u.At[i] * grid_.dx_ft[i];
  return V;
}

double FvSolver::StableStep(const FvState& u) const {
  // The wave speeds HLL takes at every face: |u| + c of both cells, and the
  // front's u + 2 c where a wet cell meets a dry one (Toro 2001), over the
  // shorter of the two cells.
  const std::size_t N = grid_.size();
  double worst = 0;  // largest speed / dx
  double prev_speed = 0;
  bool prev_wet = false;
  for (std::size_t i = 0; i < N; ++i) {
    const double y = grid_.cell[i].DepthOfArea(u.At[i]);
    const bool wet = y > s_.dry_depth_ft;
    double speed = 0, front = 0;
    if (y > 0) {
      const SectionState p = grid_.cell[i].At_depth(y);
      const double v = wet && p.A > 0 ? std::fabs(u.Q[i] / p.A) : 0.0;
      const double c = p.Bt > 0 ? std::sqrt(kGravityFeet * p.A / p.Bt) : 0.0;
      speed = v + c;
      front = v + 2 * c;
    }
    double here = speed;
    if (i > 0 && wet != prev_wet) here = std::max(here, wet ? front : 0.0);
    if (i + 1 < N) {
      const double y_next = grid_.cell[i + 1].DepthOfArea(u.At[i + 1]);
      if (wet && !(y_next > s_.dry_depth_ft)) here = std::max(here, front);
    }
    const double dx =
        std::min(grid_.dx_ft[i], std::min(i > 0 ? grid_.dx_ft[i - 1] : grid_.dx_ft[i],
                                          i + 1 < N ? grid_.dx_ft[i + 1] : grid_.dx_ft[i]));
    worst = std::max(worst, std::max(here, prev_speed) / dx);
    prev_speed = speed;
    prev_wet = wet;
  }
  return worst > 0 ? s_.cfl / worst : std::numeric_limits<double>::infinity();
}

FvSolver::Stage FvSolver::Rates(const FvState& u, double t_s, double dt_s, const FvInflow* inflow) {
  const std::size_t N = grid_.size();
  const double dry = s_.dry_depth_ft;

  // Cell values, and the friction factor g n^2 / (k^2 A R^(4/3)) with the
  // wide-channel radius R = A / B.
  for (std::size_t i = 0; i < N; ++i) {
    const SectionTable& t = grid_.cell[i];
    const double y = t.DepthOfArea(u.At[i]);
    const SectionState p = t.At_depth(y);
    y_[i] = y;
    eta_[i] = grid_.z_ft[i] + y;
    A_[i] = p.A;
    I1c_[i] = p.I1;
    const bool wet = y > dry && p.A > 0;
    vel_[i] = wet ? u.Q[i] / p.A : 0.0;
    if (wet && p.n > 0 && p.B > 0) {
      const double R = p.A / p.B;
      fric_[i] = kGravityFeet * p.n * p.n /
                 (kManningCoefficient * kManningCoefficient * p.A * R * std::cbrt(R));
    } else {
      fric_[i] = wet ? 0.0 : std::numeric_limits<double>::infinity();
    }
  }
  // Face values of every cell from limited slopes of the water surface, the
  // depth and the velocity (first order next to a dry cell). Beyond an open
  // end the valley goes on as in its last cell, its bed falling as there;
  // beyond a wall the water is its mirror.
  std::fill(Sc_.begin(), Sc_.end(), 0.0);
  const bool open_up = inflow != nullptr && N > 1;
  const bool open_down = grid_.outlet_open && N > 1;
  for (std::size_t i = 0; i < N; ++i) {
    double se = 0, sy = 0, su = 0;
    if (s_.second_order && N > 1 && y_[i] > dry) {
      struct Neighbour {
        double x, y, eta, u;
      };
      auto ghost = [&](std::size_t j, std::size_t k, bool open) {
        // Beyond cell j, k being its neighbour inside.
        const double dz = open ? grid_.z_ft[j] - grid_.z_ft[k] : 0.0;
        return Neighbour{2 * grid_.x_ft[j] - grid_.x_ft[k], y_[j], eta_[j] + dz, vel_[j]};
      };
      // Beyond cell j on the other side of a breach: the water of j and k
      // going on as it runs, so that j keeps its slope up to the breach.
      auto beyond_breach = [&](std::size_t j, std::size_t k) {
        return Neighbour{2 * grid_.x_ft[j] - grid_.x_ft[k], 2 * y_[j] - y_[k],
                         2 * eta_[j] - eta_[k], 2 * vel_[j] - vel_[k]};
      };
      // A breach parts the cells on its two sides as an open end would.
      const std::size_t wall = grid_.breach.face;
      const Neighbour l = i == 0 ? ghost(0, 1, open_up)
                          : wall != 0 && i == wall && i + 1 < N
                              ? beyond_breach(i, i + 1)
                              : Neighbour{grid_.x_ft[i - 1], y_[i - 1], eta_[i - 1], vel_[i - 1]};
      const Neighbour r = i + 1 == N ? ghost(N - 1, N - 2, open_down)
                          : wall != 0 && i + 1 == wall && i > 0
                              ? beyond_breach(i, i - 1)
                              : Neighbour{grid_.x_ft[i + 1], y_[i + 1], eta_[i + 1], vel_[i + 1]};
      if (l.y > dry && r.y > dry) {
        const double dl = grid_.x_ft[i] - l.x, dr = r.x - grid_.x_ft[i];
        se = Minmod((eta_[i] - l.eta) / dl, (r.eta - eta_[i]) / dr);
        sy = Minmod((y_[i] - l.y) / dl, (r.y - y_[i]) / dr);
        su = Minmod((vel_[i] - l.u) / dl, (r.u - vel_[i]) / dr);
      }
    }
    const double ha = grid_.up_ft[i], hb = grid_.down_ft[i];
    ya_[i] = std::max(0.0, y_[i] - sy * ha);
    yb_[i] = std::max(0.0, y_[i] + sy * hb);
    ea_[i] = eta_[i] - se * ha;
    eb_[i] = eta_[i] + se * hb;
    ua_[i] = vel_[i] - su * ha;
    ub_[i] = vel_[i] + su * hb;
    if (sy != 0) {
      I1a_[i] = grid_.cell[i].At_depth(ya_[i]).I1;
      I1b_[i] = grid_.cell[i].At_depth(yb_[i]).I1;
    } else {
      I1a_[i] = I1b_[i] = I1c_[i];
    }
    // The bed's share of the momentum inside the cell, g A dz over the face
    // beds the reconstruction implies, A the exact mean over the depths
    // between them so that still water balances (Audusse et al. 2004).
    const double za = ea_[i] - ya_[i], zb = eb_[i] - yb_[i];
    if (za != zb) {
      const double dy = yb_[i] - ya_[i];
      const double Abar = std::fabs(dy) > 1e-9 * (1 + y_[i]) ? (I1b_[i] - I1a_[i]) / dy : A_[i];
      Sc_[i] = kGravityFeet * Abar * (za - zb);
    }
  }

  Stage st;
  // The first face: the inflow, with the first cell's own pressure.
  FvInflowRate in;
  if (inflow != nullptr) in = inflow->Rate(t_s, dt_s, u.store_ft3, eta_[0]);
  mass_[0] = in.Q_cfs;
  mom_[0] = (y_[0] > dry && A_[0] > 0 ? in.Q_cfs * in.Q_cfs / A_[0] : 0.0) + kGravityFeet * I1a_[0];
  if (ua_[0] < 0 && y_[0] > dry) {
    // Water running up against the end finds a wall there: the reaction of
    // the wall's Riemann problem, the cell against its mirror (HLL).
    const SectionState p = grid_.cell[0].At_depth(ya_[0]);
    const double c = p.Bt > 0 ? std::sqrt(kGravityFeet * p.A / p.Bt) : 0.0;
    mom_[0] += p.A * ua_[0] * ua_[0] + (c - ua_[0]) * p.A * -ua_[0];
  }
  corr_up_[0] = 0;
  st.inflow_cfs = in.Q_cfs;
  st.store_rate = in.store_ft3_s;

  // Interior faces: hydrostatic reconstruction, HLL flux, and the pressure
  // of the cut depths handed back to each side.
  double worst = 0;
  for (std::size_t f = 1; f < N; ++f) {
    const std::size_t L = f - 1, R = f;
    if (f == grid_.breach.face) {
      // Each side keeps its own pressure, the dam holding the rest; the
      // momentum the flow carries is added once the flow is known.
      mass_[f] = BreachFlow(grid_.breach, eb_[L], ub_[L], ea_[R], ua_[R]) +
                 (y_[L] > dry ? grid_.breach.base_cfs : 0.0);
      mom_[f] = 0;
      corr_down_[L] = kGravityFeet * I1b_[L];
      corr_up_[R] = kGravityFeet * I1a_[R];
      continue;
    }
    const double zs = std::max(eb_[L] - yb_[L], ea_[R] - ya_[R]);
    const SectionTable& face = grid_.face[f];
    const FaceSide l = Side(face, std::max(0.0, eb_[L] - zs), ub_[L]);
    const FaceSide r = Side(face, std::max(0.0, ea_[R] - zs), ua_[R]);
    corr_down_[L] = kGravityFeet * (I1b_[L] - l.I1);
    corr_up_[R] = kGravityFeet * (I1a_[R] - r.I1);
    if (l.At <= 0 && r.At <= 0) {
      mass_[f] = 0;
      mom_[f] = 0;
      continue;
    }
    double sl, sr;
    if (r.At <= 0) {
      sl = l.u - l.c;
      sr = l.u + 2 * l.c;
    } else if (l.At <= 0) {
      sl = r.u - 2 * r.c;
      sr = r.u + r.c;
    } else {
      sl = std::min(l.u - l.c, r.u - r.c);
      sr = std::max(l.u + l.c, r.u + r.c);
    }
    const double ml = l.q, pl = l.q * l.u + kGravityFeet * l.I1;
    const double mr = r.q, pr = r.q * r.u + kGravityFeet * r.I1;
    if (sl >= 0) {
      mass_[f] = ml;
      mom_[f] = pl;
    } else if (sr <= 0) {
      mass_[f] = mr;
      mom_[f] = pr;
    } else {
      const double w = 1.0 / (sr - sl);
      mass_[f] = (sr * ml - sl * mr + sl * sr * (r.At - l.At)) * w;
      mom_[f] = (sr * pl - sl * pr + sl * sr * (r.q - l.q)) * w;
    }
    worst = std::max(
        worst, std::max(std::fabs(sl), std::fabs(sr)) / std::min(grid_.dx_ft[L], grid_.dx_ft[R]));
  }
  // The last face: open, the Manning rating of its depth on the outlet's
  // slope leaving (Manning 1891; normal depth), or a wall.
  {
    const std::size_t L = N - 1;
    double q = 0;
    if (grid_.outlet_open) {
      const SectionState p = grid_.cell[L].At_depth(yb_[L]);
      if (yb_[L] > dry && p.n > 0 && p.B > 0) {
        const double R = p.A / p.B;
        q = kManningCoefficient / p.n * p.A * std::cbrt(R * R) * std::sqrt(grid_.outlet_slope);
      } else if (yb_[L] > dry) {
        q = std::max(0.0, A_[L] * ub_[L]);
      }
    }
    mass_[N] = q;
    mom_[N] = (A_[L] > 0 ? q * q / A_[L] : 0.0) + kGravityFeet * I1b_[L];
    corr_down_[L] = 0;
  }
  st.max_speed_ratio = worst;

  // Draining time: a cell never gives more than it holds over the stage;
  // each face's flux is cut by the share its giving cell allows.
  for (std::size_t i = 0; i < N; ++i) {
    const double out = std::max(0.0, mass_[i + 1]) + (i > 0 ? std::max(0.0, -mass_[i]) : 0.0);
    const double held = u.At[i] * grid_.dx_ft[i];
    dAt_[i] = out * dt_s > held ? (out > 0 ? held / (out * dt_s) : 0.0) : 1.0;
  }
  for (std::size_t f = 1; f <= N; ++f) {
    const double share = mass_[f] > 0 ? dAt_[f - 1] : (f < N ? dAt_[f] : 1.0);
    if (share < 1.0) {
      mass_[f] *= share;
      mom_[f] *= share;
    }
  }
  st.outflow_cfs = mass_[N];
  if (const std::size_t f = grid_.breach.face; f > 0 && f < N) {
    // The breach flow leaves a cell with that cell's velocity and enters the
    // other with its own flow spread over that cell's section, never faster
    // than the critical velocity in the breach, (g |q| / b)^(1/3).
    const double q = mass_[f];
    const std::size_t from = q >= 0 ? f - 1 : f, to = q >= 0 ? f : f - 1;
    const double leaving = q * vel_[from];
    const double jet = grid_.breach.width_ft > 0
                           ? std::cbrt(kGravityFeet * std::fabs(q) / grid_.breach.width_ft)
                           : 0.0;
    const double entering =
        A_[to] > 0 && y_[to] > dry ? std::fabs(q) * std::min(std::fabs(q) / A_[to], jet) : 0.0;
    corr_down_[f - 1] += q >= 0 ? leaving : entering;
    corr_up_[f] += q >= 0 ? entering : leaving;
  }
  for (std::size_t i = 0; i < N; ++i) {
    const double inv = 1.0 / grid_.dx_ft[i];
    dAt_[i] = -(mass_[i + 1] - mass_[i]) * inv;
    dQ_[i] = -((mom_[i + 1] + corr_down_[i]) - (mom_[i] + corr_up_[i]) - Sc_[i]) * inv;
  }
  return st;
}

void FvSolver::Apply(const FvState& u_in, double dt_s, const Stage& st, FvState& u_out) {
  const std::size_t N = grid_.size();
  u_out.At.resize(N);
  u_out.Q.resize(N);
  for (std::size_t i = 0; i < N; ++i) {
    const double At = std::max(0.0, u_in.At[i] + dt_s * dAt_[i]);
    double Q = u_in.Q[i] + dt_s * dQ_[i];
    // Friction implicit in the flow at the stage's end, Q + dt f Q |Q| = Q*
    // with f = g n^2 / (k^2 A R^(4/3)) of the stage's start: its root in the
    // form that keeps its digits, exact for steady flow and never reversing.
    const double f = fric_[i];
    if (std::isinf(f)) {
      Q = 0;
    } else if (f > 0) {
      Q = 2.0 * Q / (1.0 + std::sqrt(1.0 + 4.0 * dt_s * f * std::fabs(Q)));
    }
    u_out.At[i] = At;
    u_out.Q[i] = At > dry_At_[i] ? Q : 0.0;
  }
  u_out.store_ft3 = std::max(0.0, u_in.store_ft3 + dt_s * st.store_rate);
}

FvStepFigures FvSolver::Advance(FvState& u, double t_s, double dt_s, const FvInflow* inflow) {
  FvStepFigures fig;
  const Stage s1 = Rates(u, t_s, dt_s, inflow);
  Apply(u, dt_s, s1, u1_);
  face_flow_ = mass_;
  const Stage s2 = Rates(u1_, t_s + dt_s, dt_s, inflow);
  Apply(u1_, dt_s, s2, u2_);
  for (std::size_t f = 0; f < mass_.size(); ++f) face_flow_[f] = 0.5 * (face_flow_[f] + mass_[f]);
  const std::size_t N = grid_.size();
  for (std::size_t i = 0; i < N; ++i) {
    u.At[i] = 0.5 * (u.At[i] + u2_.At[i]);
    const double Q = 0.5 * (u.Q[i] + u2_.Q[i]);
    u.Q[i] = u.At[i] > dry_At_[i] ? Q : 0.0;
  }
  u.store_ft3 = 0.5 * (u.store_ft3 + u2_.store_ft3);
  fig.inflow_ft3 = 0.5 * dt_s * (s1.inflow_cfs + s2.inflow_cfs);
  fig.outflow_ft3 = 0.5 * dt_s * (s1.outflow_cfs + s2.outflow_cfs);
  const double ratio = std::max(s1.max_speed_ratio, s2.max_speed_ratio);
  fig.max_courant = dt_s * ratio;
  fig.stable_step_s = ratio > 0 ? s_.cfl / ratio : std::numeric_limits<double>::infinity();
  return fig;
}

}  // namespace flumex::dynamic
