// The triangle's flow, its volume to a time and its shape from the classic
// figures.
#include "dynamic/triangular_inflow.h"

#include <algorithm>

#include "dynamic/reservoir_breach.h"

namespace flumex::dynamic {

double TriangularInflow::At(double t) const {
  if (t <= 0) return 0;
  if (t < rise_s) return peak_cfs * t / rise_s;
  if (t < rise_s + fall_s) return peak_cfs * (1 - (t - rise_s) / fall_s);
  return 0;
}

double TriangularInflow::CarriedBy(double t) const {
  if (t <= 0) return 0;
  if (t < rise_s) return 0.5 * peak_cfs * t * t / rise_s;
  const double falling = std::min(t - rise_s, fall_s);
  double V = 0.5 * peak_cfs * rise_s;
  if (fall_s > 0) V += peak_cfs * falling * (1 - 0.5 * falling / fall_s);
  return V;
}

TriangularInflow ClassicTriangle(double TFM_min, double VOL_acre_ft, double QDM_cfs,
                                 double QO_cfs) {
  TriangularInflow tr;
  tr.rise_s = std::max(0.0, TFM_min * kSecondsPerMinute);
  const double classic_peak = QDM_cfs - std::max(0.0, QO_cfs);
  const double volume = std::max(0.0, VOL_acre_ft) * kSquareFeetPerAcre;
  if (!(classic_peak > 0) || !(volume > 0)) return tr;
  // The base of a triangle of the classic peak holding the volume.
  const double base_s = 2.0 * volume / classic_peak;
  tr.fall_s = std::max(base_s - tr.rise_s, kLeastFallOfRise * tr.rise_s);
  tr.peak_cfs = tr.rise_s + tr.fall_s > 0 ? 2.0 * volume / (tr.rise_s + tr.fall_s) : 0.0;
  tr.peak_cfs = std::min(tr.peak_cfs, classic_peak);
  return tr;
}

}  // namespace flumex::dynamic
