// Small guards that keep the undefined corners of the hydraulic relations
// (no slope, no area, a value beyond the float range) finite.
#pragma once

#include <cmath>
#include <cstdint>

namespace flumex::hydraulics_detail {

// Square root of a friction slope; a slope that is not downhill (S <= 0)
// drives no flow.
inline float SlopeRoot(float S) {
  return S > 0.0f ? std::sqrt(S) : 0.0f;
}

// x when it is a finite number, otherwise the fallback.
inline float FiniteOr(float x, float fallback) {
  return std::isfinite(x) ? x : fallback;
}

// Truncation toward zero of a real that may lie outside the integer range
// (a volume or Froude parameter of a broken section): not-a-number gives 0,
// magnitudes beyond a million are held there.
inline std::int32_t TruncToInt(float x) {
  if (!(x == x)) return 0;
  constexpr float kLimit = 1.0e6f;
  if (x > kLimit) x = kLimit;
  if (x < -kLimit) x = -kLimit;
  return static_cast<std::int32_t>(x);
}

}  // namespace flumex::hydraulics_detail
