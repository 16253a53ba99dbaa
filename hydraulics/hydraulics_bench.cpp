// Speed of the normal depth solver and the breach outflow on an eight-level
// valley. Run from a Release build: hydraulics_bench.
#include <benchmark/benchmark.h>

#include "hydraulics/breach_outflow.h"
#include "hydraulics/normal_depth.h"
#include "hydraulics/test_valley.h"

namespace flumex {
namespace {

// Six flows from a trickle to far above the top level, cycled: the fast
// solve and beside it the plain one it is held to.
template <DepthResult (*Solve)(Hydraulics&, std::int32_t, std::int32_t, std::int32_t, float, float)>
void BM_Depth(benchmark::State& state) {
  testing::TestValley v;
  v.OrdinaryValley();
  BuildSectionTables(v.h);
  const float flows[] = {75.0f, 600.0f, 4500.0f, 33000.0f, 250000.0f, 900000.0f};
  std::size_t k = 0;
  for (auto _ : state) {
    const DepthResult d = Solve(v.h, 1, 3, 8, flows[k], 0.002f);
    benchmark::DoNotOptimize(d);
    k = (k + 1) % 6;
  }
}
void BM_NormalDepth(benchmark::State& state) {
  BM_Depth<NormalDepth>(state);
}
void BM_NormalDepthPlain(benchmark::State& state) {
  BM_Depth<NormalDepthPlain>(state);
}
BENCHMARK(BM_NormalDepth);
BENCHMARK(BM_NormalDepthPlain);

// Free weir flow (steep valley) and a breach drowned by its tailwater.
void BM_BreachOutflow(benchmark::State& state) {
  testing::TestValley v;
  if (state.range(0) == 0) {
    v.OrdinaryValley();
  } else {
    v.FlatNarrowValley();
  }
  BuildSectionTables(v.h);
  const float S0 = (v.t.HBOT(1) - v.t.HBOT(2)) / (v.ds.D(2) * 5280.0f);
  for (auto _ : state) {
    float YS = 0.0f, QS = 0.0f, S = S0;
    BreachOutflow(v.h, 8, 200.0f, YS, QS, S, 100.0f, 1000.0f, 30.0f, 0.0f, 1000.0f, v.t.BT(8, 1));
    benchmark::DoNotOptimize(QS);
  }
}
BENCHMARK(BM_BreachOutflow)->Arg(0)->Arg(1)->ArgName("drowned");

}  // namespace
}  // namespace flumex
