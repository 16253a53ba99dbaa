// The CSV table of an ensemble: one header line, then one row per section.
#include <charconv>

#include "ensemble/percentiles.h"
#include "export/ensemble_export.h"

namespace flumex {
namespace {

struct Column {
  const char* name;
  const PercentileValues SectionBand::*values;
};
constexpr Column kQuantities[] = {
    {"max_flow_cfs", &SectionBand::max_flow_cfs},
    {"max_elevation_ft", &SectionBand::max_elevation_ft},
    {"max_depth_ft", &SectionBand::max_depth_ft},
    {"time_max_depth_h", &SectionBand::time_max_depth_h},
    {"time_flooding_h", &SectionBand::time_flooding_h},
};

std::string DoubleText(double value) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return ec == std::errc() ? std::string(text, end) : std::string("0");
}

}  // namespace

std::string EnsembleCsv(const EnsembleResult& r) {
  std::string out = "section,river_mile,invert_ft,flood_depth_ft";
  for (const Column& c : kQuantities) {
    for (double p : r.percentiles) out += std::string(",") + c.name + "_" + PercentileName(p);
  }
  out += ",members_flooded,probability_flooded\n";
  for (const SectionBand& s : r.sections) {
    out += std::to_string(s.section) + "," + ShortestText(s.river_mile) + "," +
           ShortestText(s.invert_ft) + "," + ShortestText(s.flood_depth_ft);
    for (const Column& c : kQuantities) {
      const PercentileValues& values = s.*c.values;
      for (std::size_t i = 0; i < r.percentiles.size(); ++i) {
        out += ",";
        if (!values.empty()) out += ShortestText(values[i]);
      }
    }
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
