// A terrain model on disk maps as the same terrain held in memory.
#include "maps/dem_ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/scratch_test_support.h"
#include "maps/maps_test_support.h"
#include "terrain/terrain_test_support.h"

namespace flumex::maps {
namespace {

// Maps one synthetic valley twice, from a GeoTIFF and from memory, and expects identical depth
// grids. The file's path goes through Dem and DemGroundSource, the other through GridGroundSource,
// with the same geometry and water.
TEST(DemGroundSource, MapsAsTheTerrainInMemory) {
  ScratchFolder scratch;
  const std::vector<double> stations = {30, 300, 570};
  auto z = [](double x, double y) { return 90 - 0.002 * x + 0.05 * std::abs(y); };
  SyntheticValley v = MakeValley(200, 70, 3, stations, 100, z, {500000, 4000000});
  terrain::testing::SyntheticTerrain t;
  t.frame = v.ground.frame;
  t.unit = "ft";
  // The terrain file is float: the memory terrain takes the same rounding.
  ASSERT_TRUE(terrain::testing::WriteSyntheticTerrain(
      scratch / "dem.tif", t, [&](double x, double y) { return z(x - 500000, y - 4000000); }));
  for (double& g : v.ground.values) g = static_cast<double>(static_cast<float>(g));
  std::string error;
  auto dem = terrain::Dem::Open(scratch / "dem.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  // The surface drops 0.9 ft from one section to the next: 100, 99.1 and 98.2 ft.
  const ValleyWater w =
      WaterOf(3, [](std::size_t i) { return 100 - 0.003 * 300.0 * static_cast<double>(i); });
  WholeMapSink from_file(v.ground.frame);
  WholeMapSink from_memory(v.ground.frame);
  DemGroundSource file_ground(*dem);
  GridGroundSource memory_ground(v.ground);
  // Only this run sets the block size, so a result that depended on where blocks end would show
  // up.
  ASSERT_TRUE(MapFlood(v.geometry, w, {.block_rows = 16}, file_ground, from_file, error)) << error;
  ASSERT_TRUE(MapFlood(v.geometry, w, {}, memory_ground, from_memory, error)) << error;
  ASSERT_EQ(from_file.depth.size(), from_memory.depth.size());
  // Comparing bytes lets NaN cells with the same bits match, which == would not.
  EXPECT_EQ(
      std::memcmp(from_file.depth.data(), from_memory.depth.data(), from_file.depth.size() * 4), 0);
  // Guards against two dry maps passing as equal.
  EXPECT_GT(
      std::count_if(from_file.depth.begin(), from_file.depth.end(), [](float d) { return d > 0; }),
      1000);
}

}  // namespace
}  // namespace flumex::maps
