// Conversion factors of the exported quantities.
#include "export/export_units.h"

#include "core/units.h"

namespace flumex {
namespace {

struct QuantityUnits {
  std::string_view us_suffix;
  std::string_view si_suffix;
  double factor;  // US value times factor is the metric value
};

QuantityUnits UnitsOf(Quantity quantity) {
  switch (quantity) {
    case Quantity::kLength:
    case Quantity::kElevation:
      return {"_ft", "_m", kMetresPerFoot};
    case Quantity::kRiverMile:
      return {"_mile", "_km", kKilometresPerMile};
    case Quantity::kVolume:
      return {"_acre_ft", "_m3", kCubicMetresPerAcreFoot};
    case Quantity::kArea:
      return {"_acres", "_ha", kHectaresPerAcre};
    case Quantity::kFlow:
      return {"_cfs", "_m3s", kCubicMetresPerCubicFoot};
    case Quantity::kVelocity:
      return {"_fps", "_ms", kMetresPerFoot};
    case Quantity::kPerMile:
      return {"_ft_per_mile", "_m_per_km", kMetresPerFoot / kKilometresPerMile};
    case Quantity::kHoursPerMile:
      return {"_h_per_mile", "_h_per_km", 1.0 / kKilometresPerMile};
  }
  return {"", "", 1.0};
}

}  // namespace

std::string FieldName(std::string_view base, Quantity quantity, ExportUnits units) {
  const QuantityUnits u = UnitsOf(quantity);
  std::string name(base);
  name += units == ExportUnits::kUs ? u.us_suffix : u.si_suffix;
  return name;
}

float InUnits(float value, Quantity quantity, ExportUnits units) {
  if (units == ExportUnits::kUs) return value;
  return static_cast<float>(static_cast<double>(value) * UnitsOf(quantity).factor);
}

std::string_view UnitsName(ExportUnits units) {
  return units == ExportUnits::kUs ? "us" : "si";
}

}  // namespace flumex
