// Physical constants and coefficients of the classic relations that several
// of them share, in the feet-second units of the model. Each is a 32-bit
// value, as the relations compute: the float nearest to the program's one
// factor (core/units.h), or a coefficient of the classic relations alone.
#pragma once

#include "core/units.h"

namespace flumex {

inline constexpr float kGravityFt = static_cast<float>(kGravityFeet);          // ft/s2
inline constexpr float kSqFtPerAcre = static_cast<float>(kSquareFeetPerAcre);  // ft2 per acre
inline constexpr float kFtPerMile = static_cast<float>(kFeetPerMile);          // ft per mile

// Broad-crested weir, Q = 3.1 BW H^(3/2) (ft^(1/2)/s).
inline constexpr float kWeirCoef = static_cast<float>(kWeirCoefficient);

// Manning's coefficient of the normal depth and the section properties
// (ft^(1/3)/s).
inline constexpr float kManningCoefUs = static_cast<float>(kManningCoefficient);
// The same coefficient rounded to 1.49, as the classic relations of the
// routing parameters and the flood times take it (ft^(1/3)/s).
inline constexpr float kManningCoefRounded = 1.49f;

// h cfs per acre-ft, twice the square feet of an acre over the seconds of an
// hour: the base of a triangular hydrograph holding the volume.
inline constexpr float kTriangleBase =
    static_cast<float>(2.0 * kSquareFeetPerAcre / kSecondsPerHour);

// Drawdown of the reservoir through the breach: C = 23.4 SA / BW (SA in
// acres, BW in ft); the coefficient is in h ft^(3/2) per acre.
inline constexpr float kDrawdownCoef = 23.4f;

// Critical slope of a reach: SC = 14.5 n^2 / Y^(1/3) (Y in ft), the
// coefficient being g / 1.486^2 in feet units (ft^(1/3)).
inline constexpr float kCriticalSlopeCoef = 14.5f;

}  // namespace flumex
