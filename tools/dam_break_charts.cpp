// Draws the finite-volume scheme's dam breaks beside their exact answers,
// Ritter's over a dry bed and Stoker's over still water, as the charts of
// docs/dynamic.md:
//   flumex_dam_break_charts <folder>
// writes dynamic-ritter.png and dynamic-stoker.png there.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/units.h"
#include "dynamic/dam_break_exact.h"
#include "dynamic/finite_volume.h"
#include "dynamic/fv_grid.h"
#include "plots/chart_files.h"

namespace flumex {
namespace {

using dynamic::FvSolver;
using dynamic::FvState;

constexpr double kH0 = 10;         // ft behind the dam
constexpr double kDx = 2;          // ft, cells
constexpr int kCells = 1500;       // from 1,200 ft above the dam
constexpr double kX0 = -1200;      // ft
constexpr std::size_t kEvery = 3;  // cells per point drawn

// The depths of every kEvery-th cell at each of the times, from a dam break
// with h1 below the dam (0: dry), on a horizontal frictionless rectangle.
std::vector<std::vector<double>> Computed(double h1, const std::vector<double>& times,
                                          std::vector<double>& x) {
  dynamic::Channel ch = dynamic::RectangularChannel(kCells, kDx, 50, 0.0, 0.0, 0.0, 20);
  for (dynamic::ChannelNode& node : ch.nodes) node.x_ft += kX0;
  dynamic::FvGrid g = dynamic::GridOfChannel(ch);
  g.outlet_open = false;
  dynamic::FvSettings s;
  if (h1 == 0) s.dry_depth_ft = 1e-4;
  FvSolver solver(std::move(g), s);
  std::vector<double> y;
  for (double xi : solver.grid().x_ft) y.push_back(xi < 0 ? kH0 : h1);
  FvState u = solver.StateOfDepths(y, std::vector<double>(y.size(), 0.0));
  x.clear();
  for (std::size_t i = 0; i < solver.grid().size(); i += kEvery) x.push_back(solver.grid().x_ft[i]);
  std::vector<std::vector<double>> out;
  double t = 0;
  for (const double T : times) {
    while (t < T - 1e-12) {
      const double dt = std::min(solver.StableStep(u), T - t);
      solver.Advance(u, t, dt, nullptr);
      t += dt;
    }
    std::vector<double> d;
    for (std::size_t i = 0; i < solver.grid().size(); i += kEvery) {
      d.push_back(solver.Cell(u, i).depth_ft);
    }
    out.push_back(std::move(d));
  }
  return out;
}

// Stoker's depth at x and t: h0, the fan, the plateau, h1 ahead of the bore.
double StokerDepth(double h1, double x, double t) {
  const dynamic::testing::StokerSolution e = dynamic::testing::Stoker(kH0, h1);
  const double c0 = std::sqrt(kGravityFeet * kH0), c2 = std::sqrt(kGravityFeet * e.plateau_ft);
  const double u2 = 2 * (c0 - c2);
  if (x >= e.bore_speed_fps * t) return h1;
  if (x >= (u2 - c2) * t) return e.plateau_ft;
  return dynamic::testing::RitterDepth(kH0, x, t);
}

// Exact and computed depths at each time, as series of one chart.
bool Draw(ChartLibrary& charts, const std::string& title, const std::string& sub_title, double h1,
          const std::vector<double>& times) {
  std::vector<double> xs;
  const auto computed = Computed(h1, times, xs);
  const auto n = static_cast<std::int32_t>(xs.size());
  std::vector<float> x, y;
  std::vector<std::string> labels;
  for (std::size_t k = 0; k < times.size(); ++k) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      x.push_back(static_cast<float>(xs[i]));
      const double exact = h1 == 0 ? dynamic::testing::RitterDepth(kH0, xs[i], times[k])
                                   : StokerDepth(h1, xs[i], times[k]);
      y.push_back(static_cast<float>(exact));
    }
    labels.push_back("Exact " + std::to_string(static_cast<int>(times[k])) + " s");
    for (std::size_t i = 0; i < xs.size(); ++i) {
      x.push_back(static_cast<float>(xs[i]));
      y.push_back(static_cast<float>(computed[k][i]));
    }
    labels.push_back("Finite volumes " + std::to_string(static_cast<int>(times[k])) + " s");
  }
  charts.ChartReset();
  ChartPalette palette = charts.ChartPaletteGet();
  const std::int32_t colours[] = {14, 11, 12, 10};  // yellow, light cyan, light red, light green
  for (std::size_t k = 0; k < labels.size() && k < 4; ++k) palette[k + 1].color = colours[k];
  palette[15].color = 15;
  charts.ChartPaletteSet(palette);
  ChartEnv env;
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  env.main_title.title = title;
  env.main_title.justify = 2;
  env.sub_title.title = sub_title;
  env.sub_title.justify = 2;
  ColourChartText(env, 15);
  env.x_axis.axis_title.title = "DISTANCE FROM THE DAM - feet";
  env.y_axis.axis_title.title = "DEPTH \xB3 feet";
  env.legend.place = kLegendBelow;
  env.legend.autosize = true;
  return charts.ChartXYSeries(env, x.data(), y.data(), static_cast<std::int32_t>(labels.size()), n,
                              n, labels) == kChartDrawn;
}

}  // namespace
}  // namespace flumex

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: flumex_dam_break_charts <folder>\n");
    return 2;
  }
  using flumex::ChartLibrary;
  const flumex::ChartFile charts[] = {
      {"dynamic-ritter.png",
       [](ChartLibrary& c) {
         return flumex::Draw(c, "RITTER'S DAM BREAK OVER A DRY BED", "h0 10 ft, 2 ft cells", 0.0,
                             {20.0, 40.0});
       }},
      {"dynamic-stoker.png",
       [](ChartLibrary& c) {
         return flumex::Draw(c, "STOKER'S DAM BREAK, DEPTH RATIO 0.1",
                             "h0 10 ft over 1 ft, 2 ft cells", 1.0, {20.0, 40.0});
       }},
  };
  std::vector<std::string> written;
  std::string error;
  if (!flumex::WriteChartFiles(argv[1], charts, written, error)) {
    std::fprintf(stderr, "flumex_dam_break_charts: %s\n", error.c_str());
    return 1;
  }
  for (const std::string& path : written) std::printf("%s\n", path.c_str());
  return 0;
}
