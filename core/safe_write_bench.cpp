// The cost of putting a report in place safely (temporary file, flush to
// disk, rename, folder flush) beside a plain overwrite of the same bytes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/safe_write.h"

namespace {

const std::string kReport(100 * 1024, 'x');  // about the size of a 50-section report

std::string BenchPath() {
  return (std::filesystem::temp_directory_path() / "flumex-safe-write-bench.out").string();
}

void BM_WriteWholeFile(benchmark::State& state) {
  const std::string path = BenchPath();
  std::string error;
  for (auto _ : state) {
    if (!flumex::WriteWholeFile(path, kReport, &error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteWholeFile)->Unit(benchmark::kMicrosecond);

// The old way, for comparison: truncate and write in place, nothing flushed.
void BM_PlainOverwrite(benchmark::State& state) {
  const std::string path = BenchPath();
  for (auto _ : state) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << kReport;
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlainOverwrite)->Unit(benchmark::kMicrosecond);

}  // namespace
