// The dynamic-wave routing's results as data: its section columns (the
// classic names, for the CSV beside the classic ones) and its JSON object.
#pragma once

#include <string>
#include <vector>

#include "dynamic/dynamic_result.h"
#include "export/results_json.h"
#include "export/section_columns.h"
#include "run/flood_result.h"

namespace flumex {

// The columns of the dynamic routing's sections in the units, under the
// group ("" for the section objects of its own JSON, "dynamic" for the CSV
// columns dynamic_max_flow_cfs and so on): the classic columns without the
// jump, then time_max_flow_h and manning_n (the classic data set's n at the
// dynamic answer's maximum water surface). Every value is null when the
// routing stopped. The getters read r, which must outlive the columns.
std::vector<SectionColumn> DynamicSectionColumns(const FloodResult& classic,
                                                 const dynamic::DynamicResult& r, ExportUnits units,
                                                 const std::string& group);

// The "dynamic" object of the JSON document: the inflow used, whether the
// routing ran to its end (and why not), the time step, node and step counts,
// the base flow, the volume balance, the sections and the hydrographs of
// every section at the report step (time_h, flow_cfs, elevation_ft).
Json DynamicResultJson(const FloodResult& classic, const dynamic::DynamicResult& r,
                       ExportUnits units);

}  // namespace flumex
