// The breach cross-check: the run's breach beside the published relations
// and agency ranges, and the severity and warning time at each section.
#include "breach/breach_check.h"

#include <cmath>
#include <iomanip>
#include <sstream>

#include "breach/width_time_relations.h"

namespace flumex {
namespace {

constexpr float kLeastFloodDepth = 0.01f;  // ft, below it no flood depth was given

// The comparison alone would let infinity through; a value that is not a number fails either way.
bool FinitePositive(double v) {
  return std::isfinite(v) && v > 0.0;
}

// The dam in SI units for the relations.
struct SiDam {
  double Vw = 0;  // m3, reservoir volume above the breach invert
  double hw = 0;  // m, depth of water above the breach invert at failure
  double hb = 0;  // m, breach height
  double hd = 0;  // m, dam height
};

// Converts the peak to cfs before the band is formed, because QDM is in cfs and both must be in
// the same unit when its position is found.
PeakEstimate BandedPeak(PeakRelation relation, double peak_m3s, LogError error, double QDM) {
  PeakEstimate e;
  e.relation = relation;
  e.peak_cfs = peak_m3s * kCfsPerCubicMetrePerSecond;
  const Band band = PredictionBand(e.peak_cfs, error);
  e.band_cfs = band;
  e.qdm_position = PositionInBand(QDM, band);
  return e;
}

// For relations used without a prediction error: band and position stay empty, which tells readers
// that QDM was not placed against this estimate.
PeakEstimate PlainPeak(PeakRelation relation, double peak_m3s) {
  PeakEstimate e;
  e.relation = relation;
  e.peak_cfs = peak_m3s * kCfsPerCubicMetrePerSecond;
  return e;
}

// The order is part of the result: CheckBreach takes the first entry as Froehlich (1995a) when it
// sets qdm_below_record, so a new relation must not go in front. There are four estimates, or five
// when the embankment width is given.
std::vector<PeakEstimate> Peaks(const SiDam& d, const BreachCheckOptions& o, double QDM) {
  std::vector<PeakEstimate> peaks;
  peaks.push_back(BandedPeak(PeakRelation::kFroehlich1995a, Froehlich1995aPeak(d.Vw, d.hw),
                             kFroehlich1995aError, QDM));
  peaks.push_back(BandedPeak(PeakRelation::kMlm1984BestFit, Mlm1984BestFitPeak(d.Vw, d.hw),
                             kMlm1984BestFitError, QDM));
  peaks.push_back(BandedPeak(PeakRelation::kMlm1984Envelope, Mlm1984EnvelopePeak(d.Vw, d.hw),
                             kMlm1984EnvelopeError, QDM));
  peaks.push_back(
      PlainPeak(PeakRelation::kXuZhang2009,
                XuZhang2009Peak(d.Vw, d.hw, d.hd, o.dam_material, o.failure_mode, o.erodibility)));
  if (o.embankment_width_ft) {
    const double Wavg = *o.embankment_width_ft * kMetresPerFoot;
    peaks.push_back(PlainPeak(PeakRelation::kFroehlich2016a,
                              Froehlich2016aPeak(d.Vw, d.hw, d.hb, Wavg, o.failure_mode)));
  }
  return peaks;
}

WidthTimeEstimate WidthTime(WidthTimeRelation relation, double width_m, double time_h) {
  WidthTimeEstimate e;
  e.relation = relation;
  e.width_ft = width_m / kMetresPerFoot;
  e.time_h = time_h;
  return e;
}

// The two Von Thun and Gillette rows share one width and differ only in the failure time.
// Froehlich's time comes in seconds and is divided down to hours; the other times are in hours
// already.
std::vector<WidthTimeEstimate> WidthsTimes(const SiDam& d, const BreachCheckOptions& o) {
  const double vtg_width = VonThunGillette1990Width(d.Vw, d.hw);
  return {
      WidthTime(WidthTimeRelation::kFroehlich2008, Froehlich2008Width(d.Vw, d.hb, o.failure_mode),
                Froehlich2008Time_s(d.Vw, d.hb) / kSecondsPerHour),
      WidthTime(WidthTimeRelation::kVonThunGillette1990Erodible, vtg_width,
                VonThunGillette1990ErodibleTime_h(d.hw)),
      WidthTime(WidthTimeRelation::kVonThunGillette1990Resistant, vtg_width,
                VonThunGillette1990ResistantTime_h(d.hw)),
      WidthTime(
          WidthTimeRelation::kXuZhang2009,
          XuZhang2009Width(d.Vw, d.hw, d.hb, d.hd, o.dam_material, o.failure_mode, o.erodibility),
          XuZhang2009Time_h(d.Vw, d.hw, d.hd, o.dam_material, o.failure_mode, o.erodibility)),
  };
}

// A missing factor stays missing rather than becoming 0, so WithinLimits still treats that side as
// open. A factor of 0.5 on a basis of 100 ft gives 50 ft.
std::optional<double> Times(std::optional<double> factor, double basis_ft) {
  if (!factor) return std::nullopt;
  return *factor * basis_ft;
}

// Only the widths are scaled, since the table already gives times in hours. For an earth dam 100
// ft high the "ferc" range of 2.0 to 4.0 becomes 200 to 400 ft, and a BW of exactly 400 ft is
// inside.
RangeCheck CheckRange(const AgencyRange& r, double basis_ft, double BW, double TFM_h) {
  RangeCheck c;
  c.agency = r.agency;
  c.width_low_ft = Times(r.width_low, basis_ft);
  c.width_high_ft = Times(r.width_high, basis_ft);
  c.time_low_h = r.time_low_h;
  c.time_high_h = r.time_high_h;
  c.bw_inside = WithinLimits(BW, c.width_low_ft, c.width_high_ft);
  c.tfm_inside = WithinLimits(TFM_h, c.time_low_h, c.time_high_h);
  return c;
}

// Reads the dam height, crest length, BW and TFM from the check, so CheckBreach must have filled
// these in before the call.
AgencyCheck CheckAgencies(DamKind kind, const BreachCheck& check) {
  AgencyCheck a;
  a.kind = kind;
  a.basis = WidthBasisOf(kind);
  a.basis_ft = a.basis == WidthBasis::kDamHeight ? check.dam_height_ft : check.crest_length_ft;
  // TFM is in minutes and the agency limits are in hours: 30 minutes is compared as 0.5 h.
  const double TFM_h = check.TFM / kMinutesPerHour;
  for (const AgencyRange& r : AgencyRangesOf(kind)) {
    a.ranges.push_back(CheckRange(r, a.basis_ft, check.BW, TFM_h));
  }
  a.envelope = CheckRange(AgencyEnvelopeOf(kind), a.basis_ft, check.BW, TFM_h);
  return a;
}

// The severity is worked out for every section, flooded or not; the warning time only for a
// flooded one. A section without a warning time carries the reason in no_time instead.
SectionConsequence Consequence(const SectionResult& s, double Q233_cfs, double delay_min) {
  SectionConsequence c;
  c.dv_ft2_s = SeverityDv(s.max_flow_cfs, Q233_cfs, s.top_width_ft);
  c.severity = SeverityOf(s.max_depth_ft, c.dv_ft2_s);
  if (s.flooded) {
    // Counts from detection, not from the start of the breach: flooding at 2.5 h with a delay of
    // 30 minutes leaves 150 - 30 = 120 minutes. The result is negative when the water arrives
    // before the breach is detected.
    c.warning_min = s.time_flooding_h * kMinutesPerHour - delay_min;
    c.warning = WarningOf(*c.warning_min);
  } else if (s.flood_depth_ft < kLeastFloodDepth) {
    // Tested before the depths are compared: with a flood depth near 0 almost any maximum depth
    // would reach it, and the section would be reported as not timed.
    c.no_time = NoFloodingTime::kNoFloodDepth;
  } else if (s.max_depth_ft < s.flood_depth_ft) {
    c.no_time = NoFloodingTime::kBelowFloodDepth;
  } else {
    // Left for sections whose maximum depth reaches the flood depth although the run does not mark
    // them as flooded.
    c.no_time = NoFloodingTime::kNotTimed;
  }
  return c;
}

}  // namespace

// Checks the options in a fixed order (dam height, embankment width, flood, delay) and reports
// only the first fault. Options not given are skipped, as they fall back to values of the run; the
// delay always has a value and is always checked.
std::string BreachOptionsFault(const BreachCheckOptions& o) {
  // The value's fault: from the least to the largest.
  auto fault = [](const char* what, double v, double least, double largest,
                  const char* unit) -> std::string {
    if (v >= least && v <= largest) return {};  // also false for a value that is not a number
    std::ostringstream text;
    text << "the " << what << " must be ";
    if (least == 0.0) {
      text << "0 or more";
    } else {
      text << "at least " << least;
    }
    // The precision is raised only after the limit is written, so it applies to the offending
    // value alone. With ten digits 1000000.5 ft can be told from the limit, which the default six
    // digits write as 1e+06.
    text << " and at most " << largest << " " << unit << ", not " << std::setprecision(10) << v;
    return text.str();
  };
  std::string f;
  if (o.dam_height_ft) {
    f = fault("dam height", *o.dam_height_ft, kLeastOptionLengthFt, kMaxOptionLengthFt, "ft");
  }
  // The test for an empty text here and below keeps a later option from overwriting the first
  // fault.
  if (f.empty() && o.embankment_width_ft) {
    f = fault("embankment width", *o.embankment_width_ft, kLeastOptionLengthFt, kMaxOptionLengthFt,
              "ft");
  }
  if (f.empty() && o.mean_annual_flood_cfs) {
    f = fault("mean annual flood", *o.mean_annual_flood_cfs, 0.0, kMaxOptionFloodCfs, "cfs");
  }
  if (f.empty()) {
    f = fault("detection delay", o.detection_delay_min, 0.0, kMaxOptionDelayMin, "minutes");
  }
  return f;
}

// Works in steps that depend on each other: the dam values first, then the relations, then the
// agency ranges, which need the dam values, and then the range flags of the widths and times,
// which need the agency envelope.
BreachCheck CheckBreach(const FloodResult& run, const BreachCheckOptions& options) {
  const DamDataSet& ds = run.ds;
  BreachCheck c;
  c.options = options;
  c.IDAM = ds.IDAM;
  c.kind = DamKindOf(ds.IDAM);
  c.HD = ds.HD;
  c.VOL = ds.VOL;
  c.SA = ds.SA;
  c.BW = ds.BW;
  c.TFM = ds.TFM;
  c.QO = ds.QO;
  c.TFM_defaulted = IsDefaulted(ds, kDefMarkTFM);
  c.BW_defaulted = IsDefaulted(ds, kDefMarkBW);
  c.VOL_defaulted = IsDefaulted(ds, kDefMarkVOL);
  c.SA_defaulted = IsDefaulted(ds, kDefMarkSA);
  c.dam_height_ft = options.dam_height_ft.value_or(ds.HD);
  // NCS serves as a subscript here, so it must lie within the table. If it does not, the crest
  // length stays 0. The sum is formed in double from two float widths.
  if (ds.NCS >= 1 && ds.NCS <= kMaxLevels) {
    c.crest_length_ft = double{ds.BS(ds.NCS, 1)} + double{ds.BSS(ds.NCS, 1)};
  }
  c.QDM = run.QDM;

  // The breach height HD stands for both the water depth hw and the breach height hb, so the water
  // is taken to stand HD above the breach invert at failure. Only hd can differ, through the dam
  // height option.
  const SiDam d{ds.VOL * kCubicMetresPerAcreFoot, ds.HD * kMetresPerFoot, ds.HD * kMetresPerFoot,
                c.dam_height_ft * kMetresPerFoot};
  // hb needs no test of its own because it equals hw. For a concrete dam, or a volume or height
  // that is not positive, the peaks, widths and times stay empty.
  c.applicable = c.kind == DamKind::kEarth && FinitePositive(d.Vw) && FinitePositive(d.hw) &&
                 FinitePositive(d.hd);
  if (c.applicable) {
    c.peaks = Peaks(d, options, run.QDM);
    c.qdm_below_record = c.peaks.front().qdm_position == BandPosition::kBelow;
    c.widths_times = WidthsTimes(d, options);
  }
  // Runs for concrete dams as well, which have agency ranges but no regressions; the loop below
  // then has nothing to go through.
  if (c.kind) {
    c.agency = CheckAgencies(*c.kind, c);
    // The flags start as true and get their real value only here, once the envelope has been
    // turned into feet.
    for (WidthTimeEstimate& e : c.widths_times) {
      e.width_in_range = WithinLimits(e.width_ft, c.agency->envelope.width_low_ft,
                                      c.agency->envelope.width_high_ft);
      e.time_in_range =
          WithinLimits(e.time_h, c.agency->envelope.time_low_h, c.agency->envelope.time_high_h);
    }
  }

  c.mean_annual_flood_cfs = options.mean_annual_flood_cfs.value_or(ds.QO);
  // Keeps the order of the run's sections, so entry k here belongs to section k of the run.
  for (const SectionResult& s : run.sections) {
    c.sections.push_back(Consequence(s, c.mean_annual_flood_cfs, options.detection_delay_min));
  }
  return c;
}

// The switches over several values have no default, so a compiler that warns about unhandled
// enumerators can point out one added later. The empty text after them is for a value outside the
// enumeration.
std::string_view RelationId(PeakRelation relation) {
  switch (relation) {
    case PeakRelation::kFroehlich1995a:
      return "froehlich_1995a";
    case PeakRelation::kMlm1984BestFit:
      return "mlm_1984_best_fit";
    case PeakRelation::kMlm1984Envelope:
      return "mlm_1984_envelope";
    case PeakRelation::kXuZhang2009:
      return "xu_zhang_2009";
    case PeakRelation::kFroehlich2016a:
      return "froehlich_2016a";
  }
  return "";
}

std::string_view RelationName(PeakRelation relation) {
  switch (relation) {
    case PeakRelation::kFroehlich1995a:
      return "Froehlich (1995a)";
    case PeakRelation::kMlm1984BestFit:
      return "MacDonald & Langridge-Monopolis (1984), best fit";
    case PeakRelation::kMlm1984Envelope:
      return "MacDonald & Langridge-Monopolis (1984), envelope";
    case PeakRelation::kXuZhang2009:
      return "Xu & Zhang (2009)";
    case PeakRelation::kFroehlich2016a:
      return "Froehlich (2016a)";
  }
  return "";
}

// "xu_zhang_2009" is also the identifier of a peak relation, so it is unique only within the
// widths and times.
std::string_view RelationId(WidthTimeRelation relation) {
  switch (relation) {
    case WidthTimeRelation::kFroehlich2008:
      return "froehlich_2008";
    case WidthTimeRelation::kVonThunGillette1990Erodible:
      return "von_thun_gillette_1990_erodible";
    case WidthTimeRelation::kVonThunGillette1990Resistant:
      return "von_thun_gillette_1990_resistant";
    case WidthTimeRelation::kXuZhang2009:
      return "xu_zhang_2009";
  }
  return "";
}

std::string_view RelationName(WidthTimeRelation relation) {
  switch (relation) {
    case WidthTimeRelation::kFroehlich2008:
      return "Froehlich (2008)";
    case WidthTimeRelation::kVonThunGillette1990Erodible:
      return "Von Thun & Gillette (1990), highly erodible";
    case WidthTimeRelation::kVonThunGillette1990Resistant:
      return "Von Thun & Gillette (1990), erosion resistant";
    case WidthTimeRelation::kXuZhang2009:
      return "Xu & Zhang (2009)";
  }
  return "";
}

std::string_view PositionId(BandPosition position) {
  switch (position) {
    case BandPosition::kBelow:
      return "below";
    case BandPosition::kInside:
      return "inside";
    case BandPosition::kAbove:
      return "above";
  }
  return "";
}

std::string_view SeverityId(Severity severity) {
  return severity == Severity::kLow ? "low" : "medium";
}

std::string_view WarningId(WarningCategory warning) {
  switch (warning) {
    case WarningCategory::kNone:
      return "none";
    case WarningCategory::kSome:
      return "some";
    case WarningCategory::kAdequate:
      return "adequate";
  }
  return "";
}

// Tests for one value only, so any other mode is written as "piping"; a further mode would need
// its own case here. SeverityId works the same way with "medium".
std::string_view FailureModeId(FailureMode mode) {
  return mode == FailureMode::kOvertopping ? "overtopping" : "piping";
}

std::string_view DamMaterialId(DamMaterial material) {
  switch (material) {
    case DamMaterial::kCoreWall:
      return "core-wall";
    case DamMaterial::kConcreteFaced:
      return "concrete-faced";
    case DamMaterial::kHomogeneous:
      return "homogeneous";
  }
  return "";
}

std::string_view ErodibilityId(Erodibility erodibility) {
  switch (erodibility) {
    case Erodibility::kHigh:
      return "high";
    case Erodibility::kMedium:
      return "medium";
    case Erodibility::kLow:
      return "low";
  }
  return "";
}

// These identifiers contain spaces, unlike the hyphenated ones of DamMaterialId.
std::string_view DamKindId(DamKind kind) {
  switch (kind) {
    case DamKind::kEarth:
      return "earth";
    case DamKind::kConcreteGravity:
      return "concrete gravity";
    case DamKind::kConcreteArch:
      return "concrete arch";
  }
  return "";
}

}  // namespace flumex
