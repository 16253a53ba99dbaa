// Flood hazard of people, vehicles and buildings at a place from its depth
// and velocity: the hazard classes of Australian Rainfall and Runoff (Smith,
// Davey & Cox 2014; ARR 2019 Book 6, Chapter 7, Guideline 7-3).
#pragma once

#include <cstdint>

namespace flumex::maps {

// H1 (generally safe) to H6 (all buildings vulnerable to failure); 0 is no
// class (dry, or not a number).
enum class HazardClass : std::uint8_t { kNone = 0, kH1 = 1, kH2, kH3, kH4, kH5, kH6 };

// The first class whose depth, velocity and depth-velocity limits all hold,
// depth in m and velocity in m/s; H6 beyond H5's limits. A depth that is not
// positive has no class; a value that is not a number falls in H6.
HazardClass HazardOf(double depth_m, double velocity_m_s);

// "H1" to "H6", "" for kNone.
const char* HazardName(HazardClass hazard);

}  // namespace flumex::maps
