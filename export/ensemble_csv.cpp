// The CSV table of an ensemble: one header line, then one row per section.
#include <charconv>
#include <optional>

#include "ensemble/percentiles.h"
#include "export/ensemble_export.h"

namespace flumex {
namespace {

// A quantity's percentile columns; a time is in hours in both units.
struct Column {
  const char* base;
  std::optional<Quantity> quantity;
  // A pointer to member, so that one table entry can read its values from whichever section's band
  // is being written.
  const PercentileValues SectionBand::*values;
};
// The header and the rows both loop over this table, so its order is the column order and an added
// entry appears in both.
constexpr Column kQuantities[] = {
    {"max_flow", Quantity::kFlow, &SectionBand::max_flow_cfs},
    {"max_elevation", Quantity::kElevation, &SectionBand::max_elevation_ft},
    {"max_depth", Quantity::kLength, &SectionBand::max_depth_ft},
    {"time_max_depth_h", std::nullopt, &SectionBand::time_max_depth_h},
    {"time_flooding_h", std::nullopt, &SectionBand::time_flooding_h},
};

std::string ColumnName(const Column& c, ExportUnits units) {
  return c.quantity ? FieldName(c.base, *c.quantity, units) : std::string(c.base);
}

float ValueIn(float value, const Column& c, ExportUnits units) {
  return c.quantity ? InUnits(value, *c.quantity, units) : value;
}

std::string DoubleText(double value) {
  char text[32];
  // Without a format or precision, to_chars writes the shortest text that reads back to the same
  // double, which fits in 32 characters.
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string EnsembleCsv(const EnsembleResult& r, ExportUnits u) {
  // The section column is put in front of the base name, so the unit ending lands on the river
  // part: "section,river_mile" or "section,river_km".
  std::string out = FieldName("section,river", Quantity::kRiverMile, u) + "," +
                    FieldName("invert", Quantity::kElevation, u) + "," +
                    FieldName("flood_depth", Quantity::kLength, u);
  for (const Column& c : kQuantities) {
    // One column per percentile within each quantity, as in max_flow_cfs_p5, max_flow_cfs_p50.
    for (double p : r.percentiles) out += "," + ColumnName(c, u) + "_" + PercentileName(p);
  }
  out += ",members_flooded,probability_flooded\n";
  for (const SectionBand& s : r.sections) {
    out += std::to_string(s.section) + "," +
           ShortestText(InUnits(s.river_mile, Quantity::kRiverMile, u)) + "," +
           ShortestText(InUnits(s.invert_ft, Quantity::kElevation, u)) + "," +
           ShortestText(InUnits(s.flood_depth_ft, Quantity::kLength, u));
    for (const Column& c : kQuantities) {
      const PercentileValues& values = s.*c.values;
      for (std::size_t i = 0; i < r.percentiles.size(); ++i) {
        out += ",";
        // The comma is already written, so an empty band still fills its columns: three
        // percentiles give ",,,". A band that is not empty must hold one value per percentile, in
        // the same order.
        if (!values.empty()) out += ShortestText(ValueIn(values[i], c, u));
      }
    }
    // Without a flood depth there is nothing to exceed, so both cells stay empty. A 0 would claim
    // that no member flooded.
    if (FloodDepthGiven(s)) {
      out += "," + std::to_string(s.members_flooded) + "," + DoubleText(s.probability_flooded);
    } else {
      out += ",,";
    }
    out += "\n";
  }
  return out;
}

}  // namespace flumex
