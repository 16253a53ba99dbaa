// The dynamic routing's hydrographs as CSV (see hydrographs_csv.h).
#include "export/hydrographs_csv.h"

#include "export/number_text.h"

namespace flumex {
namespace {

// A value as the CSV holds it: the shortest decimal, empty when not a number.
std::string Cell(float value) {
  const std::string text = FloatText(value);
  return text == "null" ? std::string() : text;
}

}  // namespace

std::string HydrographsCsv(const dynamic::DynamicResult& r, ExportUnits units) {
  if (r.hydrographs.empty()) return {};
  const std::string flow = FieldName("flow", Quantity::kFlow, units);
  const std::string elevation = FieldName("elevation", Quantity::kElevation, units);
  std::string csv = "time_h";
  for (std::size_t k = 1; k <= r.hydrographs.size(); ++k) {
    csv += "," + flow + "_" + std::to_string(k) + "," + elevation + "_" + std::to_string(k);
  }
  csv += "\n";
  // Every section is reported at the same times.
  const std::vector<double>& times = r.hydrographs.front().time_h;
  for (std::size_t j = 0; j < times.size(); ++j) {
    csv += Cell(static_cast<float>(times[j]));
    for (const dynamic::SectionHydrograph& h : r.hydrographs) {
      const bool has = j < h.flow_cfs.size() && j < h.elevation_ft.size();
      csv += ",";
      if (has) csv += Cell(InUnits(static_cast<float>(h.flow_cfs[j]), Quantity::kFlow, units));
      csv += ",";
      if (has) {
        csv += Cell(InUnits(static_cast<float>(h.elevation_ft[j]), Quantity::kElevation, units));
      }
    }
    csv += "\n";
  }
  return csv;
}

}  // namespace flumex
