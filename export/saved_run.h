// A run's results read back from the JSON document `flumex run --json`
// wrote, as its flood maps take them: every section's answer, the dynamic
// answer and its stage hydrographs, the point of interest.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_units.h"
#include "maps/answer_water.h"
#include "maps/map_answers.h"

namespace flumex {

struct SavedRun {
  ExportUnits units = ExportUnits::kUs;  // of the document's values
  std::string data_set;                  // the data set's path as the document names it
  maps::AnswersToMap answers;            // without ensemble members
  std::vector<maps::SectionAnswer> classic_sections;  // the classic answer as the document holds it
};

// Reads the document `text` of the file `name`. nullopt with a message
// beginning with the name and the field ("r.json: sections[3].max_flow_cfs:
// missing") when it is no JSON, no run's results of this schema version, or
// a value the maps need is missing or wrong.
std::optional<SavedRun> ReadSavedRun(std::string_view text, const std::string& name,
                                     std::string& error);

// ReadSavedRun of a file; a file that cannot be read is said so.
std::optional<SavedRun> ReadSavedRunFile(const std::string& path, std::string& error);

}  // namespace flumex
