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
constexpr double kFirstReachCell = 0.5;      // cells of the first reach, in valley cells
constexpr double kSharpestStorage = 3.0;     // largest exponent m of a storage reach's (y / HD)^m
constexpr double kLeastStorageCells = 8;     // cells of a reservoir's storage reach at least
constexpr double kMostStorageCells = 16;     // and at most (at the valley's usual cells)
constexpr double kLongestStep = 120.0;       // s, longest step even for still water
constexpr long kMaxSteps = 30000;            // steps at most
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

}  // namespace

DynamicResult RouteFiniteVolume(const DamDataSet& ds, const DynamicOptions& options) {
  DynamicResult r;
  r.inflow = options.inflow;
  r.scheme = DynamicScheme::kFiniteVolume;
  const bool at_once =
      options.inflow == InflowKind::kBreach && options.failure == FailureKind::kInstantaneous;
  r.failure_kind = at_once ? FailureKind::kInstantaneous : FailureKind::kGradual;
  BreachParameters bp;
  bp.HDE = ds.HDE;
  bp.BME = ds.BME;
  bp.VOL = ds.VOL;
  bp.SA = ds.SA;
  bp.BW = ds.BW;
  bp.TFM = at_once ? 0.0 : std::max(0.0, static_cast<double>(ds.TFM));
  const double HD = std::max(0.0, bp.HDE - bp.BME);
  const double rise = at_once ? 0.0 : bp.TFM * kSecondsPerMinute;

  // Cells of half the length in the first reach below the dam, where the
  // flood rises steepest and the breach reads its tailwater.
  const double cell_ft = options.subreach_scale * CellLength(ds);
  const Channel ch = BuildChannel(ds, cell_ft, kFirstReachCell * cell_ft);
  if (ch.section_node.size() < 2) {
    r.failure = "dynamic routing needs at least two cross sections";
    return r;
  }
  const std::size_t NV = ch.nodes.size();
  r.node_count = static_cast<int>(NV);
  const double QO = std::max(0.0, static_cast<double>(ds.QO));
  r.base_flow_cfs = QO;
  r.start_pool_ft = bp.HDE;

  // The starting flow: QO at its normal depth in every cell on the local
  // slope of the bed, or a dry valley.
  std::vector<double> y(NV, 0.0), Q(NV, QO);
  if (QO > 0) {
    for (std::size_t i = 0; i < NV; ++i) {
      const std::size_t a = i > 0 ? i - 1 : i, b = i + 1 < NV ? i + 1 : i;
      const double S = (ch.nodes[a].invert_ft - ch.nodes[b].invert_ft) /
                       std::max(1.0, ch.nodes[b].x_ft - ch.nodes[a].x_ft);
      y[i] = NormalDepth(ch.nodes[i], QO, std::max(S, kLeastSlope), 0.0);
    }
  }
  FvGrid grid = GridOfChannel(ch);
  grid.outlet_slope = OutletSlope(ch);
  // A wet valley starts from the steady flow of QO the scheme itself holds:
  // from the normal depths, QO runs down the valley alone until every face
  // carries it.
  if (QO > 0) {
    FvSolver valley(grid, FvSettings{});
    FvState v = valley.StateOfDepths(y, Q);
    const HydrographFvInflow base(TriangularInflow{}, QO);
    double t0 = 0;
    const double most =
        std::min(static_cast<double>(kSteadySteps), kSteadyCellSteps / static_cast<double>(NV));
    for (int k = 0; k < most; ++k) {
      const double dt = std::min(valley.StableStep(v), kLongestStep);
      valley.Advance(v, t0, dt, &base);
      t0 += dt;
      double worst = 0;
      for (const double f : valley.face_flow()) worst = std::max(worst, std::fabs(f - QO));
      if (worst <= kSteadyTolerance * QO) break;
    }
    for (std::size_t i = 0; i < NV; ++i) {
      y[i] = valley.Cell(v, i).depth_ft;
      Q[i] = v.Q[i];
    }
  }
  const LevelPoolInflow pool(bp, QO);
  std::size_t first = 0;  // the valley's first cell, after the storage reach if there is one
  // A reservoir whose surface area grows faster than the cube of its depth
  // holds most of its water in a thin top layer, which a reach of cells
  // drains towards the dam far more slowly than the pool falls: it stays the
  // level pool, its breach open at once.
  const double m = pool.storage().exponent();
  if (at_once && m <= kSharpestStorage) {
    // The level pool's storage, its surface area at HDE the one that holds
    // VOL with its exponent.
    const double SA_ft2 = bp.VOL * kSquareFeetPerAcre * (m + 1) / std::max(HD, 1e-9);
    // Cells about as long as the valley's, within bounds, and refined with
    // them.
    const int cells = static_cast<int>(std::lround(
        std::clamp(std::sqrt(SA_ft2) / CellLength(ds), kLeastStorageCells, kMostStorageCells) /
        options.subreach_scale));
    first = AddStorageReach(grid, bp.BME, HD, SA_ft2, m, cells, bp.BW, QO);
    y.insert(y.begin(), first, HD);
    Q.insert(Q.begin(), first, QO);
  }
  r.node_count = static_cast<int>(grid.size());
  FvSolver solver(std::move(grid), FvSettings{});
  FvState u = solver.StateOfDepths(y, Q);
  const TriangularInflow shape = ClassicTriangle(ds.TFM, ds.VOL, options.classic_peak_cfs, ds.QO);
  const HydrographFvInflow triangle(shape, QO);
  const HydrographFvInflow steady(TriangularInflow{}, QO);
  const FvInflow* inflow = &steady;
  if (options.inflow == InflowKind::kTriangular) {
    inflow = &triangle;
  } else if (first == 0) {
    inflow = &pool;
    u.store_ft3 = pool.storage().Volume(bp.HDE);
  }
  r.courant_limit = 1.0;
  long steps = 0;
  // Stage and flow of the valley's nodes, and what is held where.
  std::vector<double> h(NV), q(NV), start_depth(NV);
  auto valley_values = [&] {
    for (std::size_t i = 0; i < NV; ++i) {
      h[i] = solver.Surface(u, first + i);
      // The flow of a cell: what crossed its faces over the last step.
      q[i] = steps > 0 ? 0.5 * (solver.face_flow()[first + i] + solver.face_flow()[first + i + 1])
                       : u.Q[first + i];
    }
  };
  auto valley_volume = [&] {
    double V = 0;
    for (std::size_t i = first; i < solver.grid().size(); ++i)
      V += u.At[i] * solver.grid().dx_ft[i];
    return V;
  };
  auto reservoir_volume = [&] {
    double V = u.store_ft3;
    for (std::size_t i = 0; i < first; ++i) V += u.At[i] * solver.grid().dx_ft[i];
    return V;
  };
  valley_values();
  if (first == 0) q[0] = inflow->Rate(0.0, 0.0, u.store_ft3, h[0]).Q_cfs;
  for (std::size_t i = 0; i < NV; ++i) start_depth[i] = h[i] - ch.nodes[i].invert_ft;
  SectionTracks tracks(ds, ch, h, q, {}, 0.0);
  const double V0 = valley_volume();
  double R0 = reservoir_volume();
  double entered = 0, left = 0, peak_in = q[0], t = 0, longest = 0;
  std::vector<double> back(NV, 0.0);  // ft3 that flowed back up past each node
  std::vector<double> front_at;       // miles, at every record
  auto front_mile = [&] {
    double x = 0;
    for (std::size_t i = 0; i < NV; ++i) {
      if (h[i] - ch.nodes[i].invert_ft - start_depth[i] > kFrontRise) x = ch.nodes[i].x_ft;
    }
    return x / kFeetPerMile;
  };
  front_at.push_back(0.0);
  r.highest_surface_ft = -std::numeric_limits<double>::infinity();
  auto note_surfaces = [&] {
    for (std::size_t i = 0; i < NV; ++i) {
      if (h[i] > r.highest_surface_ft) {
        r.highest_surface_ft = h[i];
        r.highest_surface_mile = ch.nodes[i].x_ft / kFeetPerMile;
        r.highest_surface_time_h = t / kSecondsPerHour;
      }
    }
  };
  note_surfaces();

  const double limit = options.max_routed_h > 0
                           ? std::min(options.max_routed_h * kSecondsPerHour, kMaxRouted)
                           : kMaxRouted;
  FvState saved;
  const auto cells = static_cast<double>(solver.grid().size());
  double next_dt = solver.StableStep(u);  // then from the waves of every step
  while (t < limit - 1e-9) {
    if (steps >= kMaxSteps || static_cast<double>(steps) * cells >= kMaxCellSteps) {
      r.step_limit_reached = true;
      break;
    }
    double dt = std::min({next_dt, kLongestStep * options.step_scale, limit - t});
    // Land on the end of the breach's opening and on the triangle's corners,
    // where the inflow bends.
    if (t < rise && t + dt > rise) dt = rise - t;
    if (inflow == &triangle) {
      for (const double corner : shape.Corners()) {
        if (t < corner && t + dt > corner) dt = corner - t;
      }
    }
    // A step whose waves ran faster than the step was chosen for (the
    // breach's first flow into a dry valley, a front speeding up) is taken
    // again in a shorter step.
    saved = u;
    FvStepFigures fig = solver.Advance(u, t, dt, inflow);
    for (int retry = 0; fig.max_courant > kRetryCourant && retry < kRetries; ++retry) {
      u = saved;
      dt *= kRetryCourant / fig.max_courant * 0.5;
      fig = solver.Advance(u, t, dt, inflow);
    }
    t += dt;
    ++steps;
    longest = std::max(longest, dt);
    entered += fig.inflow_ft3;
    left += fig.outflow_ft3;
    r.max_courant = std::max(r.max_courant, fig.max_courant);
    next_dt = fig.stable_step_s;
    valley_values();
    // At the dam, the flow through the dam's face: the inflow now, or what
    // crossed the dam's face over the step.
    q[0] = first > 0 ? solver.face_flow()[first] : inflow->Rate(t, dt, u.store_ft3, h[0]).Q_cfs;
    for (std::size_t i = 0; i < NV; ++i) {
      if (q[i] < 0) back[i] -= q[i] * dt;
    }
    const SectionTracks::Fault bad = tracks.Record(ch, t, dt, h, q, t / kSecondsPerHour);
    if (bad.node >= 0) {
      r.failure = Failure(ds, ch, bad.node, t,
                          bad.finite ? "a negative depth" : "a value that is not finite");
      return r;
    }
    front_at.push_back(front_mile());
    note_surfaces();
    peak_in = std::max(peak_in, q[0]);
    // The flood has passed when the flow at the dam has fallen back near the
    // base flow, the valley holds little of the flood and no section is
    // flooded.
    const double rise_in = peak_in - QO;
    const bool fallen = q[0] < peak_in && q[0] - QO <= kPassedFraction * rise_in;
    const double released = inflow == &triangle ? shape.CarriedBy(t) : R0 - reservoir_volume();
    const double held = valley_volume() - V0;
    if (t >= rise && fallen && held <= kPassedFraction * std::max(released, 0.0) &&
        !tracks.AnyFlooded()) {
      r.flood_passed = true;
      break;
    }
  }
  r.step_count = static_cast<int>(std::min<long>(steps, std::numeric_limits<int>::max()));
  r.routed_h = t / kSecondsPerHour;
  r.time_step_s = longest;
  if (!r.flood_passed && t < limit - 1e-9) r.step_limit_reached = true;

  // The volume account: the reservoir and the valley at both ends, the base
  // flow entering and what left through the last section.
  const double V1 = valley_volume();
  double R1 = reservoir_volume();
  const bool hydrograph_in = inflow == &triangle;
  // With the triangular inflow the reservoir is the triangle's own volume
  // still to come, integrated on its own; the routing's flux carried it.
  if (hydrograph_in) {
    R0 = ds.VOL * kSquareFeetPerAcre;
    R1 = R0 - shape.CarriedBy(t);
    entered = entered - (R0 - R1);
  } else {
    entered = QO * t;
  }
  const double released = R0 - R1;
  r.volumes.reservoir_start_acre_ft = R0 / kSquareFeetPerAcre;
  r.volumes.reservoir_end_acre_ft = R1 / kSquareFeetPerAcre;
  r.volumes.valley_start_acre_ft = V0 / kSquareFeetPerAcre;
  r.volumes.valley_end_acre_ft = V1 / kSquareFeetPerAcre;
  r.volumes.entered_acre_ft = QO * t / kSquareFeetPerAcre;
  r.volumes.left_acre_ft = left / kSquareFeetPerAcre;
  r.released_acre_ft = released / kSquareFeetPerAcre;
  const double error = (R0 + V0 + entered) - (R1 + V1 + left);
  if (released > 0) r.volume_balance_percent = 100.0 * error / released;
  r.peak_inflow_cfs = peak_in;
  for (std::size_t i = 0; i < NV; ++i) {
    if (back[i] / kSquareFeetPerAcre > r.negative_flow_acre_ft) {
      r.negative_flow_acre_ft = back[i] / kSquareFeetPerAcre;
      r.negative_flow_mile = ch.nodes[i].x_ft / kFeetPerMile;
    }
  }
  const std::size_t every = tracks.Fill(ch, 0.0, r);
  r.report_step_h =
      steps > 0 ? static_cast<double>(every) * t / static_cast<double>(steps) / kSecondsPerHour
                : 0.0;
  for (std::size_t j = 0; j < front_at.size(); j += every) r.front_mile.push_back(front_at[j]);
  r.ok = true;
  return r;
}

}  // namespace flumex::dynamic
