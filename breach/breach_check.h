// The breach cross-check of one flood run: the breach peak, width and
// failure time in use beside the published relations and agency ranges, and
// the flood severity and warning time at every cross section. A plain value
// in US units that the text, JSON and CSV writers read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "breach/agency_ranges.h"
#include "breach/breach_units.h"
#include "breach/flood_severity.h"
#include "breach/peak_relations.h"
#include "run/flood_result.h"

namespace flumex {

// What the analyst tells the cross-check about the dam and the valley.
struct BreachCheckOptions {
  FailureMode failure_mode = FailureMode::kOvertopping;
  DamMaterial dam_material = DamMaterial::kHomogeneous;
  Erodibility erodibility = Erodibility::kMedium;
  std::optional<double> dam_height_ft;        // ft; none: the breach height HD
  std::optional<double> embankment_width_ft;  // ft, (crest + base) / 2; none: no Froehlich (2016a)
  std::optional<double> mean_annual_flood_cfs;  // cfs, Q2.33; none: the non-breach flow QO
  double detection_delay_min = 0;  // minutes from the start of the breach to its detection
};

// The largest option values taken: far beyond any dam and valley, and small
// enough that every relation and range stays a finite number.
constexpr double kMaxOptionLengthFt = 1e6;  // ft, dam height and embankment width
// The least lengths taken: a thinner embankment would send the peak of
// Froehlich (2016a), which grows as one over its root, beyond any number.
constexpr double kLeastOptionLengthFt = 1.0;
constexpr double kMaxOptionFloodCfs = 1e12;  // cfs, mean annual flood
constexpr double kMaxOptionDelayMin = 1e9;   // minutes, detection delay

// The fault of the first option that cannot be used ("the dam height ..."),
// or empty. Lengths must be above 0, the flood and the delay 0 or more, and
// none above its largest value.
std::string BreachOptionsFault(const BreachCheckOptions& options);

enum class PeakRelation : std::int8_t {
  kFroehlich1995a,
  kMlm1984BestFit,
  kMlm1984Envelope,
  kXuZhang2009,
  kFroehlich2016a,
};

enum class WidthTimeRelation : std::int8_t {
  kFroehlich2008,
  kVonThunGillette1990Erodible,
  kVonThunGillette1990Resistant,
  kXuZhang2009,
};

struct PeakEstimate {
  PeakRelation relation = PeakRelation::kFroehlich1995a;
  double peak_cfs = 0;
  std::optional<Band> band_cfs;              // 95 % band, where the evaluation gives one
  std::optional<BandPosition> qdm_position;  // QDM against the band
};

struct WidthTimeEstimate {
  WidthTimeRelation relation = WidthTimeRelation::kFroehlich2008;
  double width_ft = 0;         // ft, average breach width
  double time_h = 0;           // hours, failure time
  bool width_in_range = true;  // within the widest agency range of the dam type
  bool time_in_range = true;
};

// One agency range in feet and hours, and where BW and TFM fall.
struct RangeCheck {
  std::string_view agency;
  std::optional<double> width_low_ft, width_high_ft;
  std::optional<double> time_low_h, time_high_h;
  bool bw_inside = true;
  bool tfm_inside = true;
};

struct AgencyCheck {
  DamKind kind = DamKind::kEarth;
  WidthBasis basis = WidthBasis::kDamHeight;
  double basis_ft = 0;             // ft, the dam height or the crest length the limits multiply
  std::vector<RangeCheck> ranges;  // every agency's range, the widest first
  RangeCheck envelope;             // the widest limits of all of them
};

// Why a section has no warning time.
enum class NoFloodingTime : std::int8_t {
  kFlooded,          // it has one: the section is flooded
  kNoFloodDepth,     // no flood depth given (FLD below 0.01 ft)
  kBelowFloodDepth,  // the maximum depth stays below the flood depth
  kNotTimed,         // the run gives no flooding time though the maximum depth reaches
                     // the flood depth (the non-breach flow alone fills the channel to it)
};

struct SectionConsequence {
  std::optional<double> dv_ft2_s;  // none where the top width is not positive
  Severity severity = Severity::kLow;
  std::optional<double> warning_min;  // none when the section is not flooded
  std::optional<WarningCategory> warning;
  NoFloodingTime no_time = NoFloodingTime::kFlooded;
};

struct BreachCheck {
  BreachCheckOptions options;

  // The dam as the run used it (US units) and which values were defaulted.
  std::int32_t IDAM = 0;
  std::optional<DamKind> kind;  // none for a type that is not 0, 1 or 2
  float HD = 0, VOL = 0, SA = 0, BW = 0, TFM = 0, QO = 0;
  bool VOL_defaulted = false, SA_defaulted = false, BW_defaulted = false, TFM_defaulted = false;
  double dam_height_ft = 0;    // ft, hd
  double crest_length_ft = 0;  // ft, total top width of section 1 at its highest level
  float QDM = 0;               // cfs, the run's breach peak

  // The regressions apply to embankment dams only.
  bool applicable = false;
  std::vector<PeakEstimate> peaks;
  bool qdm_below_record = false;  // QDM below the band of Froehlich (1995a)
  std::vector<WidthTimeEstimate> widths_times;

  std::optional<AgencyCheck> agency;  // none for a type without ranges

  double mean_annual_flood_cfs = 0;          // cfs, the Q2.33 in use
  std::vector<SectionConsequence> sections;  // one per cross section of the run
};

// The cross-check of a computed flood run.
BreachCheck CheckBreach(const FloodResult& run, const BreachCheckOptions& options);

// Identifiers as the data exports write them ("froehlich_1995a") and names
// as the text shows them ("Froehlich (1995a)").
std::string_view RelationId(PeakRelation relation);
std::string_view RelationName(PeakRelation relation);
std::string_view RelationId(WidthTimeRelation relation);
std::string_view RelationName(WidthTimeRelation relation);
std::string_view PositionId(BandPosition position);   // "below", "inside", "above"
std::string_view SeverityId(Severity severity);       // "low", "medium"
std::string_view WarningId(WarningCategory warning);  // "none", "some", "adequate"
std::string_view FailureModeId(FailureMode mode);     // "overtopping", "piping"
std::string_view DamMaterialId(
    DamMaterial material);  // "core-wall", "concrete-faced", "homogeneous"
std::string_view ErodibilityId(Erodibility erodibility);  // "high", "medium", "low"
std::string_view DamKindId(DamKind kind);  // "earth", "concrete gravity", "concrete arch"

}  // namespace flumex
