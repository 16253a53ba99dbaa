// Speed of the flood maps on a terrain of ten million cells: the grids of one
// answer on one core, streamed by blocks; the probability and percentile
// maps of ten thousand members on all cores.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cmath>
#include <random>

#include "maps/maps_test_support.h"
#include "maps/probability_maps.h"

namespace flumex::maps {
namespace {

constexpr int kCols = 5000;
constexpr int kRows = 2000;  // 10^7 cells of 2 ft
constexpr double kCell = 2;

// Twenty sections along a V-shaped valley 10,000 ft long and 4,000 ft wide.
const SyntheticValley& Valley() {
  static const SyntheticValley valley = [] {
    std::vector<double> xs;
    for (int i = 0; i < 20; ++i) xs.push_back(50 + 9900.0 * i / 19);
    return MakeValley(kCols, kRows, kCell, xs, 1990, [](double x, double y) {
      return 90 - 0.002 * x + 0.01 * std::abs(y) + 0.3 * std::sin(0.05 * x) * std::cos(0.07 * y);
    });
  }();
  return valley;
}

class CountingSink : public MapSink {
 public:
  bool WriteBlock(const MapBlock& block, std::string&) override {
    for (float d : block.depth) wet += std::isnan(d) ? 0 : 1;
    return true;
  }
  std::int64_t wet = 0;
};

void BM_FloodGrids(benchmark::State& state) {
  const SyntheticValley& v = Valley();
  const auto& cuts = v.geometry.cut_lines;
  const ValleyWater w =
      WaterOf(cuts.size(), [&](std::size_t i) { return 100 - 0.003 * cuts[i].line[0].x; });
  std::int64_t wet = 0;
  for (auto _ : state) {
    GridGroundSource ground(v.ground);
    CountingSink sink;
    std::string error;
    if (!MapFlood(v.geometry, w, {}, ground, sink, error)) state.SkipWithError(error.c_str());
    wet = sink.wet;
  }
  state.counters["cells"] = static_cast<double>(kCols) * kRows;
  state.counters["wet_cells"] = static_cast<double>(wet);
}
BENCHMARK(BM_FloodGrids)->Unit(benchmark::kSecond)->Iterations(2)->UseRealTime();

void BM_ProbabilityMaps(benchmark::State& state) {
  const SyntheticValley& v = Valley();
  const auto& cuts = v.geometry.cut_lines;
  std::mt19937_64 random(7);
  std::normal_distribution<double> rise(0, 2);
  std::normal_distribution<double> noise(0, 0.3);
  std::vector<std::vector<double>> members(static_cast<std::size_t>(state.range(0)));
  for (auto& m : members) {
    const double r = rise(random);
    for (const auto& cut : cuts) m.push_back(100 - 0.003 * cut.line[0].x + r + noise(random));
  }
  for (auto _ : state) {
    GridGroundSource ground(v.ground);
    std::string error;
    auto grids = MapProbability(v.geometry, members, {}, ground, error);
    if (!grids) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(grids);
  }
  state.counters["members"] = static_cast<double>(members.size());
}
BENCHMARK(BM_ProbabilityMaps)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace flumex::maps
