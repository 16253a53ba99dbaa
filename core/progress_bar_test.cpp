// The progress line: bar, count, rate and time left; silent when disabled.
#include "core/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace flumex {
namespace {

TEST(ProgressBar, LineShowsCountRateAndTimeLeft) {
  struct Case {
    std::size_t done, total;
    double elapsed;
    const char* line;
  };
  const Case cases[] = {
      {0, 100, 0.0, "[..............................] 0/100 members  0/s  --:-- left"},
      {50, 100, 10.0, "[###############...............] 50/100 members  5/s  00:10 left"},
      {100, 100, 4.0, "[##############################] 100/100 members  25/s  00:00 left"},
      {1, 10000, 1.0, "[..............................] 1/10000 members  1/s  2:46:39 left"},
      {0, 0, 0.0, "[##############################] 0/0 members  0/s  --:-- left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressBar::Line(c.done, c.total, "members", c.elapsed), c.line);
  }
}

TEST(ProgressBar, DisabledBarWritesNothing) {
  std::ostringstream out;
  {
    ProgressBar bar(out, 10, "members", false);
    for (int k = 0; k < 10; ++k) bar.Advance();
    bar.Finish();
  }
  EXPECT_EQ(out.str(), "");
}

TEST(ProgressBar, EnabledBarEndsWithTheFinalCountOnItsOwnLine) {
  std::ostringstream out;
  {
    ProgressBar bar(out, 3, "data sets", true);
    bar.Advance(3);
  }
  const std::string text = out.str();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_NE(text.rfind("3/3 data sets"), std::string::npos) << text;
}

}  // namespace
}  // namespace flumex
