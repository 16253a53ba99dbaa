// The ranges of average breach width and failure time that agency guidance
// gives by dam type (Brunner 2014, HEC TD-39 Table 3; FERC 1993).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace flumex {

enum class DamKind : std::int8_t { kEarth, kConcreteGravity, kConcreteArch };

// The dam type of IDAM 0, 1 or 2; none for any other value.
std::optional<DamKind> DamKindOf(std::int32_t IDAM);

// What the width limits of a range are multiples of.
enum class WidthBasis : std::int8_t {
  kDamHeight,    // earth and rockfill dams: multiples of the dam height
  kCrestLength,  // concrete dams: shares of the crest length
};

// One agency's range for one dam type. A missing limit is not bounded on
// that side (a gravity breach is one or more monoliths, an arch failure
// takes at most 0.1 h).
struct AgencyRange {
  std::string_view agency;            // identifier: "usace", "ferc", "ferc_wide", "nws"
  std::optional<double> width_low;    // x basis
  std::optional<double> width_high;   // x basis
  std::optional<double> time_low_h;   // hours
  std::optional<double> time_high_h;  // hours
};

WidthBasis WidthBasisOf(DamKind kind);

// The ranges of the dam type, the widest first.
std::span<const AgencyRange> AgencyRangesOf(DamKind kind);

// The smallest lower and largest upper limits of all the type's ranges: a
// value outside it is outside every agency's range.
AgencyRange AgencyEnvelopeOf(DamKind kind);

// Whether a value lies within the limits (ends included); low and high are
// in the value's unit.
bool WithinLimits(double value, std::optional<double> low, std::optional<double> high);

// The agency as the reports name it ("USACE", "FERC (wider)"); an unknown
// identifier as it stands.
std::string_view AgencyName(std::string_view id);

// The limits in words, each number written by `number`: "50.0 to 500.0",
// "up to 1000.0", "from 2.0" or "any".
std::string LimitsText(std::optional<double> low, std::optional<double> high,
                       const std::function<std::string(double)>& number);

}  // namespace flumex
