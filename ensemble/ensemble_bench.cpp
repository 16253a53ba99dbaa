// Speed of the ensembles on the 50-section, 8-level benchmark valley:
// members per second on one thread (per core), and the scaling from one
// thread to every core. Wall-clock time, the percentiles included.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <tbb/global_control.h>
#include <tbb/info.h>

#include <chrono>
#include <string>

#include "ensemble/ensemble_run.h"
#include "study/run_study.h"

namespace flumex {
namespace {

// A data set of the source tree as an ensemble takes it.
DamDataSet Defaulted(const std::string& relative) {
  const LoadedDataSet loaded = LoadDataSet(std::string(FLUMEX_SOURCE_DIR) + "/" + relative);
  return loaded.loaded() ? EnsembleRequestFor(loaded, EnsembleStudyRequest{}).defaulted
                         : DamDataSet{};
}

DamDataSet Valley() {
  return Defaulted("run/testdata/valley_50x8.dat");
}

void RunMembers(benchmark::State& state, std::uint64_t members, std::size_t threads) {
  EnsembleRequest request;
  request.defaulted = Valley();
  request.members = members;
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  for (auto _ : state) {
    EnsembleResult r = RunEnsemble(request);
    benchmark::DoNotOptimize(r.qdm_cfs.data());
  }
  const auto done = static_cast<double>(state.iterations() * members);
  state.SetItemsProcessed(static_cast<std::int64_t>(done));
  state.counters["members_per_s_per_thread"] =
      benchmark::Counter(done / static_cast<double>(threads), benchmark::Counter::kIsRate);
}

// One thread: the members per second of one core (target at least 10^4).
void BM_EnsembleOneCore50x8(benchmark::State& state) {
  RunMembers(state, 2000, 1);
}
BENCHMARK(BM_EnsembleOneCore50x8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The processor time of the whole process (every thread), seconds.
double ProcessSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// 1, 2, 4, ... threads and every core. `efficiency` is the members per
// second per thread over those of one thread measured just before in the
// same benchmark (target at least 0.8 at every core); it needs the cores to
// be free. `cpu_efficiency` is the processor time a member takes on one
// thread over what it takes on K: below 1 where the threads slow each other
// (shared caches, memory, locks) whatever else the machine runs.
void BM_EnsembleScaling50x8(benchmark::State& state) {
  const auto threads = static_cast<std::size_t>(state.range(0));
  constexpr std::uint64_t kPerThread = 2000;
  EnsembleRequest request;
  request.defaulted = Valley();
  double one_thread_rate = 0, one_thread_cpu = 0;
  {
    request.members = kPerThread;
    tbb::global_control one(tbb::global_control::max_allowed_parallelism, 1);
    const double cpu = ProcessSeconds();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(RunEnsemble(request).qdm_cfs.data());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    one_thread_rate = static_cast<double>(kPerThread) / elapsed.count();
    one_thread_cpu = (ProcessSeconds() - cpu) / static_cast<double>(kPerThread);
  }
  request.members = kPerThread * threads;
  tbb::global_control limit(tbb::global_control::max_allowed_parallelism, threads);
  double seconds = 0;
  const double cpu_start = ProcessSeconds();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    EnsembleResult r = RunEnsemble(request);
    benchmark::DoNotOptimize(r.qdm_cfs.data());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    seconds += elapsed.count();
  }
  const auto done = static_cast<double>(state.iterations()) * static_cast<double>(request.members);
  state.SetItemsProcessed(static_cast<std::int64_t>(done));
  const double per_thread = done / seconds / static_cast<double>(threads);
  state.counters["members_per_s_per_thread"] = per_thread;
  state.counters["efficiency"] = per_thread / one_thread_rate;
  state.counters["cpu_efficiency"] = one_thread_cpu / ((ProcessSeconds() - cpu_start) / done);
}
void ThreadCounts(benchmark::internal::Benchmark* b) {
  const int cores = tbb::info::default_concurrency();
  for (int k = 1; k < cores; k *= 2) b->Arg(k);
  b->Arg(cores);
}
BENCHMARK(BM_EnsembleScaling50x8)
    ->Apply(ThreadCounts)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2);

// 1000 members of the earth dam, each routed with the dynamic-wave
// equations, on every core (target at most 20 s). `cpu_s_per_member` is the
// processor time of one member.
void BM_DynamicEnsembleEarthDam(benchmark::State& state) {
  EnsembleRequest request;
  request.defaulted = Defaulted("examples/earthdam.dat");
  request.members = 1000;
  request.dynamic = dynamic::DynamicOptions{};
  const double cpu_start = ProcessSeconds();
  for (auto _ : state) {
    EnsembleResult r = RunEnsemble(request);
    benchmark::DoNotOptimize(r.qdm_cfs.data());
  }
  const auto done = static_cast<double>(state.iterations()) * static_cast<double>(request.members);
  state.counters["cpu_s_per_member"] = (ProcessSeconds() - cpu_start) / done;
  state.counters["threads"] = tbb::info::default_concurrency();
}
BENCHMARK(BM_DynamicEnsembleEarthDam)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace flumex
