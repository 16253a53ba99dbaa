// The results of a run as JSON: the program and data set, the dam, the breach,
// every cross section, the point of interest and the warnings. The document is
// built as a value that other results extend with objects of their own before
// it is written.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "export/export_units.h"
#include "export/section_columns.h"
#include "run/flood_result.h"

namespace flumex {

// The version of the run's document, its "schema_version": raised when a
// field changes its meaning or goes away (new fields leave it as it is), so
// that a reader of saved results knows what it reads.
inline constexpr int kResultsSchemaVersion = 1;

// What the document says beside the results.
struct ExportInfo {
  std::string version;   // the program's version
  std::string data_set;  // the data set's path as given
  ExportUnits units = ExportUnits::kUs;
  std::vector<Warning> warnings;  // the input checks' warnings, in order
};

// Numbers are stored as doubles holding the computed float exactly (and are
// written back as that float's shortest decimal by JsonText).
using Json = nlohmann::ordered_json;

// The document of a classic run, keys in the order they are written.
Json FloodResultJson(const FloodResult& result, const ExportInfo& info);

// The same document with the sections written from columns (the classic
// run's with the columns of other results appended).
Json FloodResultJson(const FloodResult& result, const ExportInfo& info,
                     const std::vector<SectionColumn>& columns);

// The section objects from a column table: one object per row, the columns
// of a group gathered in an object of that name (null when all its values
// are null).
Json SectionsJson(const std::vector<SectionColumn>& columns, std::size_t rows);

// A value for the document: the float, or null when it is not finite.
Json JsonNumber(float value);

// The document as text, indented by two blanks and ended by a line end;
// numbers as the shortest decimals that read back to the same float.
std::string JsonText(const Json& document);

}  // namespace flumex
