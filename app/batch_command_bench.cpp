// Speed of a whole batch: generated data sets of 10 to 50 cross sections
// run on all cores or on one job, each dam's report (and its results as JSON) written under
// one folder with its summary row, then the summary.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/batch_command.h"
#include "app/generated_valleys.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

void BM_Batch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const fs::path root =
      fs::temp_directory_path() / ("flumex-batch-bench-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "dams");
  BatchCommandOptions options;
  for (int k = 0; k < count; ++k) {
    const fs::path p = root / "dams" / ("dam" + std::to_string(k) + ".dat");
    std::ofstream(p) << testing::GeneratedDataSet(static_cast<std::uint32_t>(k + 1),
                                                  10 + (k * 7919) % 41);
    options.datasets.push_back(p.string());
  }
  options.json = state.range(1) != 0;
  options.jobs = static_cast<int>(state.range(2));
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root / "out");
    options.out_dir = (root / "out").string();
    state.ResumeTiming();
    std::ostringstream out, err;
    if (BatchCommand(options, out, err) != 0) state.SkipWithError(err.str().c_str());
  }
  state.counters["data_sets_per_s"] =
      benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  fs::remove_all(root);
}
// 10,000 data sets on all cores, with and without JSON; 2000 with JSON on
// one job (the durability's cost shows most there: at most 1.5 s on ext4).
BENCHMARK(BM_Batch)
    ->ArgNames({"data_sets", "json", "jobs"})
    ->Args({10000, 0, 0})
    ->Args({10000, 1, 0})
    ->Args({2000, 1, 1})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
}  // namespace flumex
