// The `map` object of a study's JSON: the files each answer's flood map
// wrote, the flooded area and cells, the sections too short for the flood and
// the people at risk by hazard class and warning category.
#pragma once

#include "export/export_units.h"
#include "export/results_json.h"
#include "maps/map_answers.h"

namespace flumex {

Json MapJson(const maps::MapResult& map, ExportUnits units);

}  // namespace flumex
