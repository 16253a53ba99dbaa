// The classic run's hydrograph at the dam as the inflow of a dynamic
// routing: a triangle above the base flow that rises over the failure time
// to its peak and falls so that it holds the reservoir's volume.
#pragma once

#include <array>

namespace flumex::dynamic {

// The shortest recession, in failure times: a reservoir too small to hold
// the classic triangle (its base 2 VOL / (QDM - QO) shorter than the rise and
// this) falls over this share of the rise, its peak lowered to hold VOL.
inline constexpr double kLeastFallOfRise = 0.25;

struct TriangularInflow {
  double rise_s = 0;    // s, from the start of the failure to the peak
  double fall_s = 0;    // s, from the peak back to the base flow
  double peak_cfs = 0;  // cfs, above the base flow

  // cfs above the base flow at time t_s.
  double At(double t_s) const;
  // ft3, the volume above the base flow carried by time t_s, integrated on
  // its own.
  double CarriedBy(double t_s) const;
  // s, the times where its slope changes: the peak and the end of the fall.
  std::array<double, 2> Corners() const { return {rise_s, rise_s + fall_s}; }
};

// The triangle of a failure time TFM (minutes), a reservoir volume VOL
// (acre-ft) and the classic peak QDM over the non-breach flow QO (cfs): it
// holds VOL exactly, peaks at TFM and falls once. Its peak is QDM - QO
// unless the reservoir is too small for that peak (kLeastFallOfRise).
TriangularInflow ClassicTriangle(double TFM_min, double VOL_acre_ft, double QDM_cfs, double QO_cfs);

}  // namespace flumex::dynamic
