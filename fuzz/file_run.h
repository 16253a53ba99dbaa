// What the fuzz targets look for in a data set file loaded and studied as
// the command line does it: the report, the console messages and the
// results.
#pragma once

#include <string>

#include "study/load_data_set.h"
#include "study/study.h"

namespace flumex::fuzz {

// What went wrong in the study (empty when nothing did): a value that is not
// a finite number, a byte of the file echoed as it is, a question put to a
// run without questions. echoed_words: the data set itself holds "nan" or
// "inf", which its names may echo.
std::string FileRunFindings(const LoadedDataSet& loaded, const Study& study,
                            bool echoed_words = false);

// Loads and studies the data set file with the plot data prepared and looks
// for findings.
std::string RunAndCheck(const std::string& path, bool echoed_words = false);

}  // namespace flumex::fuzz
