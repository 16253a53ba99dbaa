// The results of a run with its breach cross-check as data: the run's JSON
// document with a "breach_check" object and, in every section, the flood
// severity and warning time; the CSV sections with the same three columns.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "breach/breach_check.h"
#include "export/results_json.h"
#include "export/section_columns.h"

namespace flumex {

// dv_ft2_s (dv_m2_s in metric; null without a top width), severity ("low",
// "medium") and warning ("none", "some", "adequate"; null when the section is
// not flooded). The getters read check, which must outlive the columns.
std::vector<SectionColumn> ConsequenceColumns(const BreachCheck& check, ExportUnits units);

// The run's section columns followed by the cross-check's.
std::vector<SectionColumn> BreachSectionColumns(const FloodResult& result, const BreachCheck& check,
                                                ExportUnits units);

// The "breach_check" object, in the units.
Json BreachCheckJson(const BreachCheck& check, ExportUnits units);

// The run's document with the cross-check of check = CheckBreach(result, ...).
Json BreachResultsJson(const FloodResult& result, const BreachCheck& check, const ExportInfo& info);

// One CSV row per published peak relation of the cross-check: its id, its
// name, the peak, the 95 % band's low and high ends (empty where the
// relation has no band) and QDM's position against the band; flows in the
// units, each number written as the JSON writes it.
std::string BreachRelationsCsv(const BreachCheck& check, ExportUnits units);

// The run's CSV sections with the cross-check's columns.
std::string BreachResultsCsv(const FloodResult& result, const BreachCheck& check,
                             ExportUnits units);

}  // namespace flumex
