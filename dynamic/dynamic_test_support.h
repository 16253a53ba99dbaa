// Test helpers of the dynamic-wave routing: a data set file read and checked
// as a run without questions reads it, and the data sets of the examples.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "dataset/dam_data_set.h"
#include "run/file_data_set_source.h"

namespace flumex::dynamic::testing {

inline std::string SourcePath(const std::string& relative) {
  return (std::filesystem::path(FLUMEX_SOURCE_DIR) / relative).string();
}

// The data sets every check of physical sense runs on.
inline std::vector<std::string> ExampleDataSets() {
  return {"examples/earthdam.dat",         "examples/archdam.dat",
          "examples/gravity.dat",          "run/testdata/instant_failure.dat",
          "run/testdata/small_valley.dat", "run/testdata/valley_25_sections.dat",
          "run/testdata/valley_50x8.dat"};
}

// The data set of a file, checked and defaulted, HS as elevations.
inline DamDataSet LoadCheckedDataSet(const std::string& path) {
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_batch(true);
  Session session(console);
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() /
      ("flumex-dynamic-test-" + std::to_string(::getpid()) + ".out");
  session.files.ch5.Open(path);
  session.files.ch6.Open(report.string());
  DamDataSet ds;
  DataInput input;
  FileDataSetSource source;
  source.Obtain(session, ds, input);
  CloseAllFiles(session);
  std::filesystem::remove(report);
  return ds;
}

}  // namespace flumex::dynamic::testing
