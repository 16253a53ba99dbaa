// The values that make one ensemble member differ from the data set: the
// breach width, the failure time, one factor on every Manning n, and the
// reservoir volume.
#pragma once

#include <cstdint>

#include "dataset/dam_data_set.h"

namespace flumex {

struct MemberValues {
  float bw_ft = 0;        // ft, breach width before the limit of section 1 (negative lifts it)
  float tfm_min = 0;      // minutes, time for the breach to develop
  float n_factor = 1;     // factor on every Manning n of every level and on the dead-storage n
  float vol_acre_ft = 0;  // acre-ft, reservoir volume
};

// The data set's own values after its defaults (BW before the limit of
// section 1): the centre the members are drawn around.
MemberValues CentreValues(const DamDataSet& defaulted);

// Standard deviations of the log10 of each value; 0 fixes the value.
struct SamplingSpread {
  double bw_sigma = 0.17;
  double tfm_sigma = 0.5;
  double n_sigma = 0.1;
  double vol_sigma = 0;
};

// The largest spread accepted, in log10 units (a factor of 10^4 at two
// standard deviations).
inline constexpr double kMaxSigma = 2.0;

// The values of member `index` (0-based) of the ensemble with `seed`: each
// is the centre times 10^(sigma z), z a standard normal deviate truncated at
// two standard deviations. The four deviates are drawn in the order BW, TFM,
// n, VOL from the member's own stream whatever the sigmas are, so changing
// one spread leaves the draws of the others as they were.
MemberValues SampleMember(const MemberValues& centre, const SamplingSpread& spread,
                          std::uint64_t seed, std::uint64_t index);

// A member as a data set: the defaulted data set with the member's values,
// the surface area recomputed from the volume when the data set's area was
// a default, and the breach width limit of section 1 applied as the input
// checks apply it.
struct MemberDataSet {
  DamDataSet ds;
  bool width_reduced = false;  // the limit of section 1 cut the member's breach width
};
MemberDataSet MakeMemberDataSet(const DamDataSet& defaulted, const MemberValues& values);

}  // namespace flumex
