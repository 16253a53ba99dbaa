// Test helper of the map commands: the example earth dam's data set copied
// beside its synthetic valley's terrain and geometry file.
#pragma once

#include <filesystem>

#include "maps/earth_dam_valley_test_support.h"
#include "run/flood_run_test_support.h"

namespace flumex::testing {

// valley.tif, dam.geo.gpkg and dam.dat in the scratch folder; the valley
// as written.
inline maps::testing::EarthDamValley WriteEarthDamValleyBeside(const ScratchFolder& scratch) {
  maps::testing::EarthDamValley valley = maps::testing::WriteEarthDamValley(
      scratch.Path("valley.tif"), "valley.tif", scratch.Path("dam.geo.gpkg"));
  std::filesystem::copy_file(SourcePath("examples/earthdam.dat"), scratch.Path("dam.dat"));
  return valley;
}

}  // namespace flumex::testing
