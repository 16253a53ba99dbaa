// What a computed run writes as data, the same for a single run and for every
// dam of a batch: the JSON document and the CSV sections with the breach
// cross-check at its default choices and, when it was routed, the
// dynamic-wave answer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "breach/breach_check.h"
#include "dynamic/dynamic_result.h"
#include "export/results_json.h"
#include "maps/map_answers.h"
#include "run/flood_result.h"
#include "study/run_study.h"

namespace flumex {

// routed: the dynamic answer, or null; map: the flood maps made, or null.
std::string RunJsonText(const FloodResult& result, const BreachCheck& check, const ExportInfo& info,
                        const dynamic::DynamicResult* routed, const maps::MapResult* map = nullptr);
std::string RunCsvText(const FloodResult& result, const BreachCheck& check, ExportUnits units,
                       const dynamic::DynamicResult* routed);

}  // namespace flumex
