// Random numbers of an ensemble member: each member draws from its own PCG
// stream, chosen by the member's index and seeded by the ensemble seed, so a
// member's values do not depend on which thread computes it or in what order.
#pragma once

#include <cstdint>
#include <pcg_random.hpp>

namespace flumex {

// The generator of member `index` (0-based) of the ensemble with `seed`: the
// stream is selected by the index (PCG streams, O'Neill 2014), the starting
// state by the seed and the index mixed together.
pcg32 MemberStream(std::uint64_t seed, std::uint64_t index);

// Uniform on the open interval (0, 1), from 53 bits of two outputs.
double OpenUniform(pcg32& rng);

// A standard normal deviate (Box and Muller 1958): one per pair of uniforms.
double StandardNormal(pcg32& rng);

// Draws beyond it are thrown away (two standard deviations).
inline constexpr double kTruncationLimit = 2.0;

// A standard normal deviate truncated to [-2, 2]: a draw beyond is thrown
// away and drawn again, never clipped.
double TruncatedStandardNormal(pcg32& rng);

}  // namespace flumex
