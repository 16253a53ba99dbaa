// The --html output of the commands: the flood report document of a computed
// run, with its plot screens, put in place as a file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "report/html_report.h"
#include "run/flood_result.h"

namespace flumex {

// Writes the document for the run of the data set file `dataset` to path,
// with the parts of the extras given, its figures in the units.
// False, with a message on err, when the file cannot be written; screens
// that cannot be drawn leave a note in the document and a message on err.
bool WriteHtmlOutput(const FloodResult& result, const std::string& dataset,
                     const std::vector<Warning>& warnings, const std::string& path,
                     std::ostream& err, const ReportExtras& extras = {},
                     ExportUnits units = ExportUnits::kUs);

}  // namespace flumex
