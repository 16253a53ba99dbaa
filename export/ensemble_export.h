// The files of an ensemble, each built whole from the result value: the
// plain-text table, the JSON document and the CSV table of the sections, in
// the units asked for. Their lines and fields are documented in
// docs/ensemble.md.
#pragma once

#include <string>

#include "ensemble/ensemble_result.h"
#include "export/export_units.h"
#include "maps/map_answers.h"

namespace flumex {

std::string EnsembleTable(const EnsembleResult& r, ExportUnits units = ExportUnits::kUs);
// With `map`, the document's `map` object: the flood maps written beside it.
std::string EnsembleJson(const EnsembleResult& r, ExportUnits units = ExportUnits::kUs,
                         const maps::MapResult* map = nullptr);
std::string EnsembleCsv(const EnsembleResult& r, ExportUnits units = ExportUnits::kUs);

// The shortest decimal that reads back to the same float ("1234.5", "0.1").
std::string ShortestText(float value);

}  // namespace flumex
