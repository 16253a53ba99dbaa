// Physical constants and coefficients of the classic relations that several
// of them share, in the feet-second units of the model. Each is a 32-bit
// value, as the relations compute.
#pragma once

namespace flumex {

inline constexpr float kGravityFt = 32.2f;       // ft/s2, acceleration of gravity
inline constexpr float kSqFtPerAcre = 43560.0f;  // ft2 per acre
inline constexpr float kFtPerMile = 5280.0f;     // ft per mile

// Broad-crested weir: Q = 3.1 BW H^(3/2) (cfs, with BW and H in ft); the
// coefficient is in ft^(1/2)/s.
inline constexpr float kWeirCoef = 3.1f;

// Drawdown of the reservoir through the breach: C = 23.4 SA / BW (SA in
// acres, BW in ft); the coefficient is in h ft^(3/2) per acre.
inline constexpr float kDrawdownCoef = 23.4f;

// Critical slope of a reach: SC = 14.5 n^2 / Y^(1/3) (Y in ft), the
// coefficient being g / 1.486^2 in feet units (ft^(1/3)).
inline constexpr float kCriticalSlopeCoef = 14.5f;

}  // namespace flumex
