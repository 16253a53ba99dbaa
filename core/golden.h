// Test helper: compares output with a reviewed golden file under the source
// tree. FLUMEX_UPDATE_GOLDEN=1 rewrites the golden file instead.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace flumex::testing {

// Compares a test's output byte for byte with a stored file and points at the first place where
// they part. A missing file counts as a failure. Failures go through ADD_FAILURE, so the calling
// test continues after them. Reading and writing both use binary mode, so newline translation can
// neither hide nor create a difference.
inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// relative_path is relative to the source tree, e.g. "run/testdata/x.out".
inline void ExpectMatchesGolden(const std::string& actual, const std::string& relative_path) {
  std::filesystem::path path = std::filesystem::path(FLUMEX_SOURCE_DIR) / relative_path;
  const char* update = std::getenv("FLUMEX_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  if (!std::filesystem::exists(path)) {
    ADD_FAILURE() << "golden file " << relative_path
                  << " is missing; run with FLUMEX_UPDATE_GOLDEN=1 and review it";
    return;
  }
  std::string expected = ReadFileBytes(path);
  if (expected == actual) return;
  std::size_t line = 1, column = 1, k = 0;
  for (; k < expected.size() && k < actual.size() && expected[k] == actual[k]; ++k) {
    if (expected[k] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  auto line_at = [](const std::string& s, std::size_t pos) {
    // Starting at pos - 1 makes a difference on a newline show the line which that newline ends.
    // At pos 0 the subtraction would wrap around.
    std::size_t begin = s.rfind('\n', pos == 0 ? 0 : pos - 1);
    begin = begin == std::string::npos ? 0 : begin + 1;
    std::size_t end = s.find('\n', pos);
    return s.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
  };
  ADD_FAILURE() << relative_path << " differs at line " << line << ", column " << column
                << "\n  expected: " << line_at(expected, k)
                << "\n  actual:   " << line_at(actual, k)
                << "\n(FLUMEX_UPDATE_GOLDEN=1 rewrites it; review the change)";
}

}  // namespace flumex::testing
