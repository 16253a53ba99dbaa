// Member streams: independent of each other, and the truncated normal of the
// right shape (redrawn beyond two sigma, not clipped).
#include "ensemble/random_streams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace flumex {
namespace {

TEST(RandomStreams, EachSeedAndMemberHasItsOwnStream) {
  std::set<std::uint32_t> first_outputs;
  for (std::uint64_t seed : {0u, 1u, 2u}) {
    for (std::uint64_t member = 0; member < 100; ++member) {
      pcg32 rng = MemberStream(seed, member);
      first_outputs.insert(rng());
    }
  }
  EXPECT_EQ(first_outputs.size(), 300u);
  // A stream is a function of the seed and the index alone.
  pcg32 a = MemberStream(7, 12345);
  pcg32 b = MemberStream(7, 12345);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a(), b());
}

TEST(RandomStreams, UniformsStayInsideTheOpenInterval) {
  pcg32 rng = MemberStream(3, 0);
  double lowest = 1, highest = 0, sum = 0;
  constexpr int kDraws = 100000;
  for (int i = 0; i < kDraws; ++i) {
    const double u = OpenUniform(rng);
    lowest = std::fmin(lowest, u);
    highest = std::fmax(highest, u);
    sum += u;
  }
  EXPECT_GT(lowest, 0.0);
  EXPECT_LT(highest, 1.0);
  EXPECT_NEAR(sum / kDraws, 0.5, 0.005);
}

// Moments of the standard normal truncated at +-2: the variance is
// 1 - 2 * 2 phi(2) / (2 Phi(2) - 1) = 0.7737, and 28.5 % of the draws lie
// beyond one sigma. Clipping instead of redrawing would give 0.920 and put
// 2.3 % of the draws on each limit.
TEST(RandomStreams, TruncatedNormalIsRedrawnBeyondTwoSigma) {
  constexpr int kDraws = 200000;
  double sum = 0, squares = 0, largest = 0;
  int beyond_one = 0, on_limit = 0;
  for (int i = 0; i < kDraws; ++i) {
    pcg32 rng = MemberStream(11, static_cast<std::uint64_t>(i));
    const double z = TruncatedStandardNormal(rng);
    sum += z;
    squares += z * z;
    largest = std::fmax(largest, std::fabs(z));
    if (std::fabs(z) > 1.0) ++beyond_one;
    if (std::fabs(z) == 2.0) ++on_limit;
  }
  EXPECT_LE(largest, 2.0);
  EXPECT_GT(largest, 1.99);
  EXPECT_EQ(on_limit, 0);
  EXPECT_NEAR(sum / kDraws, 0.0, 0.005);
  EXPECT_NEAR(squares / kDraws, 0.7737, 0.006);
  EXPECT_NEAR(static_cast<double>(beyond_one) / kDraws, 0.2848, 0.004);
}

}  // namespace
}  // namespace flumex
