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
#include <optional>
#include <string>
#include <vector>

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

// The breach the level pool drains through: the data set's. A failure faster
// than the least opening time opens over that time: the scheme cannot start
// from the discontinuity of an instantaneous opening.
BreachParameters RoutedBreach(const DamDataSet& ds) {
  return DataSetBreach(ds,
                       std::max(static_cast<double>(ds.TFM), kLeastOpening / kSecondsPerMinute));
}

// ft, the longest sub-reach of a flood rising over rise_s seconds.
double LongestSubreach(const DynamicOptions& options, double rise_s) {
  return options.subreach_scale * std::clamp(kRiseCelerity * rise_s / kSubreachesPerRise,
                                             kShortestSubreach, kLongestSubreach);
}

// s, the routing step of a flood rising over rise_s seconds.
double RoutingStep(const DynamicOptions& options, double rise_s) {
  return options.step_scale * std::clamp(rise_s / kStepsPerRise, kLeastStep, kLargestStep);
}

// s, the time the routing stops at the latest.
double RoutedLimit(const DynamicOptions& options) {
  return options.max_routed_h > 0 ? std::min(options.max_routed_h * kSecondsPerHour, kMaxRouted)
                                  : kMaxRouted;
}

// cfs, the peak flow expected at the dam: the classic peak of its triangle,
// or the full breach's weir flow at the starting pool.
double ExpectedPeak(const DynamicOptions& options, const BreachParameters& bp) {
  const double HD = bp.HDE - bp.BME;
  return options.inflow == InflowKind::kTriangular
             ? options.classic_peak_cfs
             : kWeirCoefficient * bp.BW * std::pow(std::max(HD, 0.0), 1.5);
}

// The steady flow down the valley before the failure.
struct StartProfile {
  double base_cfs = 0;   // cfs, flow of the profile: QO with the added base flow
  double extra_cfs = 0;  // cfs, the base flow added over QO
  FlowState state;
  std::vector<double> offsets_ft;  // ft, at every section: see SectionTracks
};

// ft, at every section the depth the added base flow adds to that of QO
// (all of the start's depth in a valley dry without it).
std::vector<double> AddedDepths(const Channel& ch, const SchemeSettings& s, const Outlet& outlet,
                                double QO, const StartProfile& start) {
  FlowState at_QO;
  if (QO > 0 && start.extra_cfs > 0) at_QO = SteadyProfile(ch, s, QO, outlet);
  std::vector<double> offsets;
  for (const int node : ch.section_node) {
    const auto n = static_cast<std::size_t>(node);
    const double y0 = start.state.h[n] - ch.nodes[n].invert_ft;
    if (QO <= 0) {
      offsets.push_back(y0);
    } else if (start.extra_cfs > 0) {
      offsets.push_back(y0 - (at_QO.h[n] - ch.nodes[n].invert_ft));
    } else {
      offsets.push_back(0.0);
    }
  }
  return offsets;
}

// The start on a base flow of base_cfs (QO at least). The added base flow
// never stands above the reservoir it comes from: it is halved until its
// start lies below the pool (or it is gone).
StartProfile SteadyStart(const Channel& ch, const SchemeSettings& s, const Outlet& outlet,
                         double QO, double base_cfs, double pool_ft) {
  StartProfile start;
  FlowState& state = start.state;
  state = SteadyProfile(ch, s, base_cfs, outlet);
  auto above_pool = [&] {
    return std::any_of(state.h.begin(), state.h.end(), [&](double h) { return h > pool_ft; });
  };
  for (int k = 0; k < kBaseHalvings && base_cfs > QO && above_pool(); ++k) {
    base_cfs = QO + 0.5 * (base_cfs - QO);
    state = SteadyProfile(ch, s, base_cfs, outlet);
  }
  start.base_cfs = base_cfs;
  start.extra_cfs = base_cfs - QO;
  start.offsets_ft = AddedDepths(ch, s, outlet, QO, start);
  return start;
}

// The flow into the valley's first node: the classic triangle over the base
// flow, or the level pool draining through the opening breach.
struct DamInflow {
  std::unique_ptr<InflowBoundary> boundary;
  ReservoirBreachInflow* reservoir = nullptr;  // the level pool behind the boundary, if it is one
};

DamInflow MakeDamInflow(const DynamicOptions& options, const TriangularInflow& triangle,
                        const BreachParameters& bp, double base_cfs) {
  DamInflow inflow;
  if (options.inflow == InflowKind::kTriangular) {
    inflow.boundary = std::make_unique<HydrographInflow>(
        [triangle, base_cfs](double t) { return base_cfs + triangle.At(t); });
  } else {
    auto rb = std::make_unique<ReservoirBreachInflow>(bp, base_cfs, options.scheme.theta);
    inflow.reservoir = rb.get();
    inflow.boundary = std::move(rb);
  }
  return inflow;
}

// The march of one routing through time: the flow state, the water that came
// in and went out, and what the physical checks judge, step by step.
class ValleyMarch {
 public:
  ValleyMarch(const Channel& ch, const SchemeSettings& s, const Outlet& outlet, DamInflow& inflow,
              const StartProfile& start)
      : ch_(ch),
        s_(s),
        outlet_(outlet),
        inflow_(inflow),
        base_(start.base_cfs),
        state_(start.state),
        old_(start.state),
        start_h_(start.state.h),
        back_flow_(ch.nodes.size(), 0.0),
        valley_start_ft3_(ValleyVolume(ch, start.state)),
        peak_in_(start.state.Q[0]) {
    for (const double h : state_.h) highest_ft_ = std::max(highest_ft_, h);
  }

  const FlowState& state() const { return state_; }
  double base_cfs() const { return base_; }
  double left_ft3() const { return out_total_; }
  double valley_start_ft3() const { return valley_start_ft3_; }
  double valley_now_ft3() const { return ValleyVolume(ch_, state_); }

  // One routing step of dt_s from t_s. A step of the triangular inflow ends
  // at its corners, so that the valley takes in just the triangle's volume.
  // False when an interval failed in its last halves (FaultMessage says why).
  bool Step(double t_s, double dt_s, const TriangularInflow& triangle) {
    bool stepped = true;
    double from = t_s;
    if (inflow_.reservoir == nullptr) {
      for (const double corner : triangle.Corners()) {
        if (stepped && corner > from + kLeastSplit * dt_s &&
            corner < t_s + dt_s - kLeastSplit * dt_s) {
          stepped = Advance(from, corner - from, 0);
          from = corner;
        }
      }
    }
    return stepped && Advance(from, t_s + dt_s - from, 0);
  }

  // After a step ending at t_s: the highest water surface, the flood front
  // and the peak inflow.
  void NoteStep(double t_s) {
    const std::size_t N = ch_.nodes.size();
    for (std::size_t i = 0; i < N; ++i) {
      if (state_.h[i] > highest_ft_) {
        highest_ft_ = state_.h[i];
        highest_mile_ = ch_.nodes[i].x_ft / kFeetPerMile;
        highest_time_h_ = t_s / kSecondsPerHour;
      }
    }
    // A node is reached when its stage has risen, or (a flood too small to
    // raise the stage much) its flow carries a share of the flood's peak.
    const double flood_peak = peak_in_ - base_;
    auto reached = [&](std::size_t i) {
      return state_.h[i] - start_h_[i] > kFrontRise ||
             (flood_peak > 0 && state_.Q[i] - base_ > kFrontFlowShare * flood_peak);
    };
    while (front_ + 1 < N && reached(front_ + 1)) ++front_;
    front_ft_.push_back(ch_.nodes[front_].x_ft);
    peak_in_ = std::max(peak_in_, state_.Q[0]);
  }

  // The flood has passed by t_s when the inflow has fallen back near the base
  // flow, the valley holds little of the flood and no section is flooded.
  bool Passed(double t_s, double rise_s, bool any_flooded) const {
    const double inflow_rise = peak_in_ - base_;
    const bool inflow_fallen =
        state_.Q[0] < peak_in_ && state_.Q[0] - base_ <= kPassedFraction * inflow_rise;
    const double flood_in = in_total_ - base_ * t_s;
    const double held = valley_now_ft3() - valley_start_ft3_;
    return t_s >= rise_s && inflow_fallen && held <= kPassedFraction * flood_in && !any_flooded;
  }

  std::string FaultMessage(const DamDataSet& ds) const {
    return Failure(ds, ch_, fault_node_, fault_t_, fault_, fault_dt_);
  }

  // The highest water surface and the largest Courant number so far.
  void NoteFigures(DynamicResult& r) const {
    r.highest_surface_ft = highest_ft_;
    r.highest_surface_mile = highest_mile_;
    r.highest_surface_time_h = highest_time_h_;
    r.max_courant = max_courant_;
  }

  // The peak inflow (the added base flow extra_cfs taken off), the node with
  // the most back flow, and the front at every stride-th step.
  void NoteFlows(DynamicResult& r, double extra_cfs, std::size_t stride) const {
    r.peak_inflow_cfs = peak_in_ - extra_cfs;
    const auto most_back = static_cast<std::size_t>(
        std::max_element(back_flow_.begin(), back_flow_.end()) - back_flow_.begin());
    r.negative_flow_acre_ft = back_flow_[most_back] / kSquareFeetPerAcre;
    r.negative_flow_mile = ch_.nodes[most_back].x_ft / kFeetPerMile;
    for (std::size_t j = 0; j < front_ft_.size(); j += stride) {
      r.front_mile.push_back(front_ft_[j] / kFeetPerMile);
    }
  }

 private:
  // One interval of h seconds from t0, retried in halves when its iterations
  // fail, depth halvings deep already.
  bool Advance(double t0, double h, int depth) {
    old_ = state_;
    if (inflow_.reservoir != nullptr) old_.Q[0] = base_ + inflow_.reservoir->StartFlow(h);
    const StepOutcome o =
        AdvanceStep(ch_, s_, old_, state_, t0 + h, h, *inflow_.boundary, outlet_, work_);
    if (o.converged) {
      Accumulate(h);
      return true;
    }
    state_ = old_;
    if (depth >= kHalvings) {
      fault_ = o.fault;
      fault_node_ = o.worst_node;
      fault_t_ = t0 + h;
      fault_dt_ = h;
      return false;
    }
    return Advance(t0, 0.5 * h, depth + 1) && Advance(t0 + 0.5 * h, 0.5 * h, depth + 1);
  }

  // What an interval of h seconds just taken adds: the water in and out, the
  // water that flowed back up past each node, the largest Courant number.
  void Accumulate(double h) {
    const std::size_t N = ch_.nodes.size();
    const double th = s_.theta;
    in_total_ += h * (th * state_.Q[0] + (1 - th) * old_.Q[0]);
    out_total_ += h * (th * state_.Q[N - 1] + (1 - th) * old_.Q[N - 1]);
    for (std::size_t i = 0; i < N; ++i) {
      const double Q = th * state_.Q[i] + (1 - th) * old_.Q[i];
      if (Q < 0) back_flow_[i] -= h * Q;
    }
    for (std::size_t i = 0; i + 1 < N; ++i) {
      const NodeProps p = PropsAt(ch_.nodes[i], state_.h[i] - ch_.nodes[i].invert_ft);
      if (!(p.A > 0) || !(p.B > 0)) continue;
      const double speed = std::fabs(state_.Q[i]) / p.A + std::sqrt(kGravityFeet * p.A / p.B);
      max_courant_ =
          std::max(max_courant_, speed * h / (ch_.nodes[i + 1].x_ft - ch_.nodes[i].x_ft));
    }
  }

  const Channel& ch_;
  const SchemeSettings& s_;
  const Outlet& outlet_;
  DamInflow& inflow_;
  double base_;  // cfs
  FlowState state_, old_;
  StepWork work_;
  const std::vector<double> start_h_;
  double in_total_ = 0, out_total_ = 0;  // ft3, came in at the dam and left at the last node
  std::vector<double> back_flow_;        // ft3, flowed back up past each node
  double valley_start_ft3_;
  double peak_in_;  // cfs, with the base flow
  double highest_ft_ = -1e300, highest_mile_ = 0, highest_time_h_ = 0;
  double max_courant_ = 0;
  std::size_t front_ = 0;                 // the furthest node the flood has reached
  std::vector<double> front_ft_ = {0.0};  // at the start and after every step
  std::string fault_;
  int fault_node_ = 0;
  double fault_t_ = 0, fault_dt_ = 0;
};

// Steps of r.time_step_s until the flood has passed the last section or a
// limit is reached: the time routed, or none with r.failure set when a step
// failed or left a section dry or not finite.
std::optional<double> RouteThroughTime(const DamDataSet& ds, const DynamicOptions& options,
                                       const Channel& ch, double rise_s,
                                       const TriangularInflow& triangle, ValleyMarch& march,
                                       SectionTracks& tracks, DynamicResult& r) {
  const double dt = r.time_step_s;
  const double routed_limit = RoutedLimit(options);
  double t = 0;
  while (r.step_count < kMaxSteps && t < routed_limit - 1e-9) {
    if (!march.Step(t, dt, triangle)) {
      r.failure = march.FaultMessage(ds);
      return std::nullopt;
    }
    t += dt;
    ++r.step_count;
    march.NoteStep(t);
    const FlowState& state = march.state();
    const SectionTracks::Fault bad = tracks.Record(
        ch, t, dt, state.h, state.Q, static_cast<double>(r.step_count) * dt / kSecondsPerHour);
    if (bad.node >= 0) {
      r.failure = Failure(ds, ch, bad.node, t,
                          bad.finite ? "a negative depth" : "a value that is not finite", dt);
      return std::nullopt;
    }
    if (march.Passed(t, rise_s, tracks.AnyFlooded())) {
      r.flood_passed = true;
      break;
    }
  }
  r.routed_h = t / kSecondsPerHour;
  r.step_limit_reached = !r.flood_passed && !(options.max_routed_h > 0 && t >= routed_limit - 1e-9);
  return t;
}

// The water of reservoir and valley at the start and the end t_s against
// what came in and went out: the pool's storage (or the triangle's own
// volume) and the valley's storage from their stages.
VolumeAccount AccountVolumes(const DamDataSet& ds, const BreachParameters& bp,
                             const DamInflow& inflow, const TriangularInflow& triangle,
                             const ValleyMarch& march, double t_s) {
  VolumeAccount v;
  if (const ReservoirBreachInflow* reservoir = inflow.reservoir; reservoir != nullptr) {
    v.reservoir_start_acre_ft = reservoir->storage().Volume(bp.HDE) / kSquareFeetPerAcre;
    v.reservoir_end_acre_ft =
        reservoir->storage().Volume(reservoir->pool_ft()) / kSquareFeetPerAcre;
  } else {
    v.reservoir_start_acre_ft = ds.VOL;
    v.reservoir_end_acre_ft = ds.VOL - triangle.CarriedBy(t_s) / kSquareFeetPerAcre;
  }
  v.valley_start_acre_ft = march.valley_start_ft3() / kSquareFeetPerAcre;
  v.valley_end_acre_ft = march.valley_now_ft3() / kSquareFeetPerAcre;
  v.entered_acre_ft = march.base_cfs() * t_s / kSquareFeetPerAcre;
  v.left_acre_ft = march.left_ft3() / kSquareFeetPerAcre;
  return v;
}

// The flood volume released and what the account misses of it, in percent.
void NoteBalance(DynamicResult& r) {
  const VolumeAccount& v = r.volumes;
  r.released_acre_ft = v.reservoir_start_acre_ft - v.reservoir_end_acre_ft;
  if (r.released_acre_ft > 0) {
    const double before = v.reservoir_start_acre_ft + v.valley_start_acre_ft + v.entered_acre_ft;
    const double after = v.reservoir_end_acre_ft + v.valley_end_acre_ft + v.left_acre_ft;
    r.volume_balance_percent = 100.0 * (before - after) / r.released_acre_ft;
  }
}

// The routing with a least base flow of this fraction of the expected peak.
DynamicResult RouteWithBaseFlow(const DamDataSet& ds, const DynamicOptions& options,
                                double base_fraction) {
  DynamicResult r;
  r.inflow = options.inflow;
  r.scheme = DynamicScheme::kImplicit;
  const BreachParameters bp = RoutedBreach(ds);
  const double rise = bp.TFM * kSecondsPerMinute;
  const Channel ch = BuildChannel(ds, LongestSubreach(options, rise));
  r.node_count = static_cast<int>(ch.nodes.size());
  if (ch.section_node.size() < 2) {
    r.failure = "dynamic routing needs at least two cross sections";
    return r;
  }
  const TriangularInflow triangle =
      ClassicTriangle(ds.TFM, ds.VOL, options.classic_peak_cfs, ds.QO);
  const double QO = std::max(0.0, static_cast<double>(ds.QO));
  Outlet outlet;
  outlet.slope = OutletSlope(ch);
  const StartProfile start =
      SteadyStart(ch, options.scheme, outlet, QO,
                  std::max({QO, base_fraction * ExpectedPeak(options, bp), kLeastBase}), bp.HDE);
  r.start_pool_ft = bp.HDE;
  r.base_flow_cfs = start.base_cfs;
  r.added_base_flow_cfs = start.extra_cfs;
  DamInflow inflow = MakeDamInflow(options, triangle, bp, start.base_cfs);
  r.time_step_s = RoutingStep(options, rise);

  SectionTracks tracks(ds, ch, start.state.h, start.state.Q, start.offsets_ft, 0.0);
  ValleyMarch march(ch, options.scheme, outlet, inflow, start);
  const std::optional<double> t =
      RouteThroughTime(ds, options, ch, rise, triangle, march, tracks, r);
  march.NoteFigures(r);
  if (!t) return r;

  r.volumes = AccountVolumes(ds, bp, inflow, triangle, march, *t);
  NoteBalance(r);
  const std::size_t every = tracks.Fill(ch, start.extra_cfs, r);
  r.report_step_h = static_cast<double>(every) * r.time_step_s / kSecondsPerHour;
  march.NoteFlows(r, start.extra_cfs, every);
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
