// Flood severity and warning-time categories, Graham (1999).
#include "breach/flood_severity.h"

namespace flumex {
namespace {

constexpr double kMediumDepth = 10.0;      // ft, depth from which severity is medium
constexpr double kMediumDv = 50.0;         // ft2/s, DV from which severity is medium
constexpr double kSomeWarning = 15.0;      // minutes, least warning counted as some
constexpr double kAdequateWarning = 60.0;  // minutes, warning above it is adequate

}  // namespace

std::optional<double> SeverityDv(double Qdf_cfs, double Q233_cfs, double Wdf_ft) {
  if (!(Wdf_ft > 0.0)) return std::nullopt;
  return (Qdf_cfs - Q233_cfs) / Wdf_ft;
}

Severity SeverityOf(double depth_ft, std::optional<double> dv_ft2_s) {
  // Written so that a value that is not a number falls on the graver side.
  if (!(depth_ft < kMediumDepth)) return Severity::kMedium;
  if (dv_ft2_s && !(*dv_ft2_s < kMediumDv)) return Severity::kMedium;
  return Severity::kLow;
}

WarningCategory WarningOf(double warning_min) {
  if (!(warning_min >= kSomeWarning)) return WarningCategory::kNone;
  if (warning_min <= kAdequateWarning) return WarningCategory::kSome;
  return WarningCategory::kAdequate;
}

}  // namespace flumex
