// The breach cross-check in the exported results; reads the values, computes
// nothing but the unit conversion.
#include "export/breach_results.h"

#include <optional>
#include <string_view>

#include "core/csv_text.h"
#include "core/units.h"
#include "export/results_csv.h"

namespace flumex {
namespace {

// Writes a finished breach check as JSON, as per-section columns and as CSV text. Small helpers
// build the JSON parts, BreachCheckJson joins them, and BreachResultsJson adds the result to the
// flood result's document. BreachSectionColumns puts the consequence columns after the flood
// columns and feeds both the JSON document and the sections CSV, so the two carry the same
// columns. The relations CSV takes its numbers from PeakJson, so they agree with the JSON as well.
Json Name(std::string_view id) {
  return Json(std::string(id));
}

// A breach value (double, US units) in the units; metric values are rounded
// to the nearest float as every converted export value is.
Json Measure(double value, Quantity quantity, ExportUnits units) {
  // US values skip the cast to float and keep their full double precision.
  if (units == ExportUnits::kUs) return Json(value);
  return JsonNumber(InUnits(static_cast<float>(value), quantity, units));
}

// A missing value becomes null, which keeps it apart from a real 0.
Json MeasureOrNull(std::optional<double> value, Quantity quantity, ExportUnits units) {
  return value ? Measure(*value, quantity, units) : Json(nullptr);
}

// Hours are the same in both unit systems, so they bypass Measure and their keys carry no unit
// from FieldName.
Json HoursOrNull(std::optional<double> hours) {
  return hours ? Json(*hours) : Json(nullptr);
}

// The low and high keys are written even without a band, as null; BreachRelationsCsv counts on
// finding them.
Json PeakJson(const PeakEstimate& p, ExportUnits u) {
  Json j;
  j["relation"] = Name(RelationId(p.relation));
  j[FieldName("peak", Quantity::kFlow, u)] = Measure(p.peak_cfs, Quantity::kFlow, u);
  j[FieldName("low", Quantity::kFlow, u)] =
      p.band_cfs ? Measure(p.band_cfs->low, Quantity::kFlow, u) : Json(nullptr);
  j[FieldName("high", Quantity::kFlow, u)] =
      p.band_cfs ? Measure(p.band_cfs->high, Quantity::kFlow, u) : Json(nullptr);
  j["qdm_position"] = p.qdm_position ? Name(PositionId(*p.qdm_position)) : Json(nullptr);
  return j;
}

// A number of the JSON as a CSV field: its text, empty for null.
std::string CsvNumber(const Json& value) {
  // An empty field, where the JSON text would put the word null into the CSV.
  if (value.is_null()) return {};
  std::string text = JsonText(value);
  text.pop_back();  // the document's line end
  return text;
}

// The two flags tell separately whether the width and the time are in range, so one can hold
// without the other.
Json WidthTimeJson(const WidthTimeEstimate& e, ExportUnits u) {
  Json j;
  j["relation"] = Name(RelationId(e.relation));
  j[FieldName("width", Quantity::kLength, u)] = Measure(e.width_ft, Quantity::kLength, u);
  j["time_h"] = e.time_h;
  j["width_in_range"] = e.width_in_range;
  j["time_in_range"] = e.time_in_range;
  return j;
}

// Each bound is optional by itself, so a range open at one end has null there and a number at the
// other.
Json RangeJson(const RangeCheck& r, ExportUnits u) {
  Json j;
  j["agency"] = Name(r.agency);
  j[FieldName("width_low", Quantity::kLength, u)] =
      MeasureOrNull(r.width_low_ft, Quantity::kLength, u);
  j[FieldName("width_high", Quantity::kLength, u)] =
      MeasureOrNull(r.width_high_ft, Quantity::kLength, u);
  j["time_low_h"] = HoursOrNull(r.time_low_h);
  j["time_high_h"] = HoursOrNull(r.time_high_h);
  j["bw_inside"] = r.bw_inside;
  j["tfm_inside"] = r.tfm_inside;
  return j;
}

// Without an agency check the result is null rather than an empty object, and the caller still
// writes its key.
Json AgencyJson(const BreachCheck& c, ExportUnits u) {
  if (!c.agency) return nullptr;
  const AgencyCheck& a = *c.agency;
  Json j;
  j["width_basis"] = a.basis == WidthBasis::kDamHeight ? "dam_height" : "crest_length";
  j[FieldName("basis", Quantity::kLength, u)] = Measure(a.basis_ft, Quantity::kLength, u);
  j[FieldName("bw", Quantity::kLength, u)] = JsonNumber(InUnits(c.BW, Quantity::kLength, u));
  // Minutes to hours, so 90 gives 1.5. TFM is widened first, which makes the division run in
  // double.
  j["tfm_h"] = double{c.TFM} / kMinutesPerHour;
  // These two flags judge the envelope; each entry of `ranges` below carries its own pair for its
  // own agency.
  j["bw_inside"] = a.envelope.bw_inside;
  j["tfm_inside"] = a.envelope.tfm_inside;
  // Starting from an array makes an empty list come out as [] and not as null.
  Json ranges = Json::array();
  for (const RangeCheck& r : a.ranges) ranges.push_back(RangeJson(r, u));
  j["ranges"] = ranges;
  return j;
}

// The dam height and the mean annual flood are the values held by the check, each with a flag
// telling whether the options supplied it. The embankment width comes straight from the options
// and is null when not given.
Json OptionsJson(const BreachCheck& c, ExportUnits u) {
  const BreachCheckOptions& o = c.options;
  Json j;
  j["failure_mode"] = Name(FailureModeId(o.failure_mode));
  j["dam_material"] = Name(DamMaterialId(o.dam_material));
  j["erodibility"] = Name(ErodibilityId(o.erodibility));
  j[FieldName("dam_height", Quantity::kLength, u)] = Measure(c.dam_height_ft, Quantity::kLength, u);
  j["dam_height_given"] = o.dam_height_ft.has_value();
  j[FieldName("embankment_width", Quantity::kLength, u)] =
      MeasureOrNull(o.embankment_width_ft, Quantity::kLength, u);
  j[FieldName("mean_annual_flood", Quantity::kFlow, u)] =
      Measure(c.mean_annual_flood_cfs, Quantity::kFlow, u);
  j["mean_annual_flood_given"] = o.mean_annual_flood_cfs.has_value();
  j["detection_delay_min"] = o.detection_delay_min;
  return j;
}

}  // namespace

// The columns read from `check` when their cells are asked for, not now, so `check` must outlive
// them; a temporary would leave them dangling. The index k is not checked and must be below the
// number of sections in `check`.
std::vector<SectionColumn> ConsequenceColumns(const BreachCheck& check, ExportUnits units) {
  // The lambdas capture this reference by reference, which binds them to the vector inside `check`
  // and not to the local name, so they remain usable after the return.
  const std::vector<SectionConsequence>& sections = check.sections;
  std::vector<SectionColumn> columns;
  // Looked up once and copied into the lambda. The product is formed in double and rounded to
  // float only at the end.
  const double factor = UnitFactor(Quantity::kUnitFlow, units);
  columns.push_back({"", FieldName("dv", Quantity::kUnitFlow, units),
                     [&sections, factor](std::size_t k) -> CellValue {
                       const std::optional<double>& dv = sections[k].dv_ft2_s;
                       // monostate marks a cell without a value, as distinct from a computed 0.
                       if (!dv) return std::monostate();
                       return static_cast<float>(*dv * factor);
                     }});
  columns.push_back({"", "severity", [&sections](std::size_t k) -> CellValue {
                       return std::string(SeverityId(sections[k].severity));
                     }});
  columns.push_back({"", "warning", [&sections](std::size_t k) -> CellValue {
                       const std::optional<WarningCategory>& w = sections[k].warning;
                       if (!w) return std::monostate();
                       return std::string(WarningId(*w));
                     }});
  return columns;
}

// `applicable` is only reported and skips nothing: the same keys are written whether it is true or
// false.
Json BreachCheckJson(const BreachCheck& c, ExportUnits u) {
  Json j;
  j["applicable"] = c.applicable;
  j["dam_type"] = c.kind ? Name(DamKindId(*c.kind)) : Json(nullptr);
  j["options"] = OptionsJson(c, u);
  j[FieldName("qdm", Quantity::kFlow, u)] = JsonNumber(InUnits(c.QDM, Quantity::kFlow, u));
  j["qdm_below_record"] = c.qdm_below_record;
  Json peaks = Json::array();
  for (const PeakEstimate& p : c.peaks) peaks.push_back(PeakJson(p, u));
  j["peak_relations"] = peaks;
  Json widths = Json::array();
  for (const WidthTimeEstimate& e : c.widths_times) widths.push_back(WidthTimeJson(e, u));
  j["width_time_relations"] = widths;
  j["agency_ranges"] = AgencyJson(c, u);
  return j;
}

std::vector<SectionColumn> BreachSectionColumns(const FloodResult& result, const BreachCheck& check,
                                                ExportUnits units) {
  std::vector<SectionColumn> columns = FloodSectionColumns(result, units);
  // The returned vector is the loop's own range, so it lives until the loop ends and its columns
  // can be moved out.
  for (SectionColumn& c : ConsequenceColumns(check, units)) columns.push_back(std::move(c));
  return columns;
}

// info.units governs the section columns and the breach part alike, so one document never mixes
// units.
Json BreachResultsJson(const FloodResult& result, const BreachCheck& check,
                       const ExportInfo& info) {
  Json doc = FloodResultJson(result, info, BreachSectionColumns(result, check, info.units));
  doc["breach_check"] = BreachCheckJson(check, info.units);
  return doc;
}

// One row per peak relation; without any, the text is the header line alone. The FieldName results
// serve both as column headings and as the keys for reading PeakJson.
std::string BreachRelationsCsv(const BreachCheck& check, ExportUnits units) {
  const std::string peak = FieldName("peak", Quantity::kFlow, units);
  const std::string low = FieldName("low", Quantity::kFlow, units);
  const std::string high = FieldName("high", Quantity::kFlow, units);
  std::string csv = "relation,name," + peak + "," + low + "," + high + ",qdm_position\n";
  for (const PeakEstimate& p : check.peaks) {
    // Being const, `j` can only be read by key, not extended, so the three names must be exactly
    // those PeakJson writes for the same units.
    const Json j = PeakJson(p, units);
    csv += std::string(RelationId(p.relation)) + "," +
           CsvQuoted(std::string(RelationName(p.relation))) + "," + CsvNumber(j[peak]) + "," +
           CsvNumber(j[low]) + "," + CsvNumber(j[high]) + "," +
           (p.qdm_position ? std::string(PositionId(*p.qdm_position)) : std::string()) + "\n";
  }
  return csv;
}

// The row count comes from `result`, while the consequence columns index the sections of `check`
// with the same k, so `check` needs at least as many sections, in the same order.
std::string BreachResultsCsv(const FloodResult& result, const BreachCheck& check,
                             ExportUnits units) {
  return CsvText(BreachSectionColumns(result, check, units), result.sections.size());
}

}  // namespace flumex
