// Speed of one whole flood run on a 50-section, 8-level valley: section
// tables, routing loop, critical slopes and the report written into memory;
// and of the computation alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>

#include "core/program.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex {
namespace {

// The valley as the data set input leaves it: read, checked and defaulted.
DamDataSet ReadValley() {
  std::istringstream in;
  std::ostringstream screen;
  Console console(in, screen, false);
  console.set_quiet(true);
  Session session(console);
  std::filesystem::path report = std::filesystem::temp_directory_path() / "flumex-bench.out";
  auto run = std::make_unique<FloodRunState>();
  session.files.ch5.Open(std::string(FLUMEX_SOURCE_DIR) + "/run/testdata/valley_50x8.dat");
  session.files.ch6.Open(report.string());
  FileDataSetSource source;
  source.Obtain(session, run->ds, run->input);
  session.files.CloseAll();
  std::filesystem::remove(report);
  return run->ds;
}

void RunValley(benchmark::State& state, const DamDataSet& valley) {
  std::istringstream in;
  std::ostringstream screen;
  Console console(in, screen, false);
  console.set_quiet(true);
  Session session(console);
  session.report.destination = OutputDestination::kConsole;
  for (auto _ : state) {
    screen.str("");
    FloodResult result = ComputeFlood(valley);
    WriteFloodReport(result, session.report);
    benchmark::DoNotOptimize(result.catalog.CQDAM);
  }
  state.counters["report_bytes"] = static_cast<double>(screen.str().size());
}
void BM_FloodRun50x8(benchmark::State& state) {
  RunValley(state, ReadValley());
}
BENCHMARK(BM_FloodRun50x8)->Unit(benchmark::kMicrosecond);

// The computation alone: the results as a value, no report text.
void BM_ComputeFlood50x8(benchmark::State& state) {
  const DamDataSet valley = ReadValley();
  for (auto _ : state) {
    FloodResult result = ComputeFlood(valley);
    benchmark::DoNotOptimize(result.catalog.CQDAM);
  }
}
BENCHMARK(BM_ComputeFlood50x8)->Unit(benchmark::kMicrosecond);

// The same valley without non-breach flow: three depth solves fewer per
// section.
void BM_FloodRun50x8NoBaseFlow(benchmark::State& state) {
  DamDataSet valley = ReadValley();
  valley.QO = 0;
  RunValley(state, valley);
}
BENCHMARK(BM_FloodRun50x8NoBaseFlow)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace flumex
