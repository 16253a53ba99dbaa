// Lines of a text held in memory, as a file of the same bytes gives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/record_format.h"

namespace flumex {
namespace {

TEST(TextLineSource, LinesEndWithLfOrCrLfAndALastLineNeedsNoEnd) {
  struct Case {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"C1\r\nC2\nC3", {"C1", "C2", "C3"}},
      {"C1\n", {"C1"}},
      {"\n\nC3\r\n", {"", "", "C3"}},
      {"A\rB\n", {"A\rB"}},  // a lone CR is part of the line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLineSource source(c.text);
    std::vector<std::string> lines;
    std::string line;
    while (source.ReadLine(line)) lines.push_back(line);
    EXPECT_EQ(lines, c.lines);
    EXPECT_FALSE(source.ReadLine(line));
  }
}

}  // namespace
}  // namespace flumex
