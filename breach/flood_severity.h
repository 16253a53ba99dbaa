// Flood severity and warning time at a place downstream of a failed dam
// (Graham 1999, USBR DSO-99-06).
#pragma once

#include <cstdint>
#include <optional>

namespace flumex {

// The high category (the area swept clean, close to the dam under a sudden
// failure) is the analyst's judgement and is never given here.
enum class Severity : std::int8_t { kLow, kMedium };

enum class WarningCategory : std::int8_t {
  kNone,      // under 15 minutes
  kSome,      // 15 to 60 minutes
  kAdequate,  // more than 60 minutes
};

// DV = (Qdf - Q2.33) / Wdf in ft2/s, with Qdf the dam-failure peak at the
// place (cfs), Q2.33 the mean annual flood (cfs) and Wdf the flooded width
// (ft); none when the width is not positive. Negative when the peak there
// stays below the mean annual flood.
std::optional<double> SeverityDv(double Qdf_cfs, double Q233_cfs, double Wdf_ft);

// Low below 10 ft of depth and below a DV of 50 ft2/s, medium at either or
// above. Without a DV the depth alone decides.
Severity SeverityOf(double depth_ft, std::optional<double> dv_ft2_s);

// The category of the minutes from the detection of the failure to the
// arrival of flooding (negative when flooding comes first: no warning).
WarningCategory WarningOf(double warning_min);

}  // namespace flumex
