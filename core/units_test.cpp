// The conversion factors against their values by definition, worked out
// independently of the expressions that define them.
#include "core/units.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

TEST(Units, FactorsAreTheExactValuesOfTheDefinitions) {
  const struct {
    const char* name;
    double factor;
    double exact;  // from the definitions, worked out by hand
  } cases[] = {
      {"km per mile", kKilometresPerMile, 1.609344},
      {"m2 per ft2", kSquareMetresPerSquareFoot, 0.09290304},
      {"m3 per ft3", kCubicMetresPerCubicFoot, 0.028316846592},
      {"m3 per acre-ft", kCubicMetresPerAcreFoot, 1233.48183754752},
      {"ha per acre", kHectaresPerAcre, 0.40468564224},
      {"cfs per m3/s", kCfsPerCubicMetrePerSecond, 35.31466672148859},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.factor, c.exact, 1e-15 * c.exact) << c.name;
  }
  EXPECT_DOUBLE_EQ(kCfsPerCubicMetrePerSecond * kCubicMetresPerCubicFoot, 1.0);
  EXPECT_DOUBLE_EQ(kSecondsPerMinute * kMinutesPerHour, kSecondsPerHour);
}

}  // namespace
}  // namespace flumex
