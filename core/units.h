// Every conversion factor of the program and the coefficients with a unit
// that several models share, each defined once. The factors are exact by
// definition: the international foot is 0.3048 m, the statute mile 5280 ft
// and the acre 43560 ft2. Values are double; a 32-bit model takes the float
// nearest to each (hydraulics/hydraulic_constants.h), which is the float of
// the literal it has always used.
#pragma once

namespace flumex {

// Lengths, areas and volumes.
inline constexpr double kMetresPerFoot = 0.3048;                         // m/ft, international foot
inline constexpr double kFeetPerMile = 5280.0;                           // ft per statute mile
inline constexpr double kSquareFeetPerAcre = 43560.0;                    // ft2/acre
inline constexpr double kMetresPerUsSurveyFoot = 1200.0 / 3937.0;        // m per US survey foot
inline constexpr double kMetresPerMile = kFeetPerMile * kMetresPerFoot;  // m/mile
inline constexpr double kKilometresPerMile = kFeetPerMile * kMetresPerFoot / 1000.0;   // km/mile
inline constexpr double kSquareMetresPerSquareFoot = kMetresPerFoot * kMetresPerFoot;  // m2/ft2
inline constexpr double kCubicMetresPerCubicFoot =
    kMetresPerFoot * kMetresPerFoot * kMetresPerFoot;  // m3/ft3
inline constexpr double kCubicMetresPerAcreFoot =
    kSquareFeetPerAcre * kMetresPerFoot * kMetresPerFoot * kMetresPerFoot;  // m3/acre-ft
inline constexpr double kHectaresPerAcre =
    kSquareFeetPerAcre * kMetresPerFoot * kMetresPerFoot / 10000.0;  // ha/acre
// cfs per m3/s: the cubic feet in a cubic metre.
inline constexpr double kCfsPerCubicMetrePerSecond = 1.0 / kCubicMetresPerCubicFoot;

// Times.
inline constexpr double kSecondsPerMinute = 60.0;  // s/min
inline constexpr double kMinutesPerHour = 60.0;    // min/h
inline constexpr double kSecondsPerHour = 3600.0;  // s/h

// Coefficients in feet-second units.
inline constexpr double kGravityFeet = 32.2;  // ft/s2, acceleration of gravity
// Broad-crested weir: Q = 3.1 BW H^(3/2) (cfs, with BW and H in ft); the
// coefficient is in ft^(1/2)/s.
inline constexpr double kWeirCoefficient = 3.1;
// Manning's equation in feet units: V = (1.486 / n) R^(2/3) S^(1/2); the
// coefficient is in ft^(1/3)/s.
inline constexpr double kManningCoefficient = 1.486;

}  // namespace flumex
