// Test helpers of the dynamic-wave routing: a data set file read and checked
// as a run without questions reads it, and the data sets of the examples.
#pragma once

#include <string>
#include <vector>

#include "run/data_set_file_test_support.h"

namespace flumex::dynamic::testing {

using flumex::testing::SourcePath;

// The data sets every check of physical sense runs on.
inline std::vector<std::string> ExampleDataSets() {
  return {"examples/earthdam.dat",         "examples/archdam.dat",
          "examples/gravity.dat",          "run/testdata/instant_failure.dat",
          "run/testdata/small_valley.dat", "run/testdata/valley_25_sections.dat",
          "run/testdata/valley_50x8.dat"};
}

// The data set of a file, checked and defaulted, HS as elevations.
using flumex::testing::ReadCheckedDataSet;

}  // namespace flumex::dynamic::testing
