// The dimensionless routing curves as the peak attenuation reads them: the
// table of peak-flow ratios by distance, and the bounds on the ratio.
#pragma once

#include <array>

namespace flumex::routing_curve_detail {

inline constexpr int kRows = 6;
inline constexpr int kColumns = 15;  // 5 * (family - 1) + curve

// Dimensionless distances X / XC of the rows, held multiplied by 10.
inline constexpr std::array<float, kRows> kDistance10 = {0.0001f, 10.0f,  30.0f,
                                                         50.0f,   100.0f, 200.0f};

// Peak-flow ratios in percent; row r, column c = 5 * (family - 1) + curve.
// Family 1 stands for Froude number 0.25, 2 for 0.50, 3 for 0.75; curve k for
// volume parameter k.
inline constexpr std::array<std::array<float, kColumns>, kRows> kPeakPercent = {{
    {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100},
    {56, 74, 85, 90, 93, 73, 83, 92, 95, 97, 78, 91, 94, 95, 97},
    {32, 49, 64, 74, 81, 53, 66, 79, 86, 90, 58, 75, 83, 87, 91},
    {20, 35, 50, 62, 71, 43, 57, 70, 79, 84, 47, 62, 74, 81, 86},
    {12, 24, 35, 45, 53, 30, 42, 54, 64, 71, 34, 48, 60, 69, 76},
    {7, 13, 20, 26, 31, 20, 28, 36, 43, 50, 24, 34, 44, 53, 60},
}};

inline constexpr float kLogFloor = -3.0f;  // ln of the smallest ratio in percent
inline constexpr float kMaxRatio = 0.99f;  // the routed peak stays below the dam's peak
inline constexpr float kFullPercent = 100.0f;

}  // namespace flumex::routing_curve_detail
