// Lengths, areas and volumes between the terrain's units and the cards' feet,
// miles and acres: every factor written once, exactly as defined.
#pragma once

namespace flumex::units {

inline constexpr double kMetresPerFoot = 0.3048;                     // m/ft (international foot)
inline constexpr double kMetresPerUsSurveyFoot = 1200.0 / 3937.0;    // m per US survey foot
inline constexpr double kFeetPerMile = 5280.0;                       // ft/mile
inline constexpr double kMetresPerMile = kFeetPerMile * 0.3048;      // m/mile
inline constexpr double kSquareFeetPerAcre = 43560.0;                // ft2/acre
inline constexpr double kCubicFeetPerAcreFoot = kSquareFeetPerAcre;  // ft3 per acre-ft

}  // namespace flumex::units
