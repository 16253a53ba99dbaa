// Speed of the dynamic-wave routing of whole valleys, until the flood has
// passed the last section: the 40-mile earth dam example (a gradual failure,
// and the same dam failing at once), the 50-section valley, each by the
// finite volumes and by the implicit scheme. The node and step counts and,
// for the finite volumes, the time of one cell update (a cell's two
// Runge-Kutta stages counted as two, the steps that settle a wet valley's
// starting flow counted too) are reported beside the times.
#include <benchmark/benchmark.h>

#include <string>

#include "dynamic/dam_break_routing.h"
#include "dynamic/dynamic_test_support.h"

namespace flumex::dynamic {
namespace {

void RouteValley(benchmark::State& state, const std::string& relative, DynamicScheme scheme,
                 FailureKind failure) {
  const DamDataSet ds = testing::ReadCheckedDataSet(testing::SourcePath(relative));
  DynamicOptions o;
  o.method = scheme;
  o.failure = failure;
  DynamicResult r;
  for (auto _ : state) {
    r = ComputeDynamicFlood(ds, o);
    benchmark::DoNotOptimize(r);
  }
  if (!r.ok) state.SkipWithError(r.failure.c_str());
  state.counters["nodes"] = r.node_count;
  state.counters["steps"] = r.step_count;
  state.counters["routed_h"] = r.routed_h;
  if (scheme == DynamicScheme::kFiniteVolume) {
    const double updates = 2.0 * (r.node_count * r.step_count + r.start_cell_steps);
    state.counters["ns_per_cell_update"] =
        benchmark::Counter(updates * 1e-9, benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
  }
}

void BM_EarthDamExample(benchmark::State& state) {
  RouteValley(state, "examples/earthdam.dat", DynamicScheme::kFiniteVolume, FailureKind::kGradual);
}
BENCHMARK(BM_EarthDamExample)->Unit(benchmark::kMillisecond);

void BM_EarthDamFailingAtOnce(benchmark::State& state) {
  RouteValley(state, "examples/earthdam.dat", DynamicScheme::kFiniteVolume,
              FailureKind::kInstantaneous);
}
BENCHMARK(BM_EarthDamFailingAtOnce)->Unit(benchmark::kMillisecond);

void BM_Valley50x8(benchmark::State& state) {
  RouteValley(state, "run/testdata/valley_50x8.dat", DynamicScheme::kFiniteVolume,
              FailureKind::kGradual);
}
BENCHMARK(BM_Valley50x8)->Unit(benchmark::kMillisecond);

void BM_EarthDamExampleImplicit(benchmark::State& state) {
  RouteValley(state, "examples/earthdam.dat", DynamicScheme::kImplicit, FailureKind::kGradual);
}
BENCHMARK(BM_EarthDamExampleImplicit)->Unit(benchmark::kMillisecond);

void BM_Valley50x8Implicit(benchmark::State& state) {
  RouteValley(state, "run/testdata/valley_50x8.dat", DynamicScheme::kImplicit,
              FailureKind::kGradual);
}
BENCHMARK(BM_Valley50x8Implicit)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flumex::dynamic
