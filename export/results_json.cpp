// Building and writing the JSON document of a run.
#include "export/results_json.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

#include "breach/agency_ranges.h"
#include "breach/breach_check.h"
#include "core/blank_padding.h"
#include "export/number_text.h"
#include "export/warning_json.h"

namespace flumex {
namespace {

// Builds the run's document as an ordered JSON value and writes it as text. FloodResultJson joins
// the dam, breach, sections, point of interest and warnings in the order they are written, with
// helpers that convert each quantity and name it for the chosen units. Floats pass through
// JsonNumber, so a value that is not finite becomes null before it is stored. JsonText hands the
// finished value to the recursive Write, which formats floats itself and leaves the other scalars
// to the library.
Json DamType(std::int32_t IDAM) {
  const std::optional<DamKind> kind = DamKindOf(IDAM);
  return kind ? Json(std::string(DamKindId(*kind))) : Json(nullptr);
}

// Tries the cell's alternatives in turn; a cell with no value matches none of them and becomes
// null. Counts stay integers, so they are written by the library and not as floats.
Json CellJson(const CellValue& value) {
  if (const auto* count = std::get_if<std::int64_t>(&value)) return *count;
  if (const auto* number = std::get_if<float>(&value)) return JsonNumber(*number);
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return nullptr;
}

Json DamJson(const DamDataSet& ds, ExportUnits u) {
  Json dam;
  dam["name"] = WithoutFramingBlanks(ds.dam_name);
  dam["river"] = WithoutFramingBlanks(ds.river_name);
  dam["point_of_interest"] = WithoutFramingBlanks(ds.poi_name);
  dam["type"] = DamType(ds.IDAM);
  // These three names are kept because the defaulted list below repeats them; both places then
  // show the same suffix, such as breach_width_ft or breach_width_m.
  const std::string breach_width = FieldName("breach_width", Quantity::kLength, u);
  const std::string volume = FieldName("volume", Quantity::kVolume, u);
  const std::string area = FieldName("surface_area", Quantity::kArea, u);
  dam[FieldName("breach_elevation", Quantity::kElevation, u)] =
      JsonNumber(InUnits(ds.HDE, Quantity::kElevation, u));
  dam[FieldName("final_breach_elevation", Quantity::kElevation, u)] =
      JsonNumber(InUnits(ds.BME, Quantity::kElevation, u));
  dam[FieldName("breach_height", Quantity::kLength, u)] =
      JsonNumber(InUnits(ds.HD, Quantity::kLength, u));
  dam[volume] = JsonNumber(InUnits(ds.VOL, Quantity::kVolume, u));
  dam[area] = JsonNumber(InUnits(ds.SA, Quantity::kArea, u));
  dam[breach_width] = JsonNumber(InUnits(ds.BW, Quantity::kLength, u));
  dam["failure_time_min"] = JsonNumber(ds.TFM);
  dam[FieldName("non_breach_flow", Quantity::kFlow, u)] =
      JsonNumber(InUnits(ds.QO, Quantity::kFlow, u));

  // The values the input checks supplied, as the report's asterisks mark
  // them: the failure time, the breach width, Manning n, the volume, the
  // surface area and the dead-storage Manning n.
  const std::pair<int, std::string> marks[] = {
      {kDefMarkTFM, "failure_time_min"},
      {kDefMarkBW, breach_width},
      {kDefMarkManningN, "manning_n"},
      {kDefMarkVOL, volume},
      {kDefMarkSA, area},
      {kDefMarkCMS, "dead_storage_manning_n"},
  };
  Json defaulted = Json::array();
  // The names come out in the order of the table above, whatever the order in which values were
  // supplied. manning_n and dead_storage_manning_n are listed by name only; the dam object has no
  // member for them.
  for (const auto& [position, name] : marks) {
    if (IsDefaulted(ds, position)) defaulted.push_back(name);
  }
  // With nothing defaulted this is an empty array and not null, so a reader can loop over it
  // without a test.
  dam["defaulted"] = defaulted;
  return dam;
}

Json BreachJson(const FloodResult& r, ExportUnits u) {
  Json breach;
  breach[FieldName("peak_outflow", Quantity::kFlow, u)] =
      JsonNumber(InUnits(r.QDM, Quantity::kFlow, u));
  breach[FieldName("depth_at_dam", Quantity::kLength, u)] =
      JsonNumber(InUnits(r.YDM, Quantity::kLength, u));
  breach["regime"] = r.breach_regime == BreachRegime::kGradual ? "gradual" : "near-instantaneous";
  return breach;
}

Json PointOfInterestJson(const FloodResult& r, ExportUnits u) {
  const DamDataSet& ds = r.ds;
  const CatalogValues& c = r.catalog;
  Json poi;
  // The section number has to lie within the data set and within the fixed limit before D is
  // indexed with it. The conditional below evaluates ds.D only when this holds; otherwise section
  // and river distance are null.
  const bool placed = ds.NPOI >= 1 && ds.NPOI <= ds.NS && ds.NPOI <= kMaxSections;
  poi["section"] = placed ? Json(ds.NPOI) : Json(nullptr);
  poi[FieldName("river", Quantity::kRiverMile, u)] =
      placed ? JsonNumber(InUnits(ds.D(ds.NPOI), Quantity::kRiverMile, u)) : Json(nullptr);
  poi["name"] = WithoutFramingBlanks(ds.poi_name);
  // What the catalog record receives; null when the point of interest is the
  // dam's own section (the record keeps its values).
  auto value = [&](float v, Quantity q) {
    return c.poi_written ? JsonNumber(InUnits(v, q, u)) : Json(nullptr);
  };
  poi[FieldName("max_flow", Quantity::kFlow, u)] = value(c.CQPOI, Quantity::kFlow);
  poi[FieldName("max_depth", Quantity::kLength, u)] = value(c.CYPOI, Quantity::kLength);
  poi[FieldName("travel_time", Quantity::kHoursPerMile, u)] =
      value(c.CTTPOI, Quantity::kHoursPerMile);
  poi[FieldName("bed_slope", Quantity::kPerMile, u)] = value(c.CSLPOI, Quantity::kPerMile);
  poi[FieldName("flood_depth", Quantity::kLength, u)] = value(c.CFLPOI, Quantity::kLength);
  // Hours are the same in both units, so this value skips the conversion but follows the same null
  // rule.
  poi["time_flooding_h"] = c.poi_written ? JsonNumber(c.CTFPOI) : Json(nullptr);
  poi[FieldName("invert", Quantity::kElevation, u)] = value(c.CHBPOI, Quantity::kElevation);
  return poi;
}

// Appends j to out, the opening bracket at the current position and the closing one on its own
// line at indent. Members go two blanks deeper: an object with a = 0.1f at indent 0 gives "{",
// then "  "a": 0.1", then "}". The caller has already written whatever stands before the value.
void Write(const Json& j, int indent, std::string& out) {
  const std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
  switch (j.type()) {
    case Json::value_t::object: {
      if (j.empty()) {
        out += "{}";
        return;
      }
      out += "{\n";
      bool first = true;
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        // Wrapping the key as a JSON string lets dump escape quotes and control characters. The
        // replace handler substitutes invalid UTF-8, where the default handler would throw.
        out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ": ";
        Write(it.value(), indent + 2, out);
      }
      out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
      return;
    }
    case Json::value_t::array: {
      if (j.empty()) {
        out += "[]";
        return;
      }
      out += "[\n";
      bool first = true;
      for (const Json& element : j) {
        if (!first) out += ",\n";
        first = false;
        out += pad;
        Write(element, indent + 2, out);
      }
      out += "\n" + std::string(static_cast<std::size_t>(indent), ' ') + "]";
      return;
    }
    // dump would write the stored double with its own digits, 0.10000000149011612 for 0.1f;
    // DoubleText recognises the float and gives 0.1.
    case Json::value_t::number_float:
      out += DoubleText(j.get<double>());
      return;
    default:
      out += j.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

}  // namespace

// Widening a float to double is exact, so nothing is lost in storage and the text can later be
// taken back to the float's shortest decimal.
Json JsonNumber(float value) {
  if (!std::isfinite(value)) return nullptr;
  return static_cast<double>(value);
}

Json SectionsJson(const std::vector<SectionColumn>& columns, std::size_t rows) {
  // Starts as an array so that zero rows give an empty list instead of null.
  Json sections = Json::array();
  for (std::size_t k = 0; k < rows; ++k) {
    Json section;
    for (const SectionColumn& column : columns) {
      Json value = CellJson(column.value(k));
      if (column.group.empty()) {
        section[column.name] = std::move(value);
        continue;
      }
      // Indexing creates the group as null at its first column, which fixes its place among the
      // members; later columns of the same group join it there even if others stand between them.
      Json& group = section[column.group];
      if (!group.is_object()) group = Json::object();
      group[column.name] = std::move(value);
    }
    // Each group keeps all its names; one with no value at all is null. A
    // cell is never an object, so the objects here are the groups.
    for (Json& member : section) {
      // Text, numbers and nulls are passed over, so a plain column with no value stays a null of
      // its own.
      if (!member.is_object()) continue;
      const bool empty = std::all_of(member.begin(), member.end(),
                                     [](const Json& value) { return value.is_null(); });
      if (empty) member = nullptr;
    }
    sections.push_back(std::move(section));
  }
  return sections;
}

Json FloodResultJson(const FloodResult& result, const ExportInfo& info) {
  return FloodResultJson(result, info, FloodSectionColumns(result, info.units));
}

Json FloodResultJson(const FloodResult& result, const ExportInfo& info,
                     const std::vector<SectionColumn>& columns) {
  const ExportUnits u = info.units;
  Json doc;
  doc["program"] = "FLUMEX";
  doc["version"] = info.version;
  doc["schema_version"] = kResultsSchemaVersion;
  doc["data_set"] = info.data_set;
  doc["units"] = std::string(UnitsName(u));
  doc["dam"] = DamJson(result.ds, u);
  doc["breach"] = BreachJson(result, u);
  doc["sections"] = SectionsJson(columns, result.sections.size());
  doc["point_of_interest"] = PointOfInterestJson(result, u);
  // info is const, so the list is copied before the run's own warnings are appended behind those
  // of the input checks.
  std::vector<Warning> warnings = info.warnings;
  warnings.insert(warnings.end(), result.warnings.begin(), result.warnings.end());
  doc["warnings"] = WarningsJson(warnings, u == ExportUnits::kSi);
  return doc;
}

std::string JsonText(const Json& document) {
  std::string out;
  Write(document, 0, out);
  out += '\n';
  return out;
}

}  // namespace flumex
