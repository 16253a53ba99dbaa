// The sections of a run as CSV: one header line of column names, then one row
// per cross section; an empty field where the value is null.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "export/section_columns.h"

namespace flumex {

// rows: the number of sections. Lines end with LF; a text holding a comma, a
// quote or a line end is quoted.
std::string CsvText(const std::vector<SectionColumn>& columns, std::size_t rows);

// The classic run's sections in the units.
std::string FloodResultCsv(const FloodResult& result, ExportUnits units);

}  // namespace flumex
