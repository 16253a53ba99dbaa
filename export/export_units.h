// The units of the outputs: the program's own (US customary) or metric. The
// classic report is never converted; every other output (JSON, CSV, the
// ensemble's table, the flood report document, the maps) is.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace flumex {

enum class ExportUnits : std::int8_t { kUs, kSi };

// What a value measures, with its US unit, its name suffix in each system
// and the factor from US to metric.
enum class Quantity : std::int8_t {
  kLength,        // ft -> m
  kElevation,     // ft-msl -> m above mean sea level
  kRiverMile,     // miles -> km, the distance along the river from the dam
  kVolume,        // acre-ft -> m3
  kArea,          // acres -> ha
  kFlow,          // cfs -> m3/s
  kVelocity,      // ft/s -> m/s
  kPerMile,       // ft per mile -> m per km
  kHoursPerMile,  // hours per mile -> hours per km
  kUnitFlow,      // ft2/s -> m2/s, the flow per unit width (depth times velocity)
};

// The name of a field: base plus the suffix of its quantity in the units
// ("max_flow" -> "max_flow_cfs" or "max_flow_m3s"). A river mile is named
// "river_mile" or "river_km".
std::string FieldName(std::string_view base, Quantity quantity, ExportUnits units);

// A computed value in the units, rounded to the nearest float.
float InUnits(float value, Quantity quantity, ExportUnits units);

// The factor from the quantity's US unit to its unit in the units (1 for US).
double UnitFactor(Quantity quantity, ExportUnits units);

// The unit as a person reads it in a document ("cfs" or "m³/s", "ft-msl" or
// "m-msl", "mi" or "km").
std::string_view UnitLabel(Quantity quantity, ExportUnits units);

// The US value of a value in the units: the metric value divided by the
// factor (InUnits undone, to within the rounding of the metric float).
double FromUnits(double value, Quantity quantity, ExportUnits units);

// "us" or "si".
std::string_view UnitsName(ExportUnits units);

}  // namespace flumex
