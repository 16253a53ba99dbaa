// The table of the fuzz targets.
#include "fuzz/fuzz_targets.h"

#include <array>

namespace flumex::fuzz {

std::span<const FuzzTarget> AllFuzzTargets() {
  // The size must match the entries: one too many does not compile, one too few leaves a last
  // target with an empty name and a null run. Static storage keeps the returned span valid.
  static constexpr std::array<FuzzTarget, 10> kTargets{{
      {"records", FuzzRecords},
      {"data_set_file", FuzzDataSetFile},
      {"flood_run", FuzzFloodRun},
      {"console_dialog", FuzzConsoleDialog},
      {"catalog_records", FuzzCatalogRecords},
      {"terrain_options", FuzzTerrainOptions},
      {"members_file", FuzzMembersFile},
      {"batch_files", FuzzBatchFiles},
      {"command_line", FuzzCommandLine},
      {"saved_results", FuzzSavedResults},
  }};
  return kTargets;
}

// The match is exact, case included. An unknown name gives null, which callers must test before
// using the target.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
  for (const FuzzTarget& target : AllFuzzTargets()) {
    if (target.name == name) return &target;
  }
  return nullptr;
}

}  // namespace flumex::fuzz
