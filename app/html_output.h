// The --html output of the command-line runs: the flood report document of a
// computed run, with its plot screens, put in place as a file.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "ensemble/ensemble_command.h"
#include "report/html_report.h"
#include "run/flood_result.h"

namespace flumex {

// Writes the document for the run of the data set file `dataset` to path,
// with the parts of the extras given.
// False, with a message on err, when the file cannot be written; screens
// that cannot be drawn leave a note in the document and a message on err.
bool WriteHtmlOutput(const FloodResult& result, const std::string& dataset,
                     const std::vector<std::string>& warnings, const std::string& path,
                     std::ostream& err, const ReportExtras& extras = {});

// "flumex ensemble ... --html FILE": the ensemble command, then the document
// of the data set's classic run with the ensemble's bands. The ensemble's
// exit status, or 1 when the document cannot be written.
int RunEnsembleWithHtml(const EnsembleOptions& options, const std::string& html_path,
                        std::ostream& out, std::ostream& err, bool err_is_terminal);

// "flumex ensemble": its outputs checked against each other, then the
// ensemble command, with the document when html_path is not empty. 2 when
// two outputs name one file or the document is asked for on standard output.
int RunEnsembleSubcommand(const EnsembleOptions& options, const std::string& html_path,
                          std::ostream& out, std::ostream& err, bool err_is_terminal);

}  // namespace flumex
