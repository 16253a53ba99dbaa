// The metric values of the exports against factors written out here from
// their definitions (international foot, statute mile, acre of 43,560 ft2),
// so a factor the wrong way up (metres per km taken for km per metre) shows.
#include "export/export_units.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

TEST(ExportUnits, MetricValuesOfOneUsUnit) {
  struct Case {
    Quantity quantity;
    double si;  // one US unit in the metric unit
    const char* unit;
  };
  const Case cases[] = {
      {Quantity::kLength, 0.3048, "m"},
      {Quantity::kElevation, 0.3048, "m"},
      {Quantity::kRiverMile, 1.609344, "km"},
      {Quantity::kVolume, 43560 * 0.3048 * 0.3048 * 0.3048, "m3"},
      {Quantity::kArea, 43560 * 0.3048 * 0.3048 / 10000, "ha"},
      {Quantity::kFlow, 0.3048 * 0.3048 * 0.3048, "m3/s"},
      {Quantity::kVelocity, 0.3048, "m/s"},
      // 1 ft per mile: 0.3048 m over 1.609344 km, 0.189 m per km.
      {Quantity::kPerMile, 0.3048 / 1.609344, "m/km"},
      // 1 hour per mile: a mile is 1.609344 km, so 0.621 hours per km.
      {Quantity::kHoursPerMile, 1 / 1.609344, "h/km"},
      // Depth times velocity: 1 ft2/s is 0.0929 m2/s.
      {Quantity::kUnitFlow, 0.3048 * 0.3048, "m2/s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unit);
    EXPECT_FLOAT_EQ(InUnits(1.0f, c.quantity, ExportUnits::kSi), static_cast<float>(c.si));
    EXPECT_FLOAT_EQ(InUnits(250.0f, c.quantity, ExportUnits::kSi), static_cast<float>(250 * c.si));
    EXPECT_EQ(InUnits(250.0f, c.quantity, ExportUnits::kUs), 250.0f);
  }
  EXPECT_EQ(FieldName("bed_slope", Quantity::kPerMile, ExportUnits::kSi), "bed_slope_m_per_km");
  EXPECT_EQ(FieldName("travel_time", Quantity::kHoursPerMile, ExportUnits::kSi),
            "travel_time_h_per_km");
}

}  // namespace
}  // namespace flumex
