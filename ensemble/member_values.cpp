// Drawing a member's values and turning them into the member's data set.
#include "ensemble/member_values.h"

#include <algorithm>
#include <cmath>

#include "dataset/data_set_checks.h"
#include "ensemble/random_streams.h"

namespace flumex {
namespace {

// The centre times 10^(sigma z), in double, rounded once to float; a sigma
// of 0 gives the centre itself.
float Spread(float centre, double sigma, double z) {
  if (sigma == 0.0) return centre;
  return static_cast<float>(static_cast<double>(centre) * std::pow(10.0, sigma * z));
}

}  // namespace

MemberValues CentreValues(const DamDataSet& defaulted) {
  return {defaulted.BW, defaulted.TFM, 1.0f, defaulted.VOL};
}

MemberValues SampleMember(const MemberValues& centre, const SamplingSpread& spread,
                          std::uint64_t seed, std::uint64_t index) {
  pcg32 rng = MemberStream(seed, index);
  const double z_bw = TruncatedStandardNormal(rng);
  const double z_tfm = TruncatedStandardNormal(rng);
  const double z_n = TruncatedStandardNormal(rng);
  const double z_vol = TruncatedStandardNormal(rng);
  return {Spread(centre.bw_ft, spread.bw_sigma, z_bw),
          Spread(centre.tfm_min, spread.tfm_sigma, z_tfm),
          Spread(centre.n_factor, spread.n_sigma, z_n),
          Spread(centre.vol_acre_ft, spread.vol_sigma, z_vol)};
}

MemberDataSet MakeMemberDataSet(const DamDataSet& defaulted, const MemberValues& values) {
  MemberDataSet member{defaulted, false};
  DamDataSet& ds = member.ds;
  ds.TFM = values.tfm_min;
  ds.VOL = values.vol_acre_ft;
  // The area the defaults computed from the volume follows the member's
  // volume, by the defaults' own rule.
  if (DefMark(ds, kDefMarkSA) == '*') ds.SA = SurfaceAreaFromVolume(ds);
  if (values.n_factor != 1.0f) {
    const int NS = std::clamp(ds.NS, 0, kMaxSections);
    const int NCS = std::clamp(ds.NCS, 0, kMaxLevels);
    for (int I = 1; I <= NS; ++I) {
      for (int J = 1; J <= NCS; ++J) ds.CM(J, I) *= values.n_factor;
    }
    ds.CMS *= values.n_factor;
  }
  const BreachWidthLimit limit = LimitBreachWidth(ds, values.bw_ft);
  ds.BW = limit.BW;
  member.width_reduced = limit.reduced;
  return member;
}

}  // namespace flumex
