// Conversion factors of the exported quantities.
#include "export/export_units.h"

#include "core/units.h"

namespace flumex {
namespace {

struct QuantityUnits {
  // The views point at string literals, which last for the whole run, so a copy of this struct can
  // be returned and its texts handed on by UnitLabel.
  std::string_view us_suffix;
  std::string_view si_suffix;
  double factor;  // US value times factor is the metric value
  std::string_view us_label;
  std::string_view si_label;
};

// The one place that ties a quantity to its suffixes, factor and labels; the functions below all
// read from it. A new quantity needs a case here.
QuantityUnits UnitsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kLength:
      return {"_ft", "_m", kMetresPerFoot, "ft", "m"};
    case Quantity::kElevation:
      return {"_ft", "_m", kMetresPerFoot, "ft-msl", "m-msl"};
    case Quantity::kRiverMile:
      return {"_mile", "_km", kKilometresPerMile, "mi", "km"};
    case Quantity::kVolume:
      return {"_acre_ft", "_m3", kCubicMetresPerAcreFoot, "acre-ft", "m³"};
    case Quantity::kArea:
      return {"_acres", "_ha", kHectaresPerAcre, "acres", "ha"};
    case Quantity::kFlow:
      return {"_cfs", "_m3s", kCubicMetresPerCubicFoot, "cfs", "m³/s"};
    case Quantity::kVelocity:
      return {"_fps", "_ms", kMetresPerFoot, "ft/s", "m/s"};
    case Quantity::kPerMile:
      // Feet become metres and miles become kilometres, so one factor is divided by the other: 10
      // ft per mile is 10 * 0.3048 / 1.609344, about 1.89 m per km.
      return {"_ft_per_mile", "_m_per_km", kMetresPerFoot / kKilometresPerMile, "ft/mi", "m/km"};
    case Quantity::kHoursPerMile:
      // The mile is below the line, so its factor is inverted: 1 hour per mile is about 0.621
      // hours per km.
      return {"_h_per_mile", "_h_per_km", 1.0 / kKilometresPerMile, "h/mi", "h/km"};
    case Quantity::kUnitFlow:
      return {"_ft2_s", "_m2_s", kSquareMetresPerSquareFoot, "ft²/s", "m²/s"};
  }
  // Reached only by a value outside the enumeration. The factor of 1 leaves numbers unchanged and
  // keeps the division in FromUnits away from zero.
  return {"", "", 1.0, "", ""};
}

}  // namespace

std::string FieldName(std::string_view base, Quantity quantity, ExportUnits units) {
  const QuantityUnits u = UnitsOf(quantity);
  std::string name(base);
  name += units == ExportUnits::kUs ? u.us_suffix : u.si_suffix;
  return name;
}

float InUnits(float value, Quantity quantity, ExportUnits units) {
  // US values come back bit for bit, with no arithmetic in between.
  if (units == ExportUnits::kUs) return value;
  // The product is formed in double and rounded once, to the nearest float.
  return static_cast<float>(static_cast<double>(value) * UnitFactor(quantity, units));
}

double UnitFactor(Quantity quantity, ExportUnits units) {
  return units == ExportUnits::kUs ? 1.0 : UnitsOf(quantity).factor;
}

std::string_view UnitLabel(Quantity quantity, ExportUnits units) {
  const QuantityUnits u = UnitsOf(quantity);
  return units == ExportUnits::kUs ? u.us_label : u.si_label;
}

double FromUnits(double value, Quantity quantity, ExportUnits units) {
  // 76.2 m divided by 0.3048 gives 250 ft back; for US units the divisor is 1.
  return value / UnitFactor(quantity, units);
}

std::string_view UnitsName(ExportUnits units) {
  return units == ExportUnits::kUs ? "us" : "si";
}

}  // namespace flumex
