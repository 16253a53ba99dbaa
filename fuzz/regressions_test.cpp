// Every input the fuzzers found a fault with, kept under
// fuzz/regressions/<target>/, runs clean through its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_targets.h"
#include "run/flood_run_test_support.h"

namespace flumex::fuzz {
namespace {

TEST(FuzzRegressions, EveryKeptInputRunsCleanThroughItsTarget) {
  const std::filesystem::path root = testing::SourcePath("fuzz/regressions");
  std::size_t inputs = 0;
  for (const FuzzTarget& target : AllFuzzTargets()) {
    const std::filesystem::path folder = root / target.name;
    // A target with no kept inputs yet has no folder and is passed over without failing.
    if (!std::filesystem::is_directory(folder)) continue;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // directory_iterator promises no order; sorting makes the runs and their failures come in the
    // same order each time.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
      // Made anew for each input, since data set runs and the console dialog write files.
      testing::ScratchFolder scratch;
      const std::string bytes = testing::ReadFileBytes(file);
      const std::string finding =
          target.run({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      // EXPECT rather than ASSERT, so one finding does not keep the remaining inputs from running.
      EXPECT_EQ(finding, "") << target.name << "/" << file.filename().string();
      ++inputs;
    }
  }
  // Without this count a wrong root would skip every target and pass.
  EXPECT_GT(inputs, 0u) << "no regression inputs under " << root;
}

}  // namespace
}  // namespace flumex::fuzz
