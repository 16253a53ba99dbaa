// The maps of saved results: read, map, write.
#include "study/map_saved_run.h"

#include <ostream>

#include "core/exit_status.h"
#include "export/saved_run.h"
#include "study/flood_map_outputs.h"
#include "study/output_plan.h"

namespace flumex {
namespace {

// Makes flood maps from results saved by an earlier run. The names are checked first, then the
// results are read, and their answers go to WriteFloodMaps with a request built through an
// OutputPlan, so units and arrival depth follow the rules of a run.
constexpr std::string_view kPrefix = "flumex: map: ";

}  // namespace

int MapSavedRun(const MapSavedRunRequest& request, std::ostream& err) {
  if (const std::string fault = EmptyNameFault(request.given_paths); !fault.empty()) {
    err << kPrefix << fault << "\n";
    return kExitUsage;
  }
  if (request.map.folder == "-") {
    err << kPrefix << "--out writes its files into a folder; give a folder name, not -\n";
    return kExitUsage;
  }
  std::string error;
  const std::optional<SavedRun> run = ReadSavedRunFile(request.results, error);
  if (!run) {
    err << kPrefix << error << "\n";
    return kExitFailure;
  }
  // The units and arrival depth of the grids as a run's plan takes them.
  OutputPlan plan;
  plan.map = request.map;
  // MapRequestOf takes the folder from here and overwrites the one inside plan.map.
  plan.map_dir = request.map.folder;
  plan.units = request.units.value_or(run->units);
  plan.map_arrival_depth = request.arrival_depth;
  const std::optional<maps::MapResult> map =
      WriteFloodMaps(MapRequestOf(plan), run->answers, error);
  if (!map) {
    err << kPrefix << error << "\n";
    return kExitFailure;
  }
  // Warnings are printed but leave the exit status at success.
  for (const Warning& w : map->warnings) err << kPrefix << w.sentence << "\n";
  return kExitSuccess;
}

}  // namespace flumex
