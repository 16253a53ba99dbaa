// Agency ranges by dam type, their envelope and the limit test.
#include "breach/agency_ranges.h"

#include <gtest/gtest.h>

#include <optional>

namespace flumex {
namespace {

// Besides the three valid codes, the test takes the nearest value on either side of them, 3 and
// -1.
TEST(DamKindOf, OnlyTheThreeDamTypes) {
  EXPECT_EQ(DamKindOf(0), DamKind::kEarth);
  EXPECT_EQ(DamKindOf(1), DamKind::kConcreteGravity);
  EXPECT_EQ(DamKindOf(2), DamKind::kConcreteArch);
  EXPECT_EQ(DamKindOf(3), std::nullopt);
  EXPECT_EQ(DamKindOf(-1), std::nullopt);
}

TEST(AgencyEnvelope, WidestLimitsOfEveryType) {
  struct Case {
    DamKind kind;
    WidthBasis basis;
    std::optional<double> width_low, width_high, time_low_h, time_high_h;
  };
  // The limits can be compared exactly, because the envelope picks numbers from the tables and
  // does no arithmetic on them. The gravity and arch cases also show that a missing limit stays
  // missing, on the width side for one and on the time side for the other.
  const Case cases[] = {
      {DamKind::kEarth, WidthBasis::kDamHeight, 0.5, 5.0, 0.1, 4.0},
      {DamKind::kConcreteGravity, WidthBasis::kCrestLength, std::nullopt, 0.5, 0.1, 0.5},
      {DamKind::kConcreteArch, WidthBasis::kCrestLength, 0.8, 1.0, std::nullopt, 0.1},
  };
  for (const Case& c : cases) {
    const AgencyRange e = AgencyEnvelopeOf(c.kind);
    EXPECT_EQ(WidthBasisOf(c.kind), c.basis);
    EXPECT_EQ(e.width_low, c.width_low);
    EXPECT_EQ(e.width_high, c.width_high);
    EXPECT_EQ(e.time_low_h, c.time_low_h);
    EXPECT_EQ(e.time_high_h, c.time_high_h);
  }
}

// Checks both ends and a value just beyond each, then leaves out one limit at a time: without a
// lower limit 0.0 passes, and without an upper one even 1e30 does.
TEST(WithinLimits, EndsIncludedAndMissingLimitsOpen) {
  EXPECT_TRUE(WithinLimits(1.0, 1.0, 2.0));
  EXPECT_TRUE(WithinLimits(2.0, 1.0, 2.0));
  EXPECT_FALSE(WithinLimits(0.999, 1.0, 2.0));
  EXPECT_FALSE(WithinLimits(2.001, 1.0, 2.0));
  EXPECT_TRUE(WithinLimits(0.0, std::nullopt, 2.0));
  EXPECT_TRUE(WithinLimits(1e30, 1.0, std::nullopt));
}

}  // namespace
}  // namespace flumex
