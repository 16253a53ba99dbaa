// The two-thirds power of the hydraulic radius in Manning's relation: the
// float nearest the exact power, found from a table and a short series in
// double precision without calling the power function. The library's float
// power is within one unit in the last place of the exact power, so it is
// that float or one of its nearest neighbours.
#pragma once

#include <bit>
#include <cstdint>

namespace flumex {

// The exponent Manning's relation passes to the power function: 2/3 rounded to
// a float, a little above two thirds.
constexpr float kTwoThirds = 2.0f / 3.0f;

namespace radius_power_detail {

constexpr int kMantissaBits = 23;
constexpr int kIntervalBits = 7;
constexpr int kIntervals = 1 << kIntervalBits;
constexpr int kIntervalShift = kMantissaBits - kIntervalBits;

// Cube root of x in [1, 2) by Newton's method, to the last bits of a double.
constexpr double CubeRoot(double x) {
  double r = 1.2;
  for (int k = 0; k < 60; ++k) r = r - (r * r * r - x) / (3.0 * r * r);
  return r;
}

// ln x for x in [1, 2) from the series of 2 atanh((x - 1) / (x + 1)).
constexpr double Log(double x) {
  const double z = (x - 1.0) / (x + 1.0);
  double term = z, sum = 0.0;
  for (int k = 0; k < 40; ++k) {
    sum += term / (2 * k + 1);
    term *= z * z;
  }
  return 2.0 * sum;
}

constexpr double kLn2 = 0.69314718055994530942;
// The float exponent's excess over 2/3: R^excess = 1 + excess ln R to far
// below the float spacing for every float R.
constexpr double kExcess = static_cast<double>(kTwoThirds) - 2.0 / 3.0;

struct PowerTable {
  // By mantissa interval i, centre c = 1 + (i + 1/2) / 128:
  double root[kIntervals];    // c^(2/3)
  double step[kIntervals];    // 2^-23 / c: u = (m - c) / c from the mantissa offset
  double excess[kIntervals];  // excess * ln c
  // By biased exponent b, R = m 2^(b - 127):
  double scale[256];         // 2^(2 (b - 127) / 3)
  double scale_excess[256];  // excess * (b - 127) ln 2
};

constexpr PowerTable BuildPowerTable() {
  PowerTable t{};
  for (int i = 0; i < kIntervals; ++i) {
    const double c = 1.0 + (i + 0.5) / kIntervals;
    const double r = CubeRoot(c);
    t.root[i] = r * r;
    t.step[i] = 1.0 / (c * static_cast<double>(1 << kMantissaBits));
    t.excess[i] = kExcess * Log(c);
  }
  // 2^(1/3) and 2^(2/3).
  const double third = CubeRoot(2.0);
  const double two_thirds = third * third;
  for (int b = 0; b < 256; ++b) {
    const int k = b - 127;
    const int q = (k + 129) / 3 - 43;  // k = 3q + j, j in 0..2
    const int j = k - 3 * q;
    double s = 1.0;
    for (int n = 0; n < (q < 0 ? -q : q); ++n) s = q < 0 ? s / 4.0 : s * 4.0;
    if (j == 1) s *= two_thirds;
    if (j == 2) s *= 2.0 * third;
    t.scale[b] = s;
    t.scale_excess[b] = kExcess * k * kLn2;
  }
  return t;
}

inline constexpr PowerTable kTable = BuildPowerTable();

}  // namespace radius_power_detail

// The bits of the float nearest R^(2/3) (the float exponent's power), or 0
// for a radius that is not a normal positive float. The double-precision
// power behind it, c^(2/3) (1 + u)^(2/3) 2^(2k/3) with |u| < 2^-8 and the
// series to u^3, is within about 2^-36 of the exact power.
inline std::uint32_t NearestRadiusPowerBits(float R) {
  using namespace radius_power_detail;
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(R);
  const std::uint32_t b = bits >> kMantissaBits;
  if (b < 1 || b > 254) return 0;  // zero, subnormal, negative, infinite, NaN
  const std::uint32_t i = (bits >> kIntervalShift) & (kIntervals - 1);
  // Mantissa offset from the interval centre, in units of 2^-23.
  const auto offset = static_cast<std::int32_t>(bits & ((1u << kIntervalShift) - 1)) -
                      static_cast<std::int32_t>(1u << (kIntervalShift - 1));
  const double u = static_cast<double>(offset) * kTable.step[i];
  const double u2 = u * u;
  const double series = (1.0 + (2.0 / 3.0) * u) + u2 * (-1.0 / 9.0 + (4.0 / 81.0) * u);
  const double scale =
      kTable.scale[b] * kTable.root[i] * (1.0 + (kTable.scale_excess[b] + kTable.excess[i]));
  return std::bit_cast<std::uint32_t>(static_cast<float>(scale * series));
}

}  // namespace flumex
