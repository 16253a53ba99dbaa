// Flood severity and warning-time categories at their boundaries.
#include "breach/flood_severity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace flumex {
namespace {

// Checks the severity and warning functions at and just beside their limits, including values that
// are not numbers. Each function is called directly with plain numbers, so no flood run is needed.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SeverityDv, PeakAboveTheMeanAnnualFloodPerFootOfWidth) {
  // (5000 - 1000) / 80 is 50; a peak below the mean annual flood gives a negative DV, not an empty
  // one.
  EXPECT_EQ(SeverityDv(5000.0, 1000.0, 80.0), 50.0);
  EXPECT_EQ(SeverityDv(500.0, 1000.0, 100.0), -5.0);
  EXPECT_EQ(SeverityDv(5000.0, 1000.0, 0.0), std::nullopt);
  EXPECT_EQ(SeverityDv(5000.0, 1000.0, -1.0), std::nullopt);
}

TEST(SeverityOf, LowOnlyBelowBothTenFeetAndFiftyFt2PerSecond) {
  struct Case {
    double depth_ft;
    std::optional<double> dv;
    Severity severity;
  };
  // One value at its limit is enough for medium, even with the other at 0. A NaN depth or DV also
  // counts as medium, while a missing DV leaves the depth to decide.
  const Case cases[] = {
      {9.99, 49.99, Severity::kLow},
      {10.0, 0.0, Severity::kMedium},
      {0.0, 50.0, Severity::kMedium},
      {25.0, 120.0, Severity::kMedium},
      {9.99, -5.0, Severity::kLow},
      {9.99, std::nullopt, Severity::kLow},
      {10.0, std::nullopt, Severity::kMedium},
      {kNaN, 0.0, Severity::kMedium},
      {0.0, kNaN, Severity::kMedium},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SeverityOf(c.depth_ft, c.dv), c.severity)
        << c.depth_ft << " ft, DV " << c.dv.value_or(-999.0);
  }
}

TEST(WarningOf, FifteenAndSixtyMinutesAreSomeWarning) {
  struct Case {
    double minutes;
    WarningCategory warning;
  };
  const Case cases[] = {
      {-5.0, WarningCategory::kNone},  {0.0, WarningCategory::kNone},
      {14.99, WarningCategory::kNone}, {15.0, WarningCategory::kSome},
      {60.0, WarningCategory::kSome},  {60.01, WarningCategory::kAdequate},
      {kNaN, WarningCategory::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(WarningOf(c.minutes), c.warning) << c.minutes;
}

}  // namespace
}  // namespace flumex
