// The JSON document of an ensemble, with the numbers as the shortest decimals
// that read back to the program's 32-bit values.
#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "ensemble/percentiles.h"
#include "export/ensemble_export.h"
#include "export/map_json.h"
#include "export/warning_json.h"
#include "flumex_version.h"

namespace flumex {
namespace {

using Json = nlohmann::ordered_json;

// The double nearest to the float's shortest decimal, which the JSON writer
// prints as that decimal again.
Json Number(float value) {
  // Widening the float directly would expose its binary digits: 0.1f as a double prints
  // 0.10000000149011612. Reading the text "0.1" back instead gives the double 0.1, whose shortest
  // decimal is "0.1" again.
  return Json(std::strtod(ShortestText(value).c_str(), nullptr));
}

// A computed value in the document's units.
Json Measure(float value, Quantity quantity, ExportUnits units) {
  // The value is converted and rounded to a float first and shortened afterwards, so a metric
  // number is as short as a US one: 250 ft becomes 76.2, not a long product.
  return Number(InUnits(value, quantity, units));
}

// The percentiles of one quantity, each written by `number` (a time as it is,
// a measure in the document's units); null when no member has a value.
template <typename Write>
Json Bands(const PercentileValues& values, const std::vector<double>& percentiles,
           const Write& number) {
  // Callers pass either no values at all or one for each percentile, in the same order, since the
  // loop below pairs them by index without a check.
  if (values.empty()) return Json(nullptr);
  Json out = Json::object();
  for (std::size_t i = 0; i < percentiles.size(); ++i) {
    // The ordered JSON type keeps the keys in the order of the request. A percentile that repeats
    // a name writes to the same key again.
    out[PercentileName(percentiles[i])] = number(values[i]);
  }
  return out;
}

// Quantity and units are captured by value because the returned function is used after this call
// has ended.
auto InUnitsOf(Quantity quantity, ExportUnits units) {
  return [quantity, units](float value) { return Measure(value, quantity, units); };
}

}  // namespace

// Without a precision, to_chars writes the fewest digits that read back to the same float, in
// fixed or scientific form, whichever is shorter, so 32 characters are ample. It adds no
// terminating zero, which is why the string is built from the range up to `end`.
std::string ShortestText(float value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

std::string EnsembleJson(const EnsembleResult& r, ExportUnits u, const maps::MapResult* map) {
  Json doc;
  doc["program"] = "FLUMEX";
  doc["version"] = kFlumexVersion;
  doc["data_set"] = r.data_set;
  doc["dam"] = r.dam_name;
  doc["river"] = r.river_name;
  doc["units"] = std::string(UnitsName(u));
  doc["members"] = r.members;
  // An empty members_file means that the members were drawn at random. Of "seed" and
  // "members_file" one is therefore null and the other filled, and "sampling" follows the seed.
  const bool drawn = r.members_file.empty();
  doc["seed"] = drawn ? Json(r.seed) : Json(nullptr);
  doc["members_file"] = drawn ? Json(nullptr) : Json(r.members_file);
  if (drawn) {
    // A braced list of pairs that each begin with a string becomes a JSON object. The truncation
    // is a constant here, not a field of the result, so it has to agree with the way members are
    // drawn.
    doc["sampling"] = {{"bw_sigma_log10", r.spread.bw_sigma},
                       {"tfm_sigma_log10", r.spread.tfm_sigma},
                       {"n_sigma_log10", r.spread.n_sigma},
                       {"vol_sigma_log10", r.spread.vol_sigma},
                       {"truncation_sigmas", 2}};
  } else {
    doc["sampling"] = nullptr;
  }
  // The failure time stays in minutes in both unit systems, so it takes a fixed key and Number,
  // while the width and volume get a suffix and a conversion that must name the same quantity.
  doc["centre"] = {{FieldName("breach_width", Quantity::kLength, u),
                    Measure(r.centre.bw_ft, Quantity::kLength, u)},
                   {"failure_time_min", Number(r.centre.tfm_min)},
                   {FieldName("volume", Quantity::kVolume, u),
                    Measure(r.centre.vol_acre_ft, Quantity::kVolume, u)}};
  doc["answer"] = r.dynamic ? "dynamic" : "classic";
  // The inflow kind has a meaning only for the dynamic answer; the classic answer writes null
  // whatever the field holds.
  doc["inflow"] = !r.dynamic                                     ? Json(nullptr)
                  : r.inflow == dynamic::InflowKind::kTriangular ? Json("triangular")
                                                                 : Json("breach");
  doc["percentiles"] = r.percentiles;
  doc["percentile_definition"] = kPercentileDefinition;
  doc["members_computed"] = r.members_computed;
  std::uint64_t refused_total = 0;
  // Starting from an empty object makes a run without refusals write {} where a default Json would
  // write null.
  Json refused = Json::object();
  for (const RefusedMembers& x : r.refused) {
    refused[x.reason] = x.members;
    refused_total += x.members;
  }
  doc["members_refused"] = refused_total;
  doc["refused"] = refused;
  doc["breach_width_limited"] = r.width_reduced;
  doc["warnings"] = WarningsJson(r.warnings, u == ExportUnits::kSi);
  // The key carries the unit, "qdm_cfs" or "qdm_m3s", so the name and the conversion must be given
  // the same quantity and units.
  doc[FieldName("qdm", Quantity::kFlow, u)] =
      Bands(r.qdm_cfs, r.percentiles, InUnitsOf(Quantity::kFlow, u));
  Json sections = Json::array();
  for (const SectionBand& s : r.sections) {
    Json x;
    x["section"] = s.section;
    x[FieldName("river", Quantity::kRiverMile, u)] = Measure(s.river_mile, Quantity::kRiverMile, u);
    x[FieldName("invert", Quantity::kElevation, u)] = Measure(s.invert_ft, Quantity::kElevation, u);
    x[FieldName("flood_depth", Quantity::kLength, u)] =
        Measure(s.flood_depth_ft, Quantity::kLength, u);
    x[FieldName("max_flow", Quantity::kFlow, u)] =
        Bands(s.max_flow_cfs, r.percentiles, InUnitsOf(Quantity::kFlow, u));
    x[FieldName("max_elevation", Quantity::kElevation, u)] =
        Bands(s.max_elevation_ft, r.percentiles, InUnitsOf(Quantity::kElevation, u));
    x[FieldName("max_depth", Quantity::kLength, u)] =
        Bands(s.max_depth_ft, r.percentiles, InUnitsOf(Quantity::kLength, u));
    // Times are hours in both systems, so Number itself is passed as the writer and no unit
    // conversion takes place.
    x["time_max_depth_h"] = Bands(s.time_max_depth_h, r.percentiles, Number);
    x["time_flooding_h"] = Bands(s.time_flooding_h, r.percentiles, Number);
    // Without a flood depth there is no threshold to count against. Null keeps that apart from a
    // true count or probability of zero.
    x["members_flooded"] = FloodDepthGiven(s) ? Json(s.members_flooded) : Json(nullptr);
    x["probability_flooded"] = FloodDepthGiven(s) ? Json(s.probability_flooded) : Json(nullptr);
    sections.push_back(std::move(x));
  }
  doc["sections"] = std::move(sections);
  // Without a map the key is left out altogether, unlike the fields above that are written as
  // null.
  if (map != nullptr) doc["map"] = MapJson(*map, u);
  // The writer throws on strings that are not valid UTF-8, so names and paths copied from the
  // result must be UTF-8.
  return doc.dump(2) + "\n";
}

}  // namespace flumex
