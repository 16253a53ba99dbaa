// The dam-break routing: the valley's nodes, a steady start, the reservoir and
// breach (or the triangular hydrograph) at the dam, time steps that follow the
// rise until the flood has passed the last section, and the results of every
// section from its computed series.
#include "dynamic/dam_break_routing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>

#include "dynamic/fv_routing.h"
#include "dynamic/physical_checks.h"
#include "dynamic/reservoir_breach.h"
#include "dynamic/section_tracks.h"
#include "dynamic/steady_profile.h"
#include "dynamic/triangular_inflow.h"

namespace flumex::dynamic {
namespace {

constexpr double kStepsPerRise = 40.0;       // routing steps over the failure time
constexpr double kLeastStep = 30.0;          // s, shortest routing step
constexpr double kLargestStep = 600.0;       // s, longest routing step
constexpr int kHalvings = 6;                 // a failed step is retried in halves this often
constexpr int kMaxSteps = 20000;             // routing steps at most
constexpr double kMaxRouted = 30 * 86400.0;  // s, longest routing
// Least base flow, of the expected peak: the first, then the deeper ones of a
// routing tried again.
constexpr std::array<double, 3> kBaseFractions = {0.01, 0.03, 0.1};
constexpr double kLeastOpening = 300.0;  // s, least time for the breach to open
// Longest sub-reach: a twentieth of the distance a wave travels at this
// celerity over the rise time (Fread 1988), within these bounds.
constexpr double kSubreachesPerRise = 20.0;
constexpr double kRiseCelerity = 10.0;       // ft/s
constexpr double kShortestSubreach = 500.0;  // ft
constexpr double kLongestSubreach = 3000.0;  // ft
constexpr double kLeastBase = 10.0;          // cfs, least base flow of a dry valley
constexpr int kBaseHalvings = 12;            // an added base flow standing above the pool is
                                             // halved this often at most
constexpr double kPassedFraction = 0.05;     // flood passed: inflow and valley storage back within
                                             // this fraction of the peak rise and the flood volume
constexpr double kLeastSplit = 0.01;         // of a step: a shorter part is not split off
constexpr double kFrontRise = 0.1;           // ft, rise of the stage that marks the flood front
constexpr double kFrontFlowShare = 0.01;     // of the peak flood inflow: a flow that marks it

// Water held in the valley: the total areas of the nodes, trapezoidal
// between them, each node's area taken once.
double ValleyVolume(const Channel& ch, const FlowState& f) {
  auto area = [&](std::size_t i) {
    return PropsAt(ch.nodes[i], f.h[i] - ch.nodes[i].invert_ft).At;
  };
  double V = 0;
  double a = ch.nodes.empty() ? 0.0 : area(0);
  for (std::size_t i = 0; i + 1 < ch.nodes.size(); ++i) {
    const double dx = ch.nodes[i + 1].x_ft - ch.nodes[i].x_ft;
    const double b = area(i + 1);
    V += 0.5 * dx * (a + b);
    a = b;
  }
  return V;
}

std::string Failure(const DamDataSet& ds, const Channel& ch, int node, double t_s,
                    const std::string& why, double dt_s) {
  const int I = SectionOfNode(ch, node);
  char text[256];
  std::snprintf(text, sizeof text,
                "dynamic routing stopped near section %d (river mile %.2f) at %.2f hours: %s "
                "(step of %.1f s)",
                I + 1, I == 0 ? 0.0 : static_cast<double>(ds.D(I + 1)), t_s / kSecondsPerHour,
                why.c_str(), dt_s);
  return text;
}

// The routing with a least base flow of this fraction of the expected peak.
DynamicResult RouteWithBaseFlow(const DamDataSet& ds, const DynamicOptions& options,
                                double base_fraction) {
  DynamicResult r;
  r.inflow = options.inflow;
  r.scheme = DynamicScheme::kImplicit;
  const SchemeSettings& s = options.scheme;
  BreachParameters bp;
  bp.HDE = ds.HDE;
  bp.BME = ds.BME;
  bp.VOL = ds.VOL;
  bp.SA = ds.SA;
  bp.BW = ds.BW;
  // A failure faster than the least opening time opens over that time: the
  // scheme cannot start from the discontinuity of an instantaneous opening.
  bp.TFM = std::max(static_cast<double>(ds.TFM), kLeastOpening / kSecondsPerMinute);
  const double HD = bp.HDE - bp.BME;
  const double rise = bp.TFM * kSecondsPerMinute;
  const double subreach =
      options.subreach_scale *
      std::clamp(kRiseCelerity * rise / kSubreachesPerRise, kShortestSubreach, kLongestSubreach);
  const Channel ch = BuildChannel(ds, subreach);
  const std::size_t N = ch.nodes.size();
  r.node_count = static_cast<int>(N);
  if (ch.section_node.size() < 2) {
    r.failure = "dynamic routing needs at least two cross sections";
    return r;
  }
  const TriangularInflow triangle =
      ClassicTriangle(ds.TFM, ds.VOL, options.classic_peak_cfs, ds.QO);
  const double expected_peak = options.inflow == InflowKind::kTriangular
                                   ? options.classic_peak_cfs
                                   : kWeirCoefficient * bp.BW * std::pow(std::max(HD, 0.0), 1.5);
  const double QO = std::max(0.0, static_cast<double>(ds.QO));
  double base = std::max({QO, base_fraction * expected_peak, kLeastBase});
  r.start_pool_ft = bp.HDE;

  Outlet outlet;
  outlet.slope = OutletSlope(ch);
  FlowState state = SteadyProfile(ch, s, base, outlet);
  // The added base flow never stands above the reservoir it comes from: it
  // is halved until its start lies below the pool (or it is gone).
  auto above_pool = [&] {
    return std::any_of(state.h.begin(), state.h.end(), [&](double h) { return h > bp.HDE; });
  };
  for (int k = 0; k < kBaseHalvings && base > QO && above_pool(); ++k) {
    base = QO + 0.5 * (base - QO);
    state = SteadyProfile(ch, s, base, outlet);
  }
  const double extra = base - QO;
  r.base_flow_cfs = base;
  r.added_base_flow_cfs = extra;
  FlowState at_QO;
  if (QO > 0 && extra > 0) at_QO = SteadyProfile(ch, s, QO, outlet);

  std::unique_ptr<InflowBoundary> inflow;
  ReservoirBreachInflow* reservoir = nullptr;
  if (options.inflow == InflowKind::kTriangular) {
    inflow = std::make_unique<HydrographInflow>(
        [triangle, base](double t) { return base + triangle.At(t); });
  } else {
    auto rb = std::make_unique<ReservoirBreachInflow>(bp, base, s.theta);
    reservoir = rb.get();
    inflow = std::move(rb);
  }

  const double dt = options.step_scale * std::clamp(rise / kStepsPerRise, kLeastStep, kLargestStep);
  r.time_step_s = dt;

  std::vector<double> offsets;
  for (const int node : ch.section_node) {
    const auto n = static_cast<std::size_t>(node);
    const double y0 = state.h[n] - ch.nodes[n].invert_ft;
    if (QO <= 0) {
      offsets.push_back(y0);
    } else if (extra > 0) {
      offsets.push_back(y0 - (at_QO.h[n] - ch.nodes[n].invert_ft));
    } else {
      offsets.push_back(0.0);
    }
  }
  SectionTracks tracks(ds, ch, state.h, state.Q, offsets, 0.0);

  const double V_start = ValleyVolume(ch, state);
  double in_total = 0, out_total = 0, peak_in = state.Q[0];
  // Water that flowed back up past each node, the largest Courant number,
  // the highest stage anywhere and the furthest node the flood has reached.
  std::vector<double> back_flow(N, 0.0);
  const std::vector<double> start_h = state.h;
  std::size_t front = 0;
  std::vector<double> front_ft = {0.0};
  auto note_surface = [&](double t_s) {
    for (std::size_t i = 0; i < N; ++i) {
      if (state.h[i] > r.highest_surface_ft) {
        r.highest_surface_ft = state.h[i];
        r.highest_surface_mile = ch.nodes[i].x_ft / kFeetPerMile;
        r.highest_surface_time_h = t_s / kSecondsPerHour;
      }
    }
    // A node is reached when its stage has risen, or (a flood too small to
    // raise the stage much) its flow carries a share of the flood's peak.
    const double flood_peak = peak_in - base;
    auto reached = [&](std::size_t i) {
      return state.h[i] - start_h[i] > kFrontRise ||
             (flood_peak > 0 && state.Q[i] - base > kFrontFlowShare * flood_peak);
    };
    while (front + 1 < N && reached(front + 1)) ++front;
    front_ft.push_back(ch.nodes[front].x_ft);
  };
  r.highest_surface_ft = -1e300;
  for (std::size_t i = 0; i < N; ++i)
    r.highest_surface_ft = std::max(r.highest_surface_ft, state.h[i]);
  StepWork work;
  FlowState old = state;
  std::string fault;
  int fault_node = 0;
  double fault_t = 0, fault_dt = 0;

  // One interval, retried in halves when its iterations fail.
  auto advance = [&](auto& self, double t0, double h, int depth) -> bool {
    old = state;
    if (reservoir != nullptr) old.Q[0] = base + reservoir->StartFlow(h);
    const StepOutcome o = AdvanceStep(ch, s, old, state, t0 + h, h, *inflow, outlet, work);
    const double th = s.theta;
    if (o.converged) {
      in_total += h * (th * state.Q[0] + (1 - th) * old.Q[0]);
      out_total += h * (th * state.Q[N - 1] + (1 - th) * old.Q[N - 1]);
      for (std::size_t i = 0; i < N; ++i) {
        const double Q = th * state.Q[i] + (1 - th) * old.Q[i];
        if (Q < 0) back_flow[i] -= h * Q;
      }
      for (std::size_t i = 0; i + 1 < N; ++i) {
        const NodeProps p = PropsAt(ch.nodes[i], state.h[i] - ch.nodes[i].invert_ft);
        if (!(p.A > 0) || !(p.B > 0)) continue;
        const double speed = std::fabs(state.Q[i]) / p.A + std::sqrt(kGravityFeet * p.A / p.B);
        r.max_courant =
            std::max(r.max_courant, speed * h / (ch.nodes[i + 1].x_ft - ch.nodes[i].x_ft));
      }
      return true;
    }
    state = old;
    if (depth >= kHalvings) {
      fault = o.fault;
      fault_node = o.worst_node;
      fault_t = t0 + h;
      fault_dt = h;
      return false;
    }
    return self(self, t0, 0.5 * h, depth + 1) && self(self, t0 + 0.5 * h, 0.5 * h, depth + 1);
  };

  double t = 0;

  const double routed_limit = options.max_routed_h > 0
                                  ? std::min(options.max_routed_h * kSecondsPerHour, kMaxRouted)
                                  : kMaxRouted;
  while (r.step_count < kMaxSteps && t < routed_limit - 1e-9) {
    // A step of the triangular inflow ends at its corners, so that the
    // valley takes in just the triangle's volume.
    bool stepped = true;
    double from = t;
    if (reservoir == nullptr) {
      for (const double corner : triangle.Corners()) {
        if (stepped && corner > from + kLeastSplit * dt && corner < t + dt - kLeastSplit * dt) {
          stepped = advance(advance, from, corner - from, 0);
          from = corner;
        }
      }
    }
    if (!stepped || !advance(advance, from, t + dt - from, 0)) {
      r.failure = Failure(ds, ch, fault_node, fault_t, fault, fault_dt);
      return r;
    }
    t += dt;
    ++r.step_count;
    note_surface(t);
    peak_in = std::max(peak_in, state.Q[0]);
    const SectionTracks::Fault bad = tracks.Record(
        ch, t, dt, state.h, state.Q, static_cast<double>(r.step_count) * dt / kSecondsPerHour);
    if (bad.node >= 0) {
      r.failure = Failure(ds, ch, bad.node, t,
                          bad.finite ? "a negative depth" : "a value that is not finite", dt);
      return r;
    }
    const bool any_flooded = tracks.AnyFlooded();
    // The flood has passed when the inflow has fallen back near the base
    // flow, the valley holds little of the flood and no section is flooded.
    const double inflow_rise = peak_in - base;
    const bool inflow_fallen =
        state.Q[0] < peak_in && state.Q[0] - base <= kPassedFraction * inflow_rise;
    const double flood_in = in_total - base * t;
    const double held = ValleyVolume(ch, state) - V_start;
    if (t >= rise && inflow_fallen && held <= kPassedFraction * flood_in && !any_flooded) {
      r.flood_passed = true;
      break;
    }
  }
  r.routed_h = t / kSecondsPerHour;
  r.step_limit_reached = !r.flood_passed && !(options.max_routed_h > 0 && t >= routed_limit - 1e-9);

  // The water of reservoir and valley at the start and the end against what
  // came in and went out: the pool's storage (or the triangle's own volume)
  // and the valley's storage from their stages.
  VolumeAccount& v = r.volumes;
  if (reservoir != nullptr) {
    v.reservoir_start_acre_ft = reservoir->storage().Volume(bp.HDE) / kSquareFeetPerAcre;
    v.reservoir_end_acre_ft =
        reservoir->storage().Volume(reservoir->pool_ft()) / kSquareFeetPerAcre;
  } else {
    v.reservoir_start_acre_ft = ds.VOL;
    v.reservoir_end_acre_ft = ds.VOL - triangle.CarriedBy(t) / kSquareFeetPerAcre;
  }
  v.valley_start_acre_ft = V_start / kSquareFeetPerAcre;
  v.valley_end_acre_ft = ValleyVolume(ch, state) / kSquareFeetPerAcre;
  v.entered_acre_ft = base * t / kSquareFeetPerAcre;
  v.left_acre_ft = out_total / kSquareFeetPerAcre;
  r.released_acre_ft = v.reservoir_start_acre_ft - v.reservoir_end_acre_ft;
  if (r.released_acre_ft > 0) {
    const double before = v.reservoir_start_acre_ft + v.valley_start_acre_ft + v.entered_acre_ft;
    const double after = v.reservoir_end_acre_ft + v.valley_end_acre_ft + v.left_acre_ft;
    r.volume_balance_percent = 100.0 * (before - after) / r.released_acre_ft;
  }
  r.peak_inflow_cfs = peak_in - extra;
  const auto most_back = static_cast<std::size_t>(
      std::max_element(back_flow.begin(), back_flow.end()) - back_flow.begin());
  r.negative_flow_acre_ft = back_flow[most_back] / kSquareFeetPerAcre;
  r.negative_flow_mile = ch.nodes[most_back].x_ft / kFeetPerMile;

  const std::size_t every = tracks.Fill(ch, extra, r);
  r.report_step_h = static_cast<double>(every) * dt / kSecondsPerHour;
  for (std::size_t j = 0; j < front_ft.size(); j += every) {
    r.front_mile.push_back(front_ft[j] / kFeetPerMile);
  }
  r.ok = true;
  return r;
}

}  // namespace

DynamicResult ComputeDynamicFlood(const DamDataSet& ds, const DynamicOptions& options) {
  if (options.method == DynamicScheme::kFiniteVolume) {
    DynamicResult r = RouteFiniteVolume(ds, options);
    if (r.ok) r.warnings = CheckDynamicResult(r);
    return r;
  }
  // A steep front running into a very shallow base flow can ring from node to
  // node until a node runs dry; the same valley is routed again on a deeper
  // base flow before the routing is given up.
  DynamicResult first;
  for (std::size_t k = 0; k < kBaseFractions.size(); ++k) {
    DynamicResult r = RouteWithBaseFlow(ds, options, kBaseFractions[k]);
    if (r.ok) {
      r.base_flow_raised = k > 0;
      if (r.base_flow_raised) r.raised_because = first.failure;
      r.warnings = CheckDynamicResult(r);
      return r;
    }
    if (k == 0) first = std::move(r);
  }
  return first;
}

}  // namespace flumex::dynamic
