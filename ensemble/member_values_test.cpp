// Member values: log-normal around the data set's values, fixed by a sigma of
// 0, and a member's data set as the input checks would leave it.
#include "ensemble/member_values.h"

#include <gtest/gtest.h>

#include <cmath>

#include "dataset/data_set_checks.h"

namespace flumex {
namespace {

// Three sections of three levels; section 1 has 300 ft of width at level 2,
// so breaches wider than 450 ft are cut by the limit of section 1.
DamDataSet Valley() {
  DamDataSet ds;
  ds.HDE = 1100.0f;
  ds.BME = 1000.0f;
  ds.VOL = 20000.0f;
  ds.BW = 200.0f;
  ds.TFM = 60.0f;
  ds.CMS = 0.3f;
  ds.NS = 3;
  ds.NCS = 3;
  for (int I = 1; I <= 3; ++I) {
    ds.D(I) = 2.0f * static_cast<float>(I - 1);
    for (int J = 1; J <= 3; ++J) {
      ds.HS(J, I) = 1000.0f + 20.0f * static_cast<float>(J - 1);
      ds.BS(J, I) = 150.0f * static_cast<float>(J);
      ds.CM(J, I) = 0.04f + 0.01f * static_cast<float>(J);
    }
  }
  ApplyDataSetDefaults(ds);
  return ds;
}

TEST(MemberValues, CentreIsTheDefaultedDataSet) {
  DamDataSet ds = Valley();
  const MemberValues c = CentreValues(ds);
  EXPECT_EQ(c.bw_ft, 200.0f);
  EXPECT_EQ(c.tfm_min, 60.0f);
  EXPECT_EQ(c.n_factor, 1.0f);
  EXPECT_EQ(c.vol_acre_ft, 20000.0f);
}

TEST(MemberValues, SigmaZeroFixesEveryValue) {
  const MemberValues centre{123.4f, 56.7f, 1.0f, 8910.0f};
  const SamplingSpread fixed{0, 0, 0, 0};
  for (std::uint64_t i = 0; i < 1000; ++i) {
    const MemberValues m = SampleMember(centre, fixed, 42, i);
    EXPECT_EQ(m.bw_ft, centre.bw_ft);
    EXPECT_EQ(m.tfm_min, centre.tfm_min);
    EXPECT_EQ(m.n_factor, centre.n_factor);
    EXPECT_EQ(m.vol_acre_ft, centre.vol_acre_ft);
  }
}

// log10(value / centre) / sigma is the truncated standard normal: within
// +-2, mean 0, variance 0.7737, for each value and its own sigma.
TEST(MemberValues, LogNormalInLog10UnitsTruncatedAtTwoSigma) {
  const MemberValues centre{300.0f, 30.0f, 1.0f, 5000.0f};
  const SamplingSpread spread{0.17, 0.5, 0.1, 0.3};
  constexpr int kMembers = 50000;
  const double sigmas[4] = {0.17, 0.5, 0.1, 0.3};
  double sum[4] = {}, squares[4] = {}, largest[4] = {};
  for (int i = 0; i < kMembers; ++i) {
    const MemberValues m = SampleMember(centre, spread, 5, static_cast<std::uint64_t>(i));
    const double z[4] = {
        std::log10(m.bw_ft / 300.0) / sigmas[0], std::log10(m.tfm_min / 30.0) / sigmas[1],
        std::log10(m.n_factor) / sigmas[2], std::log10(m.vol_acre_ft / 5000.0) / sigmas[3]};
    for (int k = 0; k < 4; ++k) {
      sum[k] += z[k];
      squares[k] += z[k] * z[k];
      largest[k] = std::fmax(largest[k], std::fabs(z[k]));
    }
  }
  for (int k = 0; k < 4; ++k) {
    EXPECT_LE(largest[k], 2.0 + 1e-5) << k;
    EXPECT_NEAR(sum[k] / kMembers, 0.0, 0.01) << k;
    EXPECT_NEAR(squares[k] / kMembers, 0.7737, 0.012) << k;
  }
}

TEST(MemberValues, DrawsDependOnSeedAndIndexOnly) {
  const MemberValues centre{300.0f, 30.0f, 1.0f, 5000.0f};
  const SamplingSpread spread;
  const MemberValues a = SampleMember(centre, spread, 9, 777);
  const MemberValues b = SampleMember(centre, spread, 9, 777);
  EXPECT_EQ(a.bw_ft, b.bw_ft);
  EXPECT_EQ(a.tfm_min, b.tfm_min);
  EXPECT_NE(SampleMember(centre, spread, 9, 778).bw_ft, a.bw_ft);
  EXPECT_NE(SampleMember(centre, spread, 10, 777).bw_ft, a.bw_ft);
  // A wider breach-width spread leaves the failure times and n as they were.
  SamplingSpread wider = spread;
  wider.bw_sigma = 0.3;
  const MemberValues c = SampleMember(centre, wider, 9, 777);
  EXPECT_NE(c.bw_ft, a.bw_ft);
  EXPECT_EQ(c.tfm_min, a.tfm_min);
  EXPECT_EQ(c.n_factor, a.n_factor);
}

TEST(MemberDataSet, TakesTheValuesAndScalesEveryManningN) {
  const DamDataSet base = Valley();
  const MemberDataSet m = MakeMemberDataSet(base, {250.0f, 12.0f, 1.5f, 30000.0f});
  EXPECT_EQ(m.ds.BW, 250.0f);
  EXPECT_FALSE(m.width_reduced);
  EXPECT_EQ(m.ds.TFM, 12.0f);
  EXPECT_EQ(m.ds.VOL, 30000.0f);
  for (int I = 1; I <= 3; ++I) {
    for (int J = 1; J <= 3; ++J) EXPECT_EQ(m.ds.CM(J, I), base.CM(J, I) * 1.5f) << I << J;
  }
  EXPECT_EQ(m.ds.CMS, 0.3f * 1.5f);
  // The area was a default from the volume, so it follows the member's.
  EXPECT_EQ(base.DEFMARK[6], '*');
  EXPECT_EQ(m.ds.SA, 2.0f * 30000.0f / 100.0f);
}

TEST(MemberDataSet, GivenAreaStays) {
  DamDataSet ds = Valley();
  ds.SA = 250.0f;
  ds.DEFMARK[6] = ' ';
  EXPECT_EQ(MakeMemberDataSet(ds, {200.0f, 60.0f, 1.0f, 30000.0f}).ds.SA, 250.0f);
}

struct WidthCase {
  float entered;
  float expected;
  bool reduced;
};

// The limit of section 1 (1.5 x 300 ft) applies to each member as to a run.
TEST(MemberDataSet, BreachWidthLimitPerMember) {
  const WidthCase cases[] = {
      {450.0f, 450.0f, false},
      {600.0f, 600.0f * 0.6666667f, true},
      {-600.0f, 600.0f, false},  // a negative width lifts the limit
      {-0.05f, -0.05f, false},   // too small to lift it: the run refuses it
  };
  const DamDataSet base = Valley();
  for (const WidthCase& c : cases) {
    const MemberDataSet m = MakeMemberDataSet(base, {c.entered, 60.0f, 1.0f, 20000.0f});
    EXPECT_EQ(m.ds.BW, c.expected) << c.entered;
    EXPECT_EQ(m.width_reduced, c.reduced) << c.entered;
  }
}

}  // namespace
}  // namespace flumex

namespace flumex {
namespace {

// A member with its own volume over a data set whose surface area was a
// default gets, bit for bit, the area the defaults give that volume.
TEST(MemberDataSet, ADefaultedAreaIsWhatTheDefaultsGiveTheMembersVolume) {
  DamDataSet raw = Valley();
  raw.SA = 0.0f;  // not given: a default from the volume
  DamDataSet defaulted = raw;
  ApplyDataSetDefaults(defaulted);
  ASSERT_EQ(DefMark(defaulted, kDefMarkSA), '*');
  for (const float vol : {12345.6f, 20000.0f, 3.0e7f, 0.37f}) {
    MemberValues values = CentreValues(defaulted);
    values.vol_acre_ft = vol;
    const DamDataSet member = MakeMemberDataSet(defaulted, values).ds;
    DamDataSet expected = raw;
    expected.VOL = vol;
    ApplyDataSetDefaults(expected);
    EXPECT_EQ(member.SA, expected.SA) << vol;
  }
  // An area the data set gave stays as given.
  DamDataSet given = Valley();
  given.SA = 500.0f;
  DefMark(given, kDefMarkSA) = ' ';
  MemberValues values = CentreValues(given);
  values.vol_acre_ft = 99999.0f;
  EXPECT_EQ(MakeMemberDataSet(given, values).ds.SA, 500.0f);
}

}  // namespace
}  // namespace flumex
