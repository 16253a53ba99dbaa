// The finite-volume scheme against known answers: Ritter's and Stoker's dam
// breaks, still water over an uneven bed between uneven banks, steady uniform
// flow at the Manning normal depth, a hydraulic jump where the momentum
// balance puts it, and the volume it carries.
#include "dynamic/finite_volume.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dynamic/dam_break_exact.h"
#include "dynamic/dynamic_test_support.h"
#include "dynamic/fv_grid.h"

namespace flumex::dynamic {
namespace {

using testing::RitterDepth;
using testing::Stoker;

// A flow entering the first face whatever the stage.
class SteadyInflow : public FvInflow {
 public:
  explicit SteadyInflow(double Q) : Q_(Q) {}
  FvInflowRate Rate(double, double, double, double) const override { return {Q_, 0.0}; }

 private:
  double Q_;
};

// Advances until t_end, landing on it.
void RunUntil(FvSolver& solver, FvState& u, double t_end, const FvInflow* inflow = nullptr) {
  double t = 0;
  while (t < t_end - 1e-12) {
    const double dt = std::min(solver.StableStep(u), t_end - t);
    solver.Advance(u, t, dt, inflow);
    t += dt;
  }
}

// A horizontal frictionless rectangular channel of cells dx long from x0,
// water of depth_at(x) in it.
template <class Depth>
std::pair<FvSolver, FvState> DamBreakChannel(int cells, double dx, double x0, Depth depth_at,
                                             FvSettings s = {}) {
  Channel ch = RectangularChannel(cells, dx, 50, 0.0, 0.0, 0.0, 20);
  for (ChannelNode& node : ch.nodes) node.x_ft += x0;
  FvGrid g = GridOfChannel(ch);
  g.outlet_open = false;
  FvSolver solver(std::move(g), s);
  std::vector<double> y, Q;
  for (double x : solver.grid().x_ft) {
    y.push_back(depth_at(x));
    Q.push_back(0.0);
  }
  FvState u = solver.StateOfDepths(y, Q);
  return {std::move(solver), std::move(u)};
}

TEST(FiniteVolume, RitterDryBedDamBreak) {
  const double h0 = 10, dx = 2;
  FvSettings s;
  s.dry_depth_ft = 1e-4;
  auto [solver, u] = DamBreakChannel(
      1500, dx, -1200, [&](double x) { return x < 0 ? h0 : 0.0; }, s);
  const double c0 = std::sqrt(kGravityFeet * h0);
  double t = 0;
  for (const double T : {20.0, 40.0}) {
    RunUntil(solver, u, T - t);
    t = T;
    SCOPED_TRACE(::testing::Message() << "t " << T << " s");
    // The depth across the fan, from its head to near the tip, within 2 % of
    // the depth behind the dam.
    double worst = 0;
    for (std::size_t i = 0; i < solver.grid().size(); ++i) {
      const double x = solver.grid().x_ft[i];
      if (x < -1.1 * c0 * T || x > 1.9 * c0 * T) continue;
      worst = std::max(worst, std::fabs(solver.Cell(u, i).depth_ft - RitterDepth(h0, x, T)));
    }
    EXPECT_LT(worst, 0.02 * h0);
    // At the dam the depth is 4/9 of h0.
    const std::size_t dam = 600;
    EXPECT_NEAR(solver.Cell(u, dam).depth_ft, 4.0 / 9.0 * h0, 0.01 * h0);
    // The front: no water ahead of 2 c0 t, and the point where the fan is 1 %
    // of h0 deep (x / t = 2 c0 - 3 sqrt(g y) at depth y) within 2 % of the
    // front's run. (The thinner tip lags: its depth falls as the square of
    // the distance to the front, and a cell holds its mean.)
    double front = 0, wet_end = 0;
    for (std::size_t i = 0; i < solver.grid().size(); ++i) {
      const double y = solver.Cell(u, i).depth_ft;
      if (y > 0.01 * h0) front = solver.grid().x_ft[i];
      if (y > 0) wet_end = solver.grid().x_ft[i];
    }
    EXPECT_LE(wet_end, 2 * c0 * T + 2 * dx);
    EXPECT_NEAR(front, (2 * c0 - 3 * std::sqrt(kGravityFeet * 0.01 * h0)) * T, 0.02 * 2 * c0 * T);
  }
}

class StokerDamBreak : public ::testing::TestWithParam<double> {};

TEST_P(StokerDamBreak, PlateauAndBoreWhereTheWetBedSolutionPutsThem) {
  const double ratio = GetParam();
  const double h0 = 10, h1 = ratio * h0, dx = 2, T = 40;
  auto [solver, u] = DamBreakChannel(1500, dx, -1200, [&](double x) { return x < 0 ? h0 : h1; });
  RunUntil(solver, u, T);
  const testing::StokerSolution exact = Stoker(h0, h1);
  const double c2 = std::sqrt(kGravityFeet * exact.plateau_ft);
  const double u2 = 2 * (std::sqrt(kGravityFeet * h0) - c2);
  const double foot = (u2 - c2) * T;
  const double bore = exact.bore_speed_fps * T;
  auto depth_near = [&](double x) {
    const auto i = static_cast<std::size_t>(std::lround((x + 1200) / dx - 0.5));
    return solver.Cell(u, i).depth_ft;
  };
  EXPECT_NEAR(depth_near(0.5 * (foot + bore)), exact.plateau_ft, 0.01 * exact.plateau_ft);
  const double middle = 0.5 * (exact.plateau_ft + h1);
  double bore_x = 0;
  for (std::size_t i = solver.grid().size(); i-- > 0;) {
    if (solver.Cell(u, i).depth_ft > middle) {
      bore_x = solver.grid().x_ft[i];
      break;
    }
  }
  EXPECT_NEAR(bore_x, bore, 0.02 * bore);
}

// Depth ratios downstream over upstream, from a gentle to a nearly dry bed.
INSTANTIATE_TEST_SUITE_P(DepthRatios, StokerDamBreak, ::testing::Values(0.5, 0.2, 0.1, 0.05, 0.01),
                         [](const ::testing::TestParamInfo<double>& param_info) {
                           const auto percent =
                               static_cast<int>(std::lround(param_info.param * 100));
                           return "ratio_" + std::to_string(percent) + "_percent";
                         });

// Still water over a bed with a bump, between banks that narrow and widen
// and hold dead storage, stays still.
TEST(FiniteVolume, LakeAtRestOverAnUnevenBed) {
  Channel ch;
  const int cells = 60;
  for (int i = 0; i < cells; ++i) {
    ChannelNode node;
    node.levels = 4;
    node.x_ft = 100.0 * i + 30.0 * std::sin(i);
    const double bump = 6 * std::exp(-0.02 * (i - 30) * (i - 30));
    node.invert_ft = 100 + bump + 0.5 * std::cos(1.7 * i);
    const double w = 1 + 0.5 * std::sin(0.4 * i);
    node.y = {0, 3 + 0.2 * (i % 5), 8, 20};
    node.B = {20 * w, 60 * w, 150 * w, 300};
    node.Bd = {0, 0, 40 * w, 80};
    node.n = {0.03, 0.035, 0.05, 0.06};
    ch.nodes.push_back(node);
  }
  FvGrid g = GridOfChannel(ch);
  g.outlet_open = false;
  FvSolver solver(std::move(g), {});
  const double level = 110;
  std::vector<double> y, Q(cells, 0.0);
  for (double z : solver.grid().z_ft) y.push_back(std::max(0.0, level - z));
  FvState u = solver.StateOfDepths(y, Q);
  const double dt = solver.StableStep(u);
  for (int step = 0; step < 10000; ++step) solver.Advance(u, step * dt, dt, nullptr);
  for (std::size_t i = 0; i < solver.grid().size(); ++i) {
    EXPECT_LT(std::fabs(solver.Cell(u, i).velocity_fps), 1e-10) << "cell " << i;
    EXPECT_NEAR(solver.Cell(u, i).surface_ft, level, 1e-9) << "cell " << i;
  }
}

TEST(FiniteVolume, UniformFlowStaysAtNormalDepth) {
  for (const testing::UniformFlowCase& c : testing::UniformFlowCases()) {
    SCOPED_TRACE(::testing::Message() << "b " << c.width_ft << " n " << c.n << " Q " << c.Q_cfs);
    const double yn = testing::WideChannelNormalDepth(c);
    const Channel ch = RectangularChannel(41, 500, c.width_ft, c.n, 500, c.S, 4 * yn);
    FvGrid g = GridOfChannel(ch);
    g.outlet_slope = c.S;
    FvSolver solver(std::move(g), {});
    FvState u = solver.StateOfDepths(std::vector<double>(41, yn), std::vector<double>(41, c.Q_cfs));
    const SteadyInflow inflow(c.Q_cfs);
    RunUntil(solver, u, 3600, &inflow);
    for (std::size_t i = 0; i < solver.grid().size(); ++i) {
      EXPECT_NEAR(solver.Cell(u, i).depth_ft, yn, 2e-3 * yn) << "cell " << i;
      EXPECT_NEAR(u.Q[i], c.Q_cfs, 2e-3 * c.Q_cfs) << "cell " << i;
    }
  }
}

// A steep reach running into a mild one: the supercritical flow leaving the
// steep reach rises along the mild reach's M3 curve until it jumps to the
// mild reach's normal depth, where the momentum function Q^2/A + g A ybar of
// the curve equals that of the normal depth (Chow 1959, ch. 15). The expected
// place comes from integrating the curve here, apart from the scheme.
TEST(FiniteVolume, HydraulicJumpSitsWhereTheMomentumFunctionsMeet) {
  const double b = 50, n = 0.02, Q = 2000, S_steep = 0.02, S_mild = 0.002, dx = 5;
  const int steep_nodes = 61, mild_nodes = 201;
  const double q = Q / b;
  // Wide rectangular channel, R = y: normal depth, friction slope, momentum
  // function per unit width.
  auto normal = [&](double S) {
    return std::pow(q * n / (kManningCoefficient * std::sqrt(S)), 0.6);
  };
  auto friction = [&](double y) {
    const double v = q / y;
    return n * n * v * v / (kManningCoefficient * kManningCoefficient * std::pow(y, 4.0 / 3.0));
  };
  auto momentum = [&](double y) { return q * q / y + 0.5 * kGravityFeet * y * y; };
  const double y_steep = normal(S_steep), y_mild = normal(S_mild);
  const double y_critical = std::cbrt(q * q / kGravityFeet);
  ASSERT_LT(y_steep, y_critical);
  ASSERT_GT(y_mild, y_critical);
  // The depth the jump leaves from, the sequent of the mild normal depth
  // (Belanger), above the steep normal depth: the jump stands on the mild reach.
  const double Fr2 = q * q / (kGravityFeet * y_mild * y_mild * y_mild);
  const double y_before = 0.5 * y_mild * (std::sqrt(1 + 8 * Fr2) - 1);
  ASSERT_NEAR(momentum(y_before), momentum(y_mild), 1e-9 * momentum(y_mild));
  ASSERT_GT(y_before, y_steep);

  // The M3 curve from the break at the steep normal depth, dy/dx = (S0 - Sf)
  // / (1 - Fr^2) by RK4 in steps of 0.01 ft, to where its momentum function
  // falls to the mild normal depth's.
  auto slope = [&](double y) {
    return (S_mild - friction(y)) / (1 - q * q / (kGravityFeet * y * y * y));
  };
  const double h = 0.01;
  double x_expected = 0, y = y_steep;
  while (momentum(y) > momentum(y_mild)) {
    const double k1 = slope(y), k2 = slope(y + 0.5 * h * k1), k3 = slope(y + 0.5 * h * k2),
                 k4 = slope(y + h * k3);
    const double y_next = y + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    if (momentum(y_next) <= momentum(y_mild)) {
      const double w = (momentum(y) - momentum(y_mild)) / (momentum(y) - momentum(y_next));
      x_expected += w * h;
      break;
    }
    y = y_next;
    x_expected += h;
  }
  ASSERT_GT(x_expected, 10 * dx);

  // The channel: the steep reach, the break at x = 0, the mild reach; water
  // at both normal depths, the jump starting at the break.
  Channel ch = RectangularChannel(steep_nodes + mild_nodes - 1, dx, b, n, 100, S_steep, 30);
  const double x_break = (steep_nodes - 1) * dx;
  for (ChannelNode& node : ch.nodes) {
    node.x_ft -= x_break;
    if (node.x_ft > 0) node.invert_ft = 100 - S_steep * x_break - S_mild * node.x_ft;
  }
  FvGrid g = GridOfChannel(ch);
  g.outlet_slope = S_mild;
  FvSolver solver(std::move(g), {});
  std::vector<double> depth;
  for (double x : solver.grid().x_ft) depth.push_back(x <= 0 ? y_steep : y_mild);
  FvState u = solver.StateOfDepths(depth, std::vector<double>(depth.size(), Q));
  const SteadyInflow inflow(Q);

  // The jump's place: the last cell still below the depths' mean.
  const double middle = 0.5 * (y_before + y_mild);
  auto jump_at = [&] {
    double at = 0;
    for (std::size_t i = 0; i < solver.grid().size(); ++i) {
      if (solver.grid().x_ft[i] > 0 && solver.Cell(u, i).depth_ft < middle) {
        at = solver.grid().x_ft[i] + 0.5 * dx;
      }
    }
    return at;
  };
  // Run until the jump has stood still for a long while.
  double t = 0, last = -1;
  for (int round = 0; round < 40; ++round) {
    RunUntil(solver, u, 100, &inflow);
    t += 100;
    const double at = jump_at();
    if (std::fabs(at - last) < 0.01 * dx && round > 2) break;
    last = at;
  }
  SCOPED_TRACE(::testing::Message() << "after " << t << " s");
  const double jump = jump_at();
  EXPECT_NEAR(jump, x_expected, 2 * dx);
  // Steady: the flow is the inflow everywhere; the steep reach above the
  // break and the mild reach below the jump at their normal depths.
  for (std::size_t i = 0; i < solver.grid().size(); ++i) {
    const double x = solver.grid().x_ft[i];
    // (The two cells inside the captured jump hold an intermediate state.)
    if (std::fabs(x - jump) > 2 * dx) {
      EXPECT_NEAR(u.Q[i], Q, 1e-3 * Q) << "cell " << i;
    }
    if (x < -5 * dx) {
      EXPECT_NEAR(solver.Cell(u, i).depth_ft, y_steep, 5e-3 * y_steep) << "cell " << i;
    }
    if (x > x_expected + 10 * dx) {
      EXPECT_NEAR(solver.Cell(u, i).depth_ft, y_mild, 5e-3 * y_mild) << "cell " << i;
    }
  }
}

}  // namespace
}  // namespace flumex::dynamic
