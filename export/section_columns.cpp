// The section columns of the classic run.
#include "export/section_columns.h"

#include "maps/answer_water.h"

namespace flumex {
namespace {

using Getter = float (*)(const SectionResult&);

}  // namespace

std::vector<SectionColumn> FloodSectionColumns(const FloodResult& result, ExportUnits units) {
  const std::vector<SectionResult>& sections = result.sections;
  std::vector<SectionColumn> columns;

  // A value of every section in the units of its quantity.
  auto add = [&](std::string group, std::string_view base, Quantity quantity, Getter get) {
    columns.push_back({std::move(group), FieldName(base, quantity, units),
                       [&sections, units, quantity, get](std::size_t k) -> CellValue {
                         return InUnits(get(sections[k]), quantity, units);
                       }});
  };
  // Hours are hours in both units; the flood times are null where the
  // section is not flooded (the report shows them as zero).
  auto add_hours = [&](std::string name, Getter get, bool only_flooded) {
    columns.push_back(
        {"", std::move(name), [&sections, get, only_flooded](std::size_t k) -> CellValue {
           if (only_flooded && !sections[k].flooded) return std::monostate();
           return get(sections[k]);
         }});
  };
  // The downstream side of a hydraulic jump, null without one.
  auto add_jump = [&](std::string_view base, Quantity quantity, Getter get) {
    columns.push_back({"jump", FieldName(base, quantity, units),
                       [&sections, units, quantity, get](std::size_t k) -> CellValue {
                         if (!sections[k].has_jump) return std::monostate();
                         return InUnits(get(sections[k]), quantity, units);
                       }});
  };

  columns.push_back(
      {"", "section", [](std::size_t k) -> CellValue { return static_cast<std::int64_t>(k + 1); }});
  add("", "river", Quantity::kRiverMile, [](const SectionResult& s) { return s.river_mile; });
  add("", "invert", Quantity::kElevation, [](const SectionResult& s) { return s.invert_ft; });
  add("", "max_flow", Quantity::kFlow, [](const SectionResult& s) { return s.max_flow_cfs; });
  add("", "max_elevation", Quantity::kElevation,
      [](const SectionResult& s) { return s.max_elevation_ft; });
  add("", "max_depth", Quantity::kLength, [](const SectionResult& s) { return s.max_depth_ft; });
  add_hours(
      "time_max_depth_h", [](const SectionResult& s) { return s.time_max_depth_h; }, false);
  add_hours(
      "time_flooding_h", [](const SectionResult& s) { return s.time_flooding_h; }, true);
  add_hours(
      "time_deflooding_h", [](const SectionResult& s) { return s.time_deflooding_h; }, true);
  add("", "flood_depth", Quantity::kLength,
      [](const SectionResult& s) { return s.flood_depth_ft; });
  add("", "top_width", Quantity::kLength, [](const SectionResult& s) { return s.top_width_ft; });
  add("", "velocity", Quantity::kVelocity, [](const SectionResult& s) { return s.velocity_fps; });
  // The n of the level the maximum water surface reaches, which the flood
  // maps take for the local velocities: with it, a map made later from the
  // results (`flumex map`) is the map of the run, the data set's table of n
  // not being in them.
  columns.push_back({"", "manning_n", [&result](std::size_t k) -> CellValue {
                       return maps::ManningAt(result.ds, static_cast<int>(k) + 1,
                                              result.sections[k].max_elevation_ft);
                     }});
  add_jump("river", Quantity::kRiverMile, [](const SectionResult& s) { return s.river_mile; });
  add_jump("max_elevation", Quantity::kElevation,
           [](const SectionResult& s) { return s.jump.max_elevation_ft; });
  add_jump("max_depth", Quantity::kLength,
           [](const SectionResult& s) { return s.jump.max_depth_ft; });
  return columns;
}

}  // namespace flumex
