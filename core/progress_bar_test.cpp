// The progress line of a long job, and a bar that is not active writes nothing.
#include "core/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace flumex {
namespace {

// Checks the line's text for fixed inputs, then the bar's output with and without its thread. In
// the second case 250 of 1000 gives 5 marks, 250 / 0.5 gives 500/s, and the 1.5 s left are rounded
// up to 2.
TEST(ProgressLine, MembersRateAndTimeLeft) {
  const std::pair<std::string, std::string> cases[] = {
      {ProgressLine(0, 1000, "members", 0), "[....................]  0/1000 members"},
      {ProgressLine(250, 1000, "members", 0.5),
       "[#####...............]  250/1000 members  500/s  2 s left"},
      {ProgressLine(999, 1000, "members", 10),
       "[###################.]  999/1000 members  100/s  1 s left"},
      {ProgressLine(1000, 1000, "members", 4), "[####################]  1000/1000 members  250/s"},
      {ProgressLine(1, 10000, "data sets", 1),
       "[....................]  1/10000 data sets  1/s  9999 s left"},
      {ProgressLine(0, 0, "data sets", 0), "[####################]  0/0 data sets"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(ProgressBar, InactiveWritesNothing) {
  std::ostringstream err;
  std::atomic<std::uint64_t> done{5};
  { ProgressBar bar(err, done, 10, "members", false); }
  EXPECT_EQ(err.str(), "");
}

TEST(ProgressBar, ActiveEndsWithTheFinalCountOnItsOwnLine) {
  std::ostringstream err;
  std::atomic<std::uint64_t> done{0};
  {
    ProgressBar bar(err, done, 10, "members", true);
    // The thread may not have redrawn since this change; the destructor's Stop draws the final
    // count at the end of the block.
    done = 10;
  }
  const std::string text = err.str();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.back(), '\n');
  // Searched for rather than compared whole, because the number of redraws and the rate depend on
  // timing.
  EXPECT_NE(text.find("\r[####################]  10/10 members"), std::string::npos) << text;
}

}  // namespace
}  // namespace flumex
