// The hazard classes of Smith, Davey & Cox (2014) as a table of limits.
#include "maps/hazard.h"

#include <array>

namespace flumex::maps {
namespace {

struct HazardLimits {
  HazardClass hazard;
  double depth_m;   // m, deepest water of the class
  double velocity;  // m/s, fastest water of the class
  double dv_m2_s;   // m2/s, largest depth x velocity of the class
};

constexpr std::array<HazardLimits, 5> kLimits = {{
    {HazardClass::kH1, 0.3, 2.0, 0.3},
    {HazardClass::kH2, 0.5, 2.0, 0.6},
    {HazardClass::kH3, 1.2, 2.0, 0.6},
    {HazardClass::kH4, 2.0, 2.0, 1.0},
    {HazardClass::kH5, 4.0, 4.0, 4.0},
}};

}  // namespace

HazardClass HazardOf(double depth_m, double velocity_m_s) {
  if (depth_m <= 0.0) return HazardClass::kNone;
  const double dv = depth_m * velocity_m_s;
  for (const HazardLimits& l : kLimits) {
    if (depth_m <= l.depth_m && velocity_m_s <= l.velocity && dv <= l.dv_m2_s) return l.hazard;
  }
  return HazardClass::kH6;
}

const char* HazardName(HazardClass hazard) {
  constexpr std::array<const char*, 7> kNames = {"", "H1", "H2", "H3", "H4", "H5", "H6"};
  return kNames[static_cast<std::size_t>(hazard)];
}

}  // namespace flumex::maps
