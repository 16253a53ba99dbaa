// The report of the dynamic-wave routing, written after the classic results
// table: its own table with the same columns, the comparison of the two
// answers section by section, and the volume balance.
#pragma once

#include "core/record_sink.h"
#include "dynamic/dynamic_result.h"
#include "run/flood_result.h"

namespace flumex {

// When the routing stopped on a bad condition, the reason stands in place of
// the tables.
void WriteDynamicReport(RecordSink& out, const FloodResult& classic,
                        const dynamic::DynamicResult& d);

}  // namespace flumex
