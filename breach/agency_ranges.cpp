// Agency ranges of breach width and failure time by dam type.
#include "breach/agency_ranges.h"

#include <algorithm>
#include <array>

namespace flumex {
namespace {

// Earth and rockfill: widths in multiples of the dam height.
constexpr std::array<AgencyRange, 4> kEarth{{
    {"usace", 0.5, 5.0, 0.1, 4.0},
    {"ferc", 2.0, 4.0, 0.1, 1.0},
    {"ferc_wide", 1.0, 5.0, 0.1, 1.0},  // the wider span FERC also accepts
    {"nws", 2.0, 5.0, 0.1, 1.0},
}};

// Concrete gravity: one or more monoliths, usually at most half the crest.
constexpr std::array<AgencyRange, 2> kGravity{{
    {"usace", std::nullopt, 0.5, 0.1, 0.5},
    {"ferc", std::nullopt, 0.5, 0.1, 0.3},
}};

// Concrete arch: the whole dam, failing in at most 0.1 h.
constexpr std::array<AgencyRange, 1> kArch{{
    {"usace", 0.8, 1.0, std::nullopt, 0.1},
}};

// A missing limit means unbounded, so it wins over any number: once one agency leaves the side
// open, the envelope is open there. Otherwise the smaller limit counts, as 0.5 out of 0.5 and 2.0.
std::optional<double> Lower(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return std::nullopt;
  return std::min(*a, *b);
}

// The counterpart of Lower for the upper side: the larger limit, as 4.0 out of 4.0 and 1.0, or
// none as soon as one is missing.
std::optional<double> Upper(std::optional<double> a, std::optional<double> b) {
  if (!a || !b) return std::nullopt;
  return std::max(*a, *b);
}

}  // namespace

std::optional<DamKind> DamKindOf(std::int32_t IDAM) {
  switch (IDAM) {
    case 0:
      return DamKind::kEarth;
    case 1:
      return DamKind::kConcreteGravity;
    case 2:
      return DamKind::kConcreteArch;
    default:
      return std::nullopt;
  }
}

WidthBasis WidthBasisOf(DamKind kind) {
  return kind == DamKind::kEarth ? WidthBasis::kDamHeight : WidthBasis::kCrestLength;
}

// The spans point into the constant tables above, so they stay valid for the whole run and callers
// need not copy them.
std::span<const AgencyRange> AgencyRangesOf(DamKind kind) {
  switch (kind) {
    case DamKind::kEarth:
      return kEarth;
    case DamKind::kConcreteGravity:
      return kGravity;
    case DamKind::kConcreteArch:
      return kArch;
  }
  // Reached only by a value that is none of the enumerators.
  return {};
}

AgencyRange AgencyEnvelopeOf(DamKind kind) {
  const std::span<const AgencyRange> ranges = AgencyRangesOf(kind);
  // front() needs at least one range, so each dam type must keep a table that is not empty. The
  // copy leaves the table itself unchanged.
  AgencyRange envelope = ranges.front();
  envelope.agency = "any";
  // Starts at the second range, since the first is already in the envelope. Concrete arch has a
  // single range, so the loop does not run and its envelope is that range under the name "any".
  for (const AgencyRange& r : ranges.subspan(1)) {
    envelope.width_low = Lower(envelope.width_low, r.width_low);
    envelope.width_high = Upper(envelope.width_high, r.width_high);
    envelope.time_low_h = Lower(envelope.time_low_h, r.time_low_h);
    envelope.time_high_h = Upper(envelope.time_high_h, r.time_high_h);
  }
  return envelope;
}

bool WithinLimits(double value, std::optional<double> low, std::optional<double> high) {
  if (low && value < *low) return false;
  if (high && value > *high) return false;
  return true;
}

// An unknown identifier comes back as the same view, so the result lives only as long as the
// caller's characters. The envelope's "any" takes this path.
std::string_view AgencyName(std::string_view id) {
  if (id == "usace") return "USACE";
  if (id == "ferc") return "FERC";
  if (id == "ferc_wide") return "FERC (wider)";
  if (id == "nws") return "NWS";
  return id;
}

// The callback runs only for limits that exist, so it never has to write a missing one.
std::string LimitsText(std::optional<double> low, std::optional<double> high,
                       const std::function<std::string(double)>& number) {
  const std::string lo = low ? number(*low) : std::string();
  const std::string hi = high ? number(*high) : std::string();
  if (low && high) return lo + " to " + hi;
  if (high) return "up to " + hi;
  if (low) return "from " + lo;
  return "any";
}

}  // namespace flumex
