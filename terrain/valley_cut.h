// The valley cut from a terrain model: the river line, the stations along
// it, a cut line at each, the levels and widths of each section, Manning n,
// and the reservoir behind the dam, in feet and miles, ready for a writer to
// turn into a data set.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "core/warning.h"
#include "terrain/dem.h"
#include "terrain/reservoir.h"
#include "terrain/valley_geometry.h"

namespace flumex::terrain {

inline constexpr int kMostStations = 50;  // sections a data set holds

// Lengths in metres; elevations in metres above the terrain's datum.
struct CutOptions {
  // The river line: a vector file, or traced from a dam point.
  std::string centerline_path;
  bool from_dam = false;
  Point dam_point;            // the terrain's coordinates
  double trace_length_m = 0;  // 0: to the last station (10 miles when spaced by every_m)

  // Stations from the dam along the river line (section 1 at 0).
  double every_m = 0;
  std::vector<double> stations_m;
  std::string cut_lines_path;  // cut lines drawn by the user, one per section
  double width_m = 0;          // the whole length of each cut line; 0: from the terrain

  int levels = 5;    // NCS
  double top_m = 0;  // the top level above each invert; 0: the dam's height and a half
  double pool_m = std::numeric_limits<double>::quiet_NaN();  // HDE

  double manning_n = 0.04;        // every level's n without a land cover
  std::string landcover_path;     // a raster of land-cover classes
  std::map<int, double> n_table;  // class -> n
  std::string n_table_name;       // the table's file, for messages
};

struct CutLevel {
  double elevation_ft = 0;
  double active_width_ft = 0;
  double inactive_width_ft = 0;
  double manning_n = 0;
};

struct CutSection {
  int section = 0;
  double river_mile = 0;
  double invert_ft = 0;
  std::vector<CutLevel> levels;
  // The ground along the cut line for the check sheet: feet from the left
  // end, ft-msl (NaN where it has none), and where the river line crosses.
  std::vector<double> station_ft;
  std::vector<double> ground_ft;
  double river_station_ft = 0;
};

struct ValleyCut {
  ValleyGeometry geometry;
  std::vector<CutSection> sections;
  Reservoir reservoir;  // measured at the pool; reservoir.held false when the terrain cannot
  double dam_invert_ft = 0;
  std::vector<Warning> notices;
};

// Cuts the valley. False with a message saying what is wrong and where (the
// option, the file, the section) when the input cannot give a valley.
bool CutValley(const Dem& dem, const CutOptions& options, ValleyCut* cut, std::string* error);

}  // namespace flumex::terrain
