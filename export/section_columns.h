// The per-section values of a run as a table of named columns: the CSV rows
// and the JSON section objects are both written from it, so the two always
// hold the same names and values. More columns are added by appending to the
// table (a getter may capture any other result of the run).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "export/export_units.h"
#include "run/flood_result.h"

namespace flumex {

// One exported value: none (null in JSON, an empty CSV field), a count, a
// computed 32-bit value or a text.
using CellValue = std::variant<std::monostate, std::int64_t, float, std::string>;

struct SectionColumn {
  // JSON: the name of the object the value sits in within its section
  // object ("" for the section object itself); CSV: the prefix of the column
  // name ("jump" gives "jump_river_mile").
  std::string group;
  std::string name;                                   // with its unit suffix
  std::function<CellValue(std::size_t index)> value;  // index 0 is section 1

  std::string CsvName() const { return group.empty() ? name : group + "_" + name; }
};

// The columns of the classic run's sections in the units: section,
// river_mile, invert_ft, max_flow_cfs, max_elevation_ft, max_depth_ft,
// time_max_depth_h, time_flooding_h, time_deflooding_h, flood_depth_ft,
// top_width_ft, velocity_fps and the jump's river_mile, max_elevation_ft and
// max_depth_ft. The getters read result, which must outlive the columns.
std::vector<SectionColumn> FloodSectionColumns(const FloodResult& result, ExportUnits units);

}  // namespace flumex
