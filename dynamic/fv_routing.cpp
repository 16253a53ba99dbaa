// The finite-volume routing of a data set's valley: cells as coarse as the
// flood allows, the reservoir at the dam, the starting flow, the step loop
// with its volume account, and the figures the physical checks judge.
#include "dynamic/fv_routing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "core/units.h"
#include "dynamic/finite_volume.h"
#include "dynamic/fv_grid.h"
#include "dynamic/reservoir_breach.h"
#include "dynamic/section_tracks.h"
#include "dynamic/steady_profile.h"
#include "dynamic/triangular_inflow.h"

namespace flumex::dynamic {
namespace {

constexpr double kCellsPerValley = 60.0;     // cells over the valley's length at least
constexpr double kShortestCell = 400.0;      // ft
constexpr double kLongestCell = 2500.0;      // ft
constexpr double kSuddenCell = 0.75;         // a sudden failure's cells, a share of those: its
                                             // steep front converges slowest
constexpr double kFirstReachCell = 0.5;      // cells of the first reach, in valley cells
constexpr double kSharpestStorage = 3.0;     // largest exponent m of a storage reach's (y / HD)^m
constexpr double kLeastStorageCells = 8;     // cells of a reservoir's storage reach at least
constexpr double kMostStorageCells = 16;     // and at most (at the valley's usual cells)
constexpr double kLongestStep = 120.0;       // s, longest step even for still water
constexpr long kMaxSteps = 300000;           // steps at most
constexpr double kMaxCellSteps = 1.0e7;      // cells x steps at most: the work of one routing
constexpr double kRetryCourant = 0.9;        // a step reaching this Courant number is retried
constexpr int kRetries = 8;                  // shorter, this often at most
constexpr double kMaxRouted = 30 * 86400.0;  // s, longest routing
constexpr double kPassedFraction = 0.05;     // flood passed: inflow and valley storage back within
                                             // this fraction of the peak rise and the flood volume
constexpr double kFrontRise = 0.1;           // ft, a cell the flood has reached rose this much
constexpr double kLeastSlope = 1.0e-4;       // ft/ft, slope of the starting flow's normal depths
constexpr int kSteadySteps = 20000;          // steps at most to settle the starting flow
constexpr double kSteadyCellSteps = 5.0e6;   // cells x steps at most to settle it
constexpr double kSteadyTolerance = 1.0e-4;  // settled: every face carries QO within this share

// The level pool draining through the breach as it opens, the tailwater the
// first cell's water surface (Fread 1988); the base flow passes the dam.
class LevelPoolInflow : public FvInflow {
 public:
  LevelPoolInflow(const BreachParameters& b, double base_cfs)
      : b_(b), storage_(b), base_(base_cfs) {}
  FvInflowRate Rate(double t_s, double dt_s, double store_ft3, double tail_ft) const override {
    const double level = Level(store_ft3);
    const WeirFlow w = BreachWeirFlow(OpeningAt(b_, t_s), level, tail_ft);
    const double Qb = std::min(w.Q, dt_s > 0 ? store_ft3 / dt_s : w.Q);
    return {Qb + base_, -Qb};
  }
  // The pool level holding this volume: S = SA HD / (m + 1) (y / HD)^(m + 1).
  double Level(double store_ft3) const {
    const double HD = b_.HDE - b_.BME;
    const double full = storage_.Volume(b_.HDE);
    if (!(store_ft3 > 0) || !(full > 0)) return b_.BME;
    return b_.BME + HD * std::pow(store_ft3 / full, 1.0 / (storage_.exponent() + 1.0));
  }
  const LevelPoolStorage& storage() const { return storage_; }

 private:
  BreachParameters b_;
  LevelPoolStorage storage_;
  double base_;
};

// The base flow and a triangular hydrograph above it (none: its peak 0) at
// the first face.
class HydrographFvInflow : public FvInflow {
 public:
  HydrographFvInflow(const TriangularInflow& above_base, double base_cfs)
      : above_(above_base), base_(base_cfs) {}
  FvInflowRate Rate(double t_s, double, double, double) const override {
    return {base_ + above_.At(t_s), 0.0};
  }

 private:
  TriangularInflow above_;
  double base_;
};

// Cells about a 120th of the valley, within bounds.
double CellLength(const DamDataSet& ds) {
  const double length = ds.NS >= 2 ? static_cast<double>(ds.D(ds.NS)) * kFeetPerMile : 0.0;
  return std::clamp(length / kCellsPerValley, kShortestCell, kLongestCell);
}

std::string Failure(const DamDataSet& ds, const Channel& ch, int node, double t_s,
                    const char* why) {
  const int best = SectionOfNode(ch, node);
  char text[256];
  std::snprintf(text, sizeof text,
                "dynamic routing stopped near section %d (river mile %.2f) at %.2f hours: %s",
                best + 1, best == 0 ? 0.0 : static_cast<double>(ds.D(best + 1)),
                t_s / kSecondsPerHour, why);
  return text;
}

// The breach of a data set; an instantaneous failure opens it at once.
BreachParameters BreachOf(const DamDataSet& ds, bool at_once) {
  return DataSetBreach(ds, at_once ? 0.0 : std::max(0.0, static_cast<double>(ds.TFM)));
}

// Depths and flows of the valley's cells before the failure.
struct StartingFlow {
  std::vector<double> y, Q;
  double cell_steps = 0;  // cells x steps that settled it
};

// QO at its normal depth in every cell on the local slope of the bed, or a
// dry valley. A wet valley then starts from the steady flow of QO the scheme
// itself holds: from the normal depths, QO runs down the valley alone until
// every face carries it.
StartingFlow StartingValley(const Channel& ch, const FvGrid& grid, double QO) {
  const std::size_t NV = ch.nodes.size();
  StartingFlow start{std::vector<double>(NV, 0.0), std::vector<double>(NV, QO), 0.0};
  if (!(QO > 0)) return start;
  for (std::size_t i = 0; i < NV; ++i) {
    const std::size_t a = i > 0 ? i - 1 : i, b = i + 1 < NV ? i + 1 : i;
    const double S = (ch.nodes[a].invert_ft - ch.nodes[b].invert_ft) /
                     std::max(1.0, ch.nodes[b].x_ft - ch.nodes[a].x_ft);
    start.y[i] = NormalDepth(ch.nodes[i], QO, std::max(S, kLeastSlope), 0.0);
  }
  FvSolver valley(grid, FvSettings{});
  FvState v = valley.StateOfDepths(start.y, start.Q);
  const HydrographFvInflow base(TriangularInflow{}, QO);
  double t0 = 0;
  const double most =
      std::min(static_cast<double>(kSteadySteps), kSteadyCellSteps / static_cast<double>(NV));
  for (int k = 0; k < most; ++k) {
    const double dt = std::min(valley.StableStep(v), kLongestStep);
    valley.Advance(v, t0, dt, &base);
    t0 += dt;
    start.cell_steps += static_cast<double>(NV);
    double worst = 0;
    for (const double f : valley.face_flow()) worst = std::max(worst, std::fabs(f - QO));
    if (worst <= kSteadyTolerance * QO) break;
  }
  for (std::size_t i = 0; i < NV; ++i) {
    start.y[i] = valley.Cell(v, i).depth_ft;
    start.Q[i] = v.Q[i];
  }
  return start;
}

// The reservoir of an instantaneous failure as a storage reach before the
// valley's cells, full to HDE with QO running through it; returns its cells
// (none when the reservoir stays the level pool). A reservoir whose surface
// area grows faster than the cube of its depth holds most of its water in a
// thin top layer, which a reach of cells drains towards the dam far more
// slowly than the pool falls: it stays the level pool, its breach open at
// once.
std::size_t AddReservoirReach(const DamDataSet& ds, const DynamicOptions& options,
                              const BreachParameters& bp, const LevelPoolStorage& storage,
                              double QO, FvGrid& grid, StartingFlow& start) {
  const double m = storage.exponent();
  if (m > kSharpestStorage) return 0;
  // The level pool's storage, its surface area at HDE the one that holds
  // VOL with its exponent.
  const double HD = std::max(0.0, bp.HDE - bp.BME);
  const double SA_ft2 = bp.VOL * kSquareFeetPerAcre * (m + 1) / std::max(HD, 1e-9);
  // Cells about as long as the valley's, within bounds, and refined with
  // them.
  const int cells = static_cast<int>(std::lround(
      std::clamp(std::sqrt(SA_ft2) / CellLength(ds), kLeastStorageCells, kMostStorageCells) /
      options.subreach_scale));
  const std::size_t first = AddStorageReach(grid, bp.BME, HD, SA_ft2, m, cells, bp.BW, QO);
  start.y.insert(start.y.begin(), first, HD);
  start.Q.insert(start.Q.begin(), first, QO);
  return first;
}

// One routing under way: the cells and their state, the stage and flow of
// the valley's nodes, what entered and left, and the figures the result
// reports.
class Routing {
 public:
  Routing(const Channel& ch, FvGrid grid, const StartingFlow& start, std::size_t first,
          const FvInflow* inflow, double QO)
      : ch_(ch),
        solver_(std::move(grid), FvSettings{}),
        u_(solver_.StateOfDepths(start.y, start.Q)),
        first_(first),
        NV_(ch.nodes.size()),
        inflow_(inflow),
        QO_(QO),
        h_(NV_),
        q_(NV_),
        start_depth_(NV_),
        back_(NV_, 0.0) {}

  FvState& state() { return u_; }
  const FvSolver& solver() const { return solver_; }
  const std::vector<double>& h() const { return h_; }
  const std::vector<double>& q() const { return q_; }
  double t() const { return t_; }
  long steps() const { return steps_; }

  // The stage and flow of every node at the start, the flow at the dam the
  // inflow's when the reservoir is a pool.
  void Start(DynamicResult& r) {
    ValleyValues();
    if (first_ == 0) q_[0] = inflow_->Rate(0.0, 0.0, u_.store_ft3, h_[0]).Q_cfs;
    for (std::size_t i = 0; i < NV_; ++i) start_depth_[i] = h_[i] - ch_.nodes[i].invert_ft;
    V0_ = ValleyVolume();
    R0_ = ReservoirVolume();
    peak_in_ = q_[0];
    front_at_.push_back(0.0);
    r.highest_surface_ft = -std::numeric_limits<double>::infinity();
    NoteSurfaces(r);
  }

  // One step of at most dt_s, taken again in a shorter step when its waves
  // ran faster than the step was chosen for (the breach's first flow into a
  // dry valley, a front speeding up); then the nodes' stage and flow.
  // Returns the step taken.
  double Step(double dt_s, DynamicResult& r) {
    saved_ = u_;
    FvStepFigures fig = solver_.Advance(u_, t_, dt_s, inflow_);
    for (int retry = 0; fig.max_courant > kRetryCourant && retry < kRetries; ++retry) {
      u_ = saved_;
      dt_s *= kRetryCourant / fig.max_courant * 0.5;
      fig = solver_.Advance(u_, t_, dt_s, inflow_);
    }
    t_ += dt_s;
    ++steps_;
    longest_ = std::max(longest_, dt_s);
    entered_ += fig.inflow_ft3;
    left_ += fig.outflow_ft3;
    r.max_courant = std::max(r.max_courant, fig.max_courant);
    next_dt_ = fig.stable_step_s;
    ValleyValues();
    // At the dam, the flow through the dam's face: the inflow now, or what
    // crossed the dam's face over the step.
    q_[0] = first_ > 0 ? solver_.face_flow()[first_]
                       : inflow_->Rate(t_, dt_s, u_.store_ft3, h_[0]).Q_cfs;
    for (std::size_t i = 0; i < NV_; ++i) {
      if (q_[i] < 0) back_[i] -= q_[i] * dt_s;
    }
    front_at_.push_back(FrontMile());
    NoteSurfaces(r);
    peak_in_ = std::max(peak_in_, q_[0]);
    return dt_s;
  }

  // The step the last one's waves allow.
  double next_step_s() const { return next_dt_; }

  // The flood has passed when the flow at the dam has fallen back near the
  // base flow, the valley holds little of the released volume and no section
  // is flooded.
  bool Passed(double released_ft3, bool any_flooded) const {
    const double rise_in = peak_in_ - QO_;
    const bool fallen = q_[0] < peak_in_ && q_[0] - QO_ <= kPassedFraction * rise_in;
    const double held = ValleyVolume() - V0_;
    return fallen && held <= kPassedFraction * std::max(released_ft3, 0.0) && !any_flooded;
  }

  // ft3 released by the reservoir of cells or the pool so far.
  double Released() const { return R0_ - ReservoirVolume(); }

  // The volume account: the reservoir and the valley at both ends, the base
  // flow entering and what left through the last section; with the
  // triangular inflow (carried_ft3 the triangle's volume to date) the
  // reservoir is the triangle's own volume still to come, integrated on its
  // own, the routing's flux having carried it.
  void Account(const DamDataSet& ds, bool hydrograph_in, double carried_ft3,
               DynamicResult& r) const {
    const double V1 = ValleyVolume();
    double R0 = R0_, R1 = ReservoirVolume(), entered = entered_;
    if (hydrograph_in) {
      R0 = ds.VOL * kSquareFeetPerAcre;
      R1 = R0 - carried_ft3;
      entered = entered - (R0 - R1);
    } else {
      entered = QO_ * t_;
    }
    const double released = R0 - R1;
    r.volumes.reservoir_start_acre_ft = R0 / kSquareFeetPerAcre;
    r.volumes.reservoir_end_acre_ft = R1 / kSquareFeetPerAcre;
    r.volumes.valley_start_acre_ft = V0_ / kSquareFeetPerAcre;
    r.volumes.valley_end_acre_ft = V1 / kSquareFeetPerAcre;
    r.volumes.entered_acre_ft = QO_ * t_ / kSquareFeetPerAcre;
    r.volumes.left_acre_ft = left_ / kSquareFeetPerAcre;
    r.released_acre_ft = released / kSquareFeetPerAcre;
    const double error = (R0 + V0_ + entered) - (R1 + V1 + left_);
    if (released > 0) r.volume_balance_percent = 100.0 * error / released;
  }

  // The step figures, the peak at the dam, the back flow and the front's
  // run at every point of the hydrographs (every so many records).
  void Figures(std::size_t every, DynamicResult& r) const {
    r.step_count = static_cast<int>(std::min<long>(steps_, std::numeric_limits<int>::max()));
    r.routed_h = t_ / kSecondsPerHour;
    r.time_step_s = longest_;
    r.peak_inflow_cfs = peak_in_;
    for (std::size_t i = 0; i < NV_; ++i) {
      if (back_[i] / kSquareFeetPerAcre > r.negative_flow_acre_ft) {
        r.negative_flow_acre_ft = back_[i] / kSquareFeetPerAcre;
        r.negative_flow_mile = ch_.nodes[i].x_ft / kFeetPerMile;
      }
    }
    r.report_step_h =
        steps_ > 0 ? static_cast<double>(every) * t_ / static_cast<double>(steps_) / kSecondsPerHour
                   : 0.0;
    for (std::size_t j = 0; j < front_at_.size(); j += every) r.front_mile.push_back(front_at_[j]);
  }

 private:
  // Stage and flow of the valley's nodes, the flow of a cell what crossed
  // its faces over the last step.
  void ValleyValues() {
    for (std::size_t i = 0; i < NV_; ++i) {
      h_[i] = solver_.Surface(u_, first_ + i);
      q_[i] = steps_ > 0
                  ? 0.5 * (solver_.face_flow()[first_ + i] + solver_.face_flow()[first_ + i + 1])
                  : u_.Q[first_ + i];
    }
  }
  double ValleyVolume() const {
    double V = 0;
    for (std::size_t i = first_; i < solver_.grid().size(); ++i) {
      V += u_.At[i] * solver_.grid().dx_ft[i];
    }
    return V;
  }
  double ReservoirVolume() const {
    double V = u_.store_ft3;
    for (std::size_t i = 0; i < first_; ++i) V += u_.At[i] * solver_.grid().dx_ft[i];
    return V;
  }
  // miles, the farthest node the flood has raised.
  double FrontMile() const {
    double x = 0;
    for (std::size_t i = 0; i < NV_; ++i) {
      if (h_[i] - ch_.nodes[i].invert_ft - start_depth_[i] > kFrontRise) x = ch_.nodes[i].x_ft;
    }
    return x / kFeetPerMile;
  }
  void NoteSurfaces(DynamicResult& r) const {
    for (std::size_t i = 0; i < NV_; ++i) {
      if (h_[i] > r.highest_surface_ft) {
        r.highest_surface_ft = h_[i];
        r.highest_surface_mile = ch_.nodes[i].x_ft / kFeetPerMile;
        r.highest_surface_time_h = t_ / kSecondsPerHour;
      }
    }
  }

  const Channel& ch_;
  FvSolver solver_;
  FvState u_, saved_;
  std::size_t first_, NV_;
  const FvInflow* inflow_;
  double QO_;
  std::vector<double> h_, q_, start_depth_;
  std::vector<double> back_;      // ft3 that flowed back up past each node
  std::vector<double> front_at_;  // miles, at every record
  long steps_ = 0;
  double t_ = 0, next_dt_ = 0, longest_ = 0, entered_ = 0, left_ = 0, peak_in_ = 0;
  double V0_ = 0, R0_ = 0;
};

}  // namespace

DynamicResult RouteFiniteVolume(const DamDataSet& ds, const DynamicOptions& options) {
  DynamicResult r;
  r.inflow = options.inflow;
  r.scheme = DynamicScheme::kFiniteVolume;
  const bool at_once =
      options.inflow == InflowKind::kBreach && options.failure == FailureKind::kInstantaneous;
  r.failure_kind = at_once ? FailureKind::kInstantaneous : FailureKind::kGradual;
  const BreachParameters bp = BreachOf(ds, at_once);
  const double rise = at_once ? 0.0 : bp.TFM * kSecondsPerMinute;

  // Cells of half the length in the first reach below the dam, where the
  // flood rises steepest and the breach reads its tailwater.
  const double cell_ft = options.subreach_scale * (at_once ? kSuddenCell : 1.0) * CellLength(ds);
  const Channel ch = BuildChannel(ds, cell_ft, kFirstReachCell * cell_ft);
  if (ch.section_node.size() < 2) {
    r.failure = "dynamic routing needs at least two cross sections";
    return r;
  }
  const double QO = std::max(0.0, static_cast<double>(ds.QO));
  r.base_flow_cfs = QO;
  r.start_pool_ft = bp.HDE;
  FvGrid grid = GridOfChannel(ch);
  grid.outlet_slope = OutletSlope(ch);
  StartingFlow start = StartingValley(ch, grid, QO);
  r.start_cell_steps = start.cell_steps;

  // The reservoir: a storage reach for an instantaneous failure, else the
  // level pool at the first face; or the triangular hydrograph.
  const LevelPoolInflow pool(bp, QO);
  const std::size_t first =
      at_once ? AddReservoirReach(ds, options, bp, pool.storage(), QO, grid, start) : 0;
  r.node_count = static_cast<int>(grid.size());
  const TriangularInflow shape = ClassicTriangle(ds.TFM, ds.VOL, options.classic_peak_cfs, ds.QO);
  const HydrographFvInflow triangle(shape, QO);
  const HydrographFvInflow steady(TriangularInflow{}, QO);
  const bool hydrograph_in = options.inflow == InflowKind::kTriangular;
  const FvInflow* inflow = &steady;
  if (hydrograph_in) {
    inflow = &triangle;
  } else if (first == 0) {
    inflow = &pool;
  }
  Routing run(ch, std::move(grid), start, first, inflow, QO);
  if (inflow == &pool) run.state().store_ft3 = pool.storage().Volume(bp.HDE);
  r.courant_limit = 1.0;
  run.Start(r);
  SectionTracks tracks(ds, ch, run.h(), run.q(), {}, 0.0);

  const double limit = options.max_routed_h > 0
                           ? std::min(options.max_routed_h * kSecondsPerHour, kMaxRouted)
                           : kMaxRouted;
  const auto cells = static_cast<double>(run.solver().grid().size());
  double next_dt = run.solver().StableStep(run.state());  // then from the waves of every step
  while (run.t() < limit - 1e-9) {
    if (run.steps() >= kMaxSteps || static_cast<double>(run.steps()) * cells >= kMaxCellSteps) {
      r.step_limit_reached = true;
      break;
    }
    const double t = run.t();
    double dt = std::min({next_dt, kLongestStep * options.step_scale, limit - t});
    // Land on the end of the breach's opening and on the triangle's corners,
    // where the inflow bends.
    if (t < rise && t + dt > rise) dt = rise - t;
    if (hydrograph_in) {
      for (const double corner : shape.Corners()) {
        if (t < corner && t + dt > corner) dt = corner - t;
      }
    }
    dt = run.Step(dt, r);
    next_dt = run.next_step_s();
    const SectionTracks::Fault bad =
        tracks.Record(ch, run.t(), dt, run.h(), run.q(), run.t() / kSecondsPerHour);
    if (bad.node >= 0) {
      r.failure = Failure(ds, ch, bad.node, run.t(),
                          bad.finite ? "a negative depth" : "a value that is not finite");
      return r;
    }
    const double released = hydrograph_in ? shape.CarriedBy(run.t()) : run.Released();
    if (run.t() >= rise && run.Passed(released, tracks.AnyFlooded())) {
      r.flood_passed = true;
      break;
    }
  }
  if (!r.flood_passed && run.t() < limit - 1e-9) r.step_limit_reached = true;
  run.Account(ds, hydrograph_in, hydrograph_in ? shape.CarriedBy(run.t()) : 0.0, r);
  run.Figures(tracks.Fill(ch, 0.0, r), r);
  r.ok = true;
  return r;
}

}  // namespace flumex::dynamic
