// The nearest float to R^(2/3): the library's float power lies within one
// step of it across the float range, and radii that are not normal positive
// floats get no estimate.
#include "hydraulics/radius_power.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace flumex {
namespace {

// Steps (units in the last place) from the estimate to the library's power.
std::int64_t StepsToLibraryPower(float R) {
  const auto library = std::bit_cast<std::uint32_t>(std::pow(R, kTwoThirds));
  return static_cast<std::int64_t>(library) - NearestRadiusPowerBits(R);
}

TEST(NearestRadiusPower, TheLibraryPowerIsWithinOneStepOverTheFloatRange) {
  std::mt19937 engine(23);
  auto rng = [&] { return static_cast<std::uint32_t>(engine()); };
  // Every binade, and more often the radii of rivers (a hundredth of a foot
  // to a few hundred feet).
  for (int k = 0; k < 1000000; ++k) {
    const std::uint32_t mantissa = rng() & 0x007FFFFFu;
    const std::uint32_t exponent = k % 2 == 0 ? 1 + rng() % 254 : 120 + rng() % 16;
    const float R = std::bit_cast<float>((exponent << 23) | mantissa);
    const std::int64_t steps = StepsToLibraryPower(R);
    ASSERT_LE(std::abs(steps), 1) << std::hexfloat << R;
  }
  // Exact powers of two (the ends of a binade, where the float spacing halves).
  for (int e = -126; e <= 127; ++e) {
    const float R = std::ldexp(1.0f, e);
    ASSERT_LE(std::abs(StepsToLibraryPower(R)), 1) << std::hexfloat << R;
    if (e > -126) {  // just below the smallest normal float is subnormal
      ASSERT_LE(std::abs(StepsToLibraryPower(std::nextafter(R, 0.0f))), 1) << std::hexfloat << R;
    }
  }
}

TEST(NearestRadiusPower, NoEstimateForRadiiThatAreNotNormalPositiveFloats) {
  const float cases[] = {0.0f,
                         -0.0f,
                         -1.0f,
                         std::numeric_limits<float>::denorm_min(),
                         std::numeric_limits<float>::min() / 2.0f,
                         std::numeric_limits<float>::infinity(),
                         std::nanf("")};
  for (float R : cases) EXPECT_EQ(NearestRadiusPowerBits(R), 0u) << R;
  EXPECT_NE(NearestRadiusPowerBits(std::numeric_limits<float>::min()), 0u);
  EXPECT_NE(NearestRadiusPowerBits(std::numeric_limits<float>::max()), 0u);
}

}  // namespace
}  // namespace flumex
