// The depth classes of the flood maps' polygons and of the people at risk:
// 0-1, 1-3, 3-6, 6-10 and over 10 ft (0-0.3, 0.3-1, 1-2, 2-3 and over 3 m).
#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace flumex::maps {

// The upper limits of the classes (the last class is open above).
inline constexpr std::array<double, 4> kDepthClassesFt = {1, 3, 6, 10};
inline constexpr std::array<double, 4> kDepthClassesM = {0.3, 1, 2, 3};
inline constexpr int kDepthClassCount = 5;

// The class (1 to 5) of a positive depth in feet, or metres with si.
inline int DepthClassOf(double depth, bool si) {
  const auto& limits = si ? kDepthClassesM : kDepthClassesFt;
  int cls = 1;
  while (cls <= static_cast<int>(limits.size()) &&
         depth > limits[static_cast<std::size_t>(cls - 1)]) {
    ++cls;
  }
  return cls;
}

// The range of a class as the maps name it ("1-3 ft", ">3 m").
inline std::string DepthRange(int cls, bool si) {
  const std::array<const char*, 5> ft = {"0-1 ft", "1-3 ft", "3-6 ft", "6-10 ft", ">10 ft"};
  const std::array<const char*, 5> m = {"0-0.3 m", "0.3-1 m", "1-2 m", "2-3 m", ">3 m"};
  return (si ? m : ft)[static_cast<std::size_t>(cls - 1)];
}

}  // namespace flumex::maps
