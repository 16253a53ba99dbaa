// What the fuzz targets look for in a data set file run as the command line
// runs it: the report, the console messages and the results.
#pragma once

#include <string>

#include "run/data_set_run.h"

namespace flumex::fuzz {

// What went wrong in the run (empty when nothing did): a value that is not a
// finite number, a byte of the file echoed as it is, a question promised to a
// run without questions. echoed_words: the data set itself holds "nan" or
// "inf", which its names may echo.
std::string FileRunFindings(const DataSetRun& run, bool echoed_words = false);

// Runs the data set file with the plot data prepared and looks for findings.
std::string RunAndCheck(const std::string& path, bool echoed_words = false);

}  // namespace flumex::fuzz
