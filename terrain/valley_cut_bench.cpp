// Speed of the sections cut on a terrain of 10^8 cells (a VRT of 100 tiles
// of 1000 x 1000, 10 m cells, a meandering valley with small pits): 50
// sections of 8 levels, and the river line traced 50 miles from a dam. The
// terrain is made once into a cache folder under the build tree.
#include <benchmark/benchmark.h>
#include <gdal_utils.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "core/units.h"
#include "terrain/flow_path.h"
#include "terrain/terrain_test_support.h"
#include "terrain/valley_cut.h"

namespace flumex::terrain {
namespace {

constexpr int kTiles = 10;        // per side
constexpr int kTileCells = 1000;  // per side of a tile
constexpr double kCell = 10;      // m
constexpr double kX0 = 400000, kY0 = 4100000;

double Centre(double x) {
  return kY0 - 50000 + 2000 * std::sin(2 * std::numbers::pi * (x - kX0) / 20000);
}

double Ground(double x, double y) {
  const double across = std::abs(y - Centre(x));
  // A hash of the cell for pits and bumps of up to 0.3 m.
  const auto cell = static_cast<std::uint64_t>((x - kX0) / kCell) * 1000003u +
                    static_cast<std::uint64_t>((kY0 - y) / kCell);
  const double noise = static_cast<double>((cell * 2654435761u) % 1000) / 1000 * 0.3;
  return 500 - 0.001 * (x - kX0) + std::max(0.0, across - 40) / 5 + noise;
}

// The tiles and their VRT, made the first time.
std::string Terrain() {
  const std::filesystem::path cache = FLUMEX_BENCH_CACHE;
  const std::filesystem::path vrt = cache / "terrain.vrt";
  if (std::filesystem::exists(vrt)) return vrt.string();
  std::filesystem::create_directories(cache);
  std::vector<std::string> names;
  for (int ty = 0; ty < kTiles; ++ty) {
    for (int tx = 0; tx < kTiles; ++tx) {
      testing::SyntheticTerrain t;
      t.frame = {kX0 + tx * kTileCells * kCell,
                 kY0 - ty * kTileCells * kCell,
                 kCell,
                 kCell,
                 kTileCells,
                 kTileCells};
      t.creation_option = "TILED=YES";
      const std::string name =
          (cache / ("tile_" + std::to_string(ty) + "_" + std::to_string(tx) + ".tif")).string();
      if (!testing::WriteSyntheticTerrain(name, t, Ground)) return {};
      names.push_back(name);
    }
  }
  std::vector<const char*> sources;
  for (const std::string& n : names) sources.push_back(n.c_str());
  int failed = 0;
  GDALDatasetH mosaic = GDALBuildVRT(vrt.c_str(), static_cast<int>(sources.size()), nullptr,
                                     sources.data(), nullptr, &failed);
  if (mosaic == nullptr) return {};
  GDALClose(mosaic);
  return vrt.string();
}

double PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024;
}

// The benchmarks' terrain, opened with its elevations in metres (the VRT
// keeps no unit).
auto OpenTerrain(std::string* error) {
  return Dem::Open(Terrain(), {1.0}, error, nullptr);
}

void BM_Cut50SectionsOf8Levels(benchmark::State& state) {
  std::string error;
  const auto dem = OpenTerrain(&error);
  if (dem == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<Point> line;
  for (double x = kX0 + 1000; x <= kX0 + 99000; x += 50) line.push_back({x, Centre(x)});
  const std::string river = std::string(FLUMEX_BENCH_CACHE) + "/river.geojson";
  testing::WriteLines(river, "GeoJSON", 32615, {line});
  CutOptions o;
  o.centerline_path = river;
  o.every_m = 1.35 * kMetresPerMile;
  o.levels = 8;
  o.pool_m = Ground(kX0 + 1000, Centre(kX0 + 1000)) + 20;
  for (auto _ : state) {
    ValleyCut cut;
    if (!CutValley(*dem, o, &cut, &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    benchmark::DoNotOptimize(cut.sections.size());
    state.counters["sections"] = static_cast<double>(cut.sections.size());
  }
  state.counters["peak_MB"] = PeakMemoryMb();
}
BENCHMARK(BM_Cut50SectionsOf8Levels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TraceFromDam50Miles(benchmark::State& state) {
  std::string error;
  const auto dem = OpenTerrain(&error);
  if (dem == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<Point> traced;
    std::vector<Warning> notices;
    if (!TraceFlowPath(*dem, {kX0 + 1000, Centre(kX0 + 1000)}, 50 * kMetresPerMile, &traced, &error,
                       &notices)) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.counters["cells"] = static_cast<double>(traced.size());
    state.counters["notices"] = static_cast<double>(notices.size());
  }
  state.counters["peak_MB"] = PeakMemoryMb();
}
BENCHMARK(BM_TraceFromDam50Miles)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace flumex::terrain
