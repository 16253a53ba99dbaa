// The JSON and CSV of a computed run.
#include "export/run_outputs.h"

#include "export/breach_results.h"
#include "export/dynamic_export.h"
#include "export/map_json.h"
#include "export/results_csv.h"
#include "export/section_columns.h"

namespace flumex {

// Assembles the data output of one run from the breach cross-check's document or table, adding the
// dynamic routing when there is one. The JSON can also carry the flood maps; the CSV has no place
// for them. A null pointer leaves its part out.
std::string RunJsonText(const FloodResult& result, const BreachCheck& check, const ExportInfo& info,
                        const dynamic::DynamicResult* routed, const maps::MapResult* map) {
  Json doc = BreachResultsJson(result, check, info);
  if (routed != nullptr) doc["dynamic"] = DynamicResultJson(result, *routed, info.units);
  if (map != nullptr) doc["map"] = MapJson(*map, info.units);
  return JsonText(doc);
}

std::string RunCsvText(const FloodResult& result, const BreachCheck& check, ExportUnits units,
                       const dynamic::DynamicResult* routed) {
  if (routed == nullptr) return BreachResultsCsv(result, check, units);
  // The dynamic routing's values as columns of their own in every row.
  std::vector<SectionColumn> columns = BreachSectionColumns(result, check, units);
  // Appended after the breach columns, so those keep their positions whether or not the run was
  // routed.
  for (SectionColumn& c : DynamicSectionColumns(result, *routed, units, "dynamic")) {
    columns.push_back(std::move(c));
  }
  return CsvText(columns, result.sections.size());
}

}  // namespace flumex
