// `flumex map RESULTS.json`: the flood maps of a run's saved results, the
// same maps `flumex run --map` makes with the run.
#pragma once

#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "export/export_units.h"
#include "maps/map_answers.h"
#include "study/output_plan.h"

namespace flumex {

struct MapSavedRunRequest {
  std::string results;  // the JSON document of `flumex run --json`
  // The folder (DIR/classic, DIR/dynamic), the geometry GeoPackage (needed),
  // the terrain (empty: the one the geometry names), the structures and the
  // warning delay; its units and arrival depth are set from the two below.
  maps::MapRequest map;
  std::optional<ExportUnits> units;  // of the grids; none: the results' units
  // In the grids' units (ft, or m with si); NaN: 1 ft or 0.3 m.
  double arrival_depth = std::numeric_limits<double>::quiet_NaN();
  std::vector<GivenPath> given_paths;  // the file and folder options as given
};

// Reads the results, maps every answer they hold and writes the maps and
// their figures. Exit status: 0 when every map was written; 1 when the
// results, the geometry, the terrain or the structures cannot be read or a
// map cannot be written; 2 when the folder is "-" or a name given is empty.
// Messages go to err.
int MapSavedRun(const MapSavedRunRequest& request, std::ostream& err);

}  // namespace flumex
