// The sections command's work: a terrain model and a river line in, a data
// set, its geometry GeoPackage and (when asked) a check sheet out.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "study/output_plan.h"

namespace flumex {

// The options as typed; an empty text was not given. Lengths and
// elevations take a unit suffix (m, ft, mi, km); bare, an elevation or a
// height is in the terrain's vertical units, a width in its horizontal
// units, a river station, spacing or length in miles.
struct SectionsRequest {
  std::string dem, z_units;
  std::string centerline, from_dam, length;
  std::string every, stations, cut_lines, width;
  int levels = 5;
  std::string top, pool;
  std::string n, landcover, n_table;
  std::string volume, surface_area;           // acre-ft, acres
  std::string dam_type = "earth";             // earth, gravity or arch
  std::string breach_bottom, breach_width;    // elevation, width
  std::string failure_time, non_breach_flow;  // minutes, cfs
  std::string dam_name, river_name, poi_name, poi_mile, poi;
  std::string flood_depth;  // a height
  std::string out, html;
  // Every option given, by its name, as typed: kept in the geometry file.
  std::map<std::string, std::string> given;
  std::vector<GivenPath> given_paths;  // the file and folder options as given
};

// Cuts the sections and writes the files. Notices and refusals go to err;
// what was written to out. The exit status: kExitSuccess, kExitUsage for
// options that contradict each other, kExitFailure for input that cannot
// give a valley (nothing is written then) or a file that cannot be written.
int RunSections(const SectionsRequest& request, std::ostream& out, std::ostream& err);

}  // namespace flumex
