// Member streams and the normal deviates drawn from them.
#include "ensemble/random_streams.h"

#include <cmath>
#include <numbers>

namespace flumex {
namespace {

// The finaliser of SplitMix64 (Steele, Lea and Flood 2014): neighbouring
// inputs give unrelated outputs.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

}  // namespace

pcg32 MemberStream(std::uint64_t seed, std::uint64_t index) {
  // Streams of neighbouring increments start alike, so the starting state
  // is mixed from the seed and the index as well.
  return pcg32(Mix(seed ^ Mix(index)), index);
}

double OpenUniform(pcg32& rng) {
  const std::uint64_t high = rng();
  const std::uint64_t low = rng();
  const std::uint64_t bits = ((high << 32) | low) >> 11;  // 53 bits
  // (bits + 0.5) / 2^53 lies strictly inside (0, 1).
  return (static_cast<double>(bits) + 0.5) * 0x1.0p-53;
}

double StandardNormal(pcg32& rng) {
  const double u1 = OpenUniform(rng);
  const double u2 = OpenUniform(rng);
  return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

double TruncatedStandardNormal(pcg32& rng) {
  // Beyond two standard deviations lie 4.6 % of the draws: the loop takes
  // 1.05 draws on average.
  for (;;) {
    const double z = StandardNormal(rng);
    if (std::fabs(z) <= kTruncationLimit) return z;
  }
}

}  // namespace flumex
