// Speed of the dynamic-wave routing of whole valleys, until the flood has
// passed the last section: the 40-mile earth dam example and the 50-section
// valley. The node and step counts are reported beside the times.
#include <benchmark/benchmark.h>

#include <string>

#include "dynamic/dam_break_routing.h"
#include "dynamic/dynamic_test_support.h"

namespace flumex::dynamic {
namespace {

void RouteValley(benchmark::State& state, const std::string& relative) {
  const DamDataSet ds = testing::ReadCheckedDataSet(testing::SourcePath(relative));
  DynamicResult r;
  for (auto _ : state) {
    r = ComputeDynamicFlood(ds, {});
    benchmark::DoNotOptimize(r);
  }
  if (!r.ok) state.SkipWithError(r.failure.c_str());
  state.counters["nodes"] = r.node_count;
  state.counters["steps"] = r.step_count;
  state.counters["routed_h"] = r.routed_h;
}

void BM_EarthDamExample(benchmark::State& state) {
  RouteValley(state, "examples/earthdam.dat");
}
BENCHMARK(BM_EarthDamExample)->Unit(benchmark::kMillisecond);

void BM_Valley50x8(benchmark::State& state) {
  RouteValley(state, "run/testdata/valley_50x8.dat");
}
BENCHMARK(BM_Valley50x8)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flumex::dynamic
