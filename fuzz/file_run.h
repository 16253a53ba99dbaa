// A data set file run as the command line runs it, with what the fuzz targets
// look at kept: the report, the console messages and the results.
#pragma once

#include <string>

#include "catalog/catalog_record.h"
#include "run/run_results.h"

namespace flumex::fuzz {

struct FileRun {
  bool completed = false;  // the report was written to its end
  std::string report;
  std::string console;  // the messages on the data set and the refusals
  RunResults results;   // with the plot data prepared
  CatalogRecord record;
};

// Runs the data set file in the working folder, the report going to a file
// beside it.
FileRun RunDataSetFile(const std::string& path);

// What went wrong in the run (empty when nothing did): a value that is not a
// finite number, a byte of the file echoed as it is, a question promised to a
// run without questions.
std::string FileRunFindings(const FileRun& run);

}  // namespace flumex::fuzz
