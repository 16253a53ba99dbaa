// The progress line, and a bar that is not active writes nothing.
#include "ensemble/progress_bar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace flumex {
namespace {

// Compares formatted progress lines with exact text, then checks what a bar leaves on its stream
// when inactive and when active. The bar tests put the bar in an inner scope, because its
// destructor stops it and the stream is read only after that.
TEST(ProgressLine, MembersRateAndTimeLeft) {
  // 250 members in 0.5 s are 500/s, and the 750 left need 1.5 s, shown as 2. At 999 of 1000 the
  // last cell stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {ProgressLine(0, 1000, 0), "[....................]  0/1000 members"},
      {ProgressLine(250, 1000, 0.5), "[#####...............]  250/1000 members  500/s  2 s left"},
      {ProgressLine(999, 1000, 10), "[###################.]  999/1000 members  100/s  1 s left"},
      {ProgressLine(1000, 1000, 4), "[####################]  1000/1000 members  250/s"},
  };
  for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
}

TEST(MemberProgressBar, InactiveWritesNothing) {
  std::ostringstream err;
  std::atomic<std::uint64_t> done{5};
  { MemberProgressBar bar(err, done, 10, false); }
  EXPECT_EQ(err.str(), "");
}

TEST(MemberProgressBar, ActiveEndsWithTheFinalCountOnItsOwnLine) {
  std::ostringstream err;
  std::atomic<std::uint64_t> done{0};
  {
    MemberProgressBar bar(err, done, 10, true);
    done = 10;
  }
  const std::string text = err.str();
  ASSERT_GE(text.size(), 2u);
  EXPECT_EQ(text.back(), '\n');
  // Searched for rather than compared whole, because how many earlier redraws precede the final
  // one depends on timing.
  EXPECT_NE(text.find("\r[####################]  10/10 members"), std::string::npos) << text;
}

}  // namespace
}  // namespace flumex
