// Speed of the C++ calls the Python module makes, for the module's own
// benchmark (python/benchmarks/module_speed.py) to set its times beside: one
// study of the earth dam example, and an ensemble of it.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

#include "python/study_calls.h"

namespace flumex::python {
namespace {

std::string EarthDamCards() {
  std::ifstream in(std::string(FLUMEX_SOURCE_DIR) + "/examples/earthdam.dat", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_StudyOfEarthDam(benchmark::State& state) {
  const std::string cards = EarthDamCards();
  StudyRequest request;
  request.dynamic = state.range(0) != 0;
  for (auto _ : state) {
    StudyValues study = StudyDataSet(cards, "examples/earthdam.dat", request);
    benchmark::DoNotOptimize(study.study.classic.QDM);
  }
}
BENCHMARK(BM_StudyOfEarthDam)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_EnsembleOfEarthDam(benchmark::State& state) {
  const std::string cards = EarthDamCards();
  EnsembleCall call;
  call.members = static_cast<std::uint64_t>(state.range(0));
  for (auto _ : state) {
    EnsembleValues e = EnsembleOf(cards, "examples/earthdam.dat", call);
    benchmark::DoNotOptimize(e.study.ensemble->members_computed);
  }
}
BENCHMARK(BM_EnsembleOfEarthDam)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace flumex::python
