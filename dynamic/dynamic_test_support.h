// Test helpers of the dynamic-wave routing: a data set file read and checked
// as a run without questions reads it, and the data sets of the examples.
#pragma once

#include <cmath>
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

// Prismatic rectangular channels in uniform flow, narrow to wide, smooth to rough.
struct UniformFlowCase {
  double width_ft, n, S, Q_cfs;
};
inline std::vector<UniformFlowCase> UniformFlowCases() {
  return {{100, 0.030, 0.001, 1000}, {400, 0.060, 0.004, 50000}, {20, 0.013, 0.0002, 15}};
}

// Normal depth of a wide rectangular channel, R = A / B = y:
// Q = 1.486/n b y^(5/3) S^(1/2).
inline double WideChannelNormalDepth(const UniformFlowCase& c) {
  return std::pow(c.Q_cfs * c.n / (1.486 * c.width_ft * std::sqrt(c.S)), 0.6);
}

}  // namespace flumex::dynamic::testing
