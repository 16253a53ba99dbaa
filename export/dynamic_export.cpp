// The dynamic routing's section columns and its JSON object.
#include "export/dynamic_export.h"

#include <cmath>

#include "dynamic/physical_checks.h"
#include "export/warning_json.h"
#include "maps/answer_water.h"

namespace flumex {
namespace {

using dynamic::DynamicResult;
using dynamic::DynamicSection;
using Getter = double (*)(const DynamicSection&);

// A computed double as the nearest float, null when it is not finite.
Json Number(double value) {
  return JsonNumber(static_cast<float>(value));
}

// Where the water was at the start and the end, in the document's units.
Json VolumesJson(const dynamic::VolumeAccount& v, ExportUnits units) {
  Json o = Json::object();
  // Names and converts one volume. The name and the value take the same quantity and units, so the
  // suffix of the field cannot disagree with its number.
  auto put = [&](std::string_view base, double acre_ft) {
    o[FieldName(base, Quantity::kVolume, units)] =
        JsonNumber(InUnits(static_cast<float>(acre_ft), Quantity::kVolume, units));
  };
  put("reservoir_start", v.reservoir_start_acre_ft);
  put("reservoir_end", v.reservoir_end_acre_ft);
  put("valley_start", v.valley_start_acre_ft);
  put("valley_end", v.valley_end_acre_ft);
  put("entered", v.entered_acre_ft);
  put("left", v.left_acre_ft);
  return o;
}

}  // namespace

std::vector<SectionColumn> DynamicSectionColumns(const FloodResult& classic, const DynamicResult& r,
                                                 ExportUnits units, const std::string& group) {
  std::vector<SectionColumn> columns;
  // A reference to r's own vector, not a copy. The getters below capture it by reference and run
  // after this function has returned, which is why r must outlive them.
  const std::vector<DynamicSection>& sections = r.sections;
  auto add = [&](std::string_view base, Quantity quantity, Getter get) {
    // units, quantity and get are captured by value because they are parameters that end with this
    // function or with the call of add. The value is narrowed to float before InUnits converts it.
    columns.push_back({group, FieldName(base, quantity, units),
                       [&sections, units, quantity, get](std::size_t k) -> CellValue {
                         // The caller chooses the row index, so the columns can stand beside a
                         // table with more rows than r has sections. Such a row gets an empty
                         // value instead of a read past the end.
                         if (k >= sections.size()) return std::monostate();
                         return InUnits(static_cast<float>(get(sections[k])), quantity, units);
                       }});
  };
  // Times bypass FieldName and InUnits because hours are used in both unit systems; the name
  // passed in already ends in _h.
  auto add_hours = [&](std::string name, Getter get, bool only_flooded) {
    columns.push_back(
        {group, std::move(name), [&sections, get, only_flooded](std::size_t k) -> CellValue {
           if (k >= sections.size()) return std::monostate();
           // A section that was not flooded has no time of flooding or deflooding, so the value is
           // null and cannot be mistaken for a time of 0 h.
           if (only_flooded && !sections[k].flooded) return std::monostate();
           return static_cast<float>(get(sections[k]));
         }});
  };
  // Only the section objects of the routing's own JSON carry the number, river position and
  // invert. With a group name the columns stand beside the classic ones, and these three are left
  // out.
  if (group.empty()) {
    columns.push_back({"", "section", [](std::size_t k) -> CellValue {
                         // Sections are numbered from 1. The getter reads nothing from r, so it
                         // needs no bounds check.
                         return static_cast<std::int64_t>(k + 1);
                       }});
    add("river", Quantity::kRiverMile, [](const DynamicSection& s) { return s.river_mile; });
    add("invert", Quantity::kElevation, [](const DynamicSection& s) { return s.invert_ft; });
  }
  add("max_flow", Quantity::kFlow, [](const DynamicSection& s) { return s.max_flow_cfs; });
  add("max_elevation", Quantity::kElevation,
      [](const DynamicSection& s) { return s.max_elevation_ft; });
  add("max_depth", Quantity::kLength, [](const DynamicSection& s) { return s.max_depth_ft; });
  // Not limited to flooded sections: a greatest depth has its time whether or not the flood depth
  // was reached.
  add_hours(
      "time_max_depth_h", [](const DynamicSection& s) { return s.time_max_depth_h; }, false);
  add_hours(
      "time_flooding_h", [](const DynamicSection& s) { return s.time_flooding_h; }, true);
  add_hours(
      "time_deflooding_h", [](const DynamicSection& s) { return s.time_deflooding_h; }, true);
  // Tested a second time, not merged with the block above, because columns appear in the order
  // they are pushed and this one belongs between the times and the top width.
  if (group.empty()) {
    add("flood_depth", Quantity::kLength, [](const DynamicSection& s) { return s.flood_depth_ft; });
  }
  add("top_width", Quantity::kLength, [](const DynamicSection& s) { return s.top_width_ft; });
  add("velocity", Quantity::kVelocity, [](const DynamicSection& s) { return s.velocity_fps; });
  add_hours(
      "time_max_flow_h", [](const DynamicSection& s) { return s.time_max_flow_h; }, false);
  // The n the flood maps take for the local velocities (maps::ManningAt).
  std::vector<float> n;
  // The n values are copied out of the temporary answers, and the getter below then holds its own
  // copy of the vector. This column alone therefore depends on neither classic nor r afterwards.
  for (const maps::SectionAnswer& a : maps::DynamicAnswers(classic, r)) n.push_back(a.manning_n);
  columns.push_back({group, "manning_n", [n](std::size_t k) -> CellValue {
                       if (k >= n.size()) return std::monostate();
                       return n[k];
                     }});
  return columns;
}

// Settings such as the time step, base flow and starting pool are written in any case. Results
// that need a finished routing, such as the peak inflow, the volumes and the highest surface, are
// null unless r.ok, so a stopped run never shows partial figures there.
Json DynamicResultJson(const FloodResult& classic, const DynamicResult& r, ExportUnits units) {
  Json d = Json::object();
  // The two-way choices here and below name one enum value and give the other word to anything
  // else. A value added to one of these enums would be written under the second word until its
  // line is extended.
  d["inflow"] = r.inflow == dynamic::InflowKind::kTriangular ? "triangular" : "breach";
  d["scheme"] = r.scheme == dynamic::DynamicScheme::kImplicit ? "implicit" : "finite-volume";
  d["failure_kind"] =
      r.failure_kind == dynamic::FailureKind::kInstantaneous ? "instantaneous" : "gradual";
  d["completed"] = r.ok;
  d["failure"] = r.ok ? Json() : Json(r.failure);
  d["time_step_s"] = Number(r.time_step_s);
  d["report_step_h"] = Number(r.report_step_h);
  d["node_count"] = r.node_count;
  d["step_count"] = r.step_count;
  d["routed_h"] = Number(r.routed_h);
  d["flood_passed"] = r.flood_passed;
  d["base_flow_raised"] = r.base_flow_raised;
  d[FieldName("base_flow", Quantity::kFlow, units)] =
      JsonNumber(InUnits(static_cast<float>(r.base_flow_cfs), Quantity::kFlow, units));
  d[FieldName("peak_inflow", Quantity::kFlow, units)] =
      r.ok ? JsonNumber(InUnits(static_cast<float>(r.peak_inflow_cfs), Quantity::kFlow, units))
           : Json();
  d[FieldName("released", Quantity::kVolume, units)] =
      r.ok ? JsonNumber(InUnits(static_cast<float>(r.released_acre_ft), Quantity::kVolume, units))
           : Json();
  d["volume_balance_percent"] = r.ok ? Number(r.volume_balance_percent) : Json();
  d["volumes"] = r.ok ? VolumesJson(r.volumes, units) : Json();
  d[FieldName("highest_surface", Quantity::kElevation, units)] =
      r.ok ? JsonNumber(
                 InUnits(static_cast<float>(r.highest_surface_ft), Quantity::kElevation, units))
           : Json();
  d[FieldName("start_pool", Quantity::kElevation, units)] =
      JsonNumber(InUnits(static_cast<float>(r.start_pool_ft), Quantity::kElevation, units));
  d["max_courant"] = r.ok ? Number(r.max_courant) : Json();
  // A limit of zero or less means that there is none to report, so it is written as null.
  d["courant_limit"] = r.courant_limit > 0 ? Number(r.courant_limit) : Json();
  d["step_limit_reached"] = r.step_limit_reached;
  d[FieldName("added_base_flow", Quantity::kFlow, units)] =
      JsonNumber(InUnits(static_cast<float>(r.added_base_flow_cfs), Quantity::kFlow, units));
  d["raised_because"] = r.base_flow_raised ? Json(r.raised_because) : Json();
  // Two conditions: a routing that stopped is not trusted even when it has no warnings, and a
  // finished one is not trusted when a warning marks it so.
  d["trusted"] = r.ok && !dynamic::AnyUntrusted(r.warnings);
  d["warnings"] = WarningsJson(r.warnings);
  // The empty group asks for the full set of section columns. A stopped routing gives an empty
  // array rather than null, so a reader can loop over it either way.
  d["sections"] =
      r.ok ? SectionsJson(DynamicSectionColumns(classic, r, units, ""), r.sections.size())
           : Json::array();
  Json hydrographs = Json::array();
  // The two field names depend on the units alone, so they are built once for all sections.
  const std::string flow = FieldName("flow", Quantity::kFlow, units);
  const std::string elevation = FieldName("elevation", Quantity::kElevation, units);
  // Not tied to r.ok: whatever hydrographs r holds are written, also for a routing that stopped.
  for (std::size_t k = 0; k < r.hydrographs.size(); ++k) {
    const dynamic::SectionHydrograph& h = r.hydrographs[k];
    Json one = Json::object();
    one["section"] = static_cast<std::int64_t>(k + 1);
    Json t = Json::array(), q = Json::array(), e = Json::array();
    // time_h sets the number of points, so flow_cfs and elevation_ft must be at least as long.
    // Entry j of the three arrays belongs to the same moment.
    for (std::size_t j = 0; j < h.time_h.size(); ++j) {
      t.push_back(Number(h.time_h[j]));
      q.push_back(JsonNumber(InUnits(static_cast<float>(h.flow_cfs[j]), Quantity::kFlow, units)));
      e.push_back(
          JsonNumber(InUnits(static_cast<float>(h.elevation_ft[j]), Quantity::kElevation, units)));
    }
    // The arrays are moved to avoid copying long series. They are declared inside the loop, so
    // each section starts with fresh ones.
    one["time_h"] = std::move(t);
    one[flow] = std::move(q);
    one[elevation] = std::move(e);
    hydrographs.push_back(std::move(one));
  }
  d["hydrographs"] = std::move(hydrographs);
  return d;
}

}  // namespace flumex
