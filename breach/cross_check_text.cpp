// The plain-text breach cross-check.
#include "breach/cross_check_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "breach/agency_ranges.h"
#include "core/blank_padding.h"
#include "core/printable.h"

namespace flumex {
namespace {

// Writes the breach cross-check as a plain-text report in fixed columns. WriteCrossCheck calls one
// writer per block, from the dam values through peaks, widths and times and agency ranges to the
// sections, and they share no state but the output stream. The figures come ready from
// BreachCheck, with names, depths and flows of the sections taken from the FloodResult; little is
// computed here beyond minutes turned into hours. Each block decides from the optional values
// whether to print a table, a dash or a sentence saying why there is none.
constexpr int kNameColumns = 50;  // width of the relation-name column

// Lets the compiler check the arguments against a literal layout. vsnprintf returns the length the
// whole text would need, so the result is capped at 511 characters, the buffer less its closing
// null; longer text is cut without notice. An encoding error gives an empty string.
__attribute__((format(printf, 1, 2))) std::string Format(const char* layout, ...) {
  char buffer[512];
  va_list args;
  va_start(args, layout);
  const int n = std::vsnprintf(buffer, sizeof buffer, layout, args);
  va_end(args);
  if (n < 0) return {};
  return std::string(buffer, static_cast<std::size_t>(std::min(n, int{sizeof buffer} - 1)));
}

// Fills up to the column width but never cuts: a name of 50 characters or more stays whole, and a
// longer one pushes the numbers after it to the right.
std::string Padded(std::string_view text) {
  std::string s(text);
  if (s.size() < kNameColumns) s.append(kNameColumns - s.size(), ' ');
  return s;
}

std::string_view KindName(const BreachCheck& c) {
  return c.kind ? DamKindId(*c.kind) : std::string_view("of no known type");
}

// The limits with each number in the printf layout: "50.0 to 500.0".
std::string Limits(std::optional<double> low, std::optional<double> high, const char* number) {
  // The layout arrives at run time, so the compiler cannot check it here: it must take exactly one
  // double, such as "%.1f". LimitsText calls back for the numbers and supplies the words round
  // them.
  return LimitsText(low, high, [number](double v) { return Format(number, v); });
}

std::string_view Inside(bool inside) {
  return inside ? "inside" : "outside";
}

// A value in range gives a blank, not an empty string, so that the time column starts at the same
// place with or without a mark.
std::string_view Mark(bool in_range) {
  return in_range ? " " : "!";
}

// One line of the dam block: label, number and what follows it.
std::string DamLine(std::string_view label, const std::string& number, std::string_view rest) {
  // The views are copied into strings because %s needs a closing null, which a string_view does
  // not promise. The copies live until the whole statement ends, long enough for Format.
  return Format("  %-32s%12s %s\n", std::string(label).c_str(), number.c_str(),
                std::string(rest).c_str());
}

void WriteDam(const BreachCheck& c, const FloodResult& run, std::string_view data_set,
              std::ostream& out) {
  // The star points to the footnote further down, which tests the same four flags; a new defaulted
  // value has to be added in both places.
  const auto star = [](bool defaulted) { return std::string(defaulted ? " *" : ""); };
  out << "BREACH CROSS-CHECK\n";
  out << "  data set  " << EscapeUnprintable(data_set) << "\n";
  // Names in a data set can be padded with blanks, which would otherwise stand before the comma.
  out << "  dam       " << EscapeUnprintable(WithoutTrailingBlanks(run.ds.dam_name)) << ", "
      << EscapeUnprintable(WithoutTrailingBlanks(run.ds.river_name)) << "\n";
  out << "\nDAM VALUES USED\n";
  out << Format("  %-32s%s\n", Format("type of dam (IDAM %d)", c.IDAM).c_str(),
                std::string(KindName(c)).c_str());
  out << DamLine("breach height (HD = HDE - BME)", Format("%.2f", double{c.HD}), "ft");
  out << DamLine("volume of reservoir (VOL)", Format("%.0f", double{c.VOL}),
                 "acre-ft" + star(c.VOL_defaulted));
  out << DamLine("surface area of reservoir (SA)", Format("%.2f", double{c.SA}),
                 "acres" + star(c.SA_defaulted));
  out << DamLine("breach width (BW)", Format("%.2f", double{c.BW}), "ft" + star(c.BW_defaulted));
  // TFM is held in minutes and shown in both units: 90 gives "90.00" followed by "minutes (1.50
  // h)".
  out << DamLine(
      "time of failure (TFM)", Format("%.2f", double{c.TFM}),
      Format("minutes (%.2f h)", double{c.TFM} / kMinutesPerHour) + star(c.TFM_defaulted));
  out << DamLine("non-breach flow (QO)", Format("%.2f", double{c.QO}), "cfs");
  out << DamLine("dam height", Format("%.2f", c.dam_height_ft),
                 c.options.dam_height_ft ? "ft (given)" : "ft (the breach height)");
  // Only the concrete types measure widths as shares of the crest length. The kind is tested
  // before it is read, as an unknown dam type has none.
  if (c.kind && *c.kind != DamKind::kEarth) {
    out << DamLine("crest length", Format("%.2f", c.crest_length_ft),
                   "ft (top width of section 1 at its highest level)");
  }
  // These three choices are shown only where the regressions that take them apply.
  if (c.applicable) {
    out << "  failure mode " << FailureModeId(c.options.failure_mode) << ", dam material "
        << DamMaterialId(c.options.dam_material) << ", erodibility "
        << ErodibilityId(c.options.erodibility) << "\n";
  }
  if (c.VOL_defaulted || c.SA_defaulted || c.BW_defaulted || c.TFM_defaulted) {
    out << "  * computed by the input checks\n";
  }
  out << DamLine("FLUMEX peak outflow (QDM)", Format("%.0f", double{c.QDM}), "cfs");
}

void WritePeaks(const BreachCheck& c, std::ostream& out) {
  out << "\nPEAK OUTFLOW BY THE PUBLISHED RELATIONS (95 % bands after Wahl 2004)\n";
  // This test must stay ahead of the next one, whose message reads the kind without testing it.
  if (!c.kind) {
    out << "  IDAM " << c.IDAM << " is none of the dam types 0 (earth), 1 (concrete gravity) and\n"
        << "  2 (concrete arch): no published relation or agency range applies.\n";
    return;
  }
  if (!c.applicable) {
    out << "  The published regressions were fitted to embankment dams; they do not apply to\n"
        << "  a " << DamKindId(*c.kind) << " dam, so only the agency ranges are checked.\n";
    return;
  }
  out << "  " << Padded("relation") << "  peak cfs   band low  band high  QDM\n";
  for (const PeakEstimate& p : c.peaks) {
    out << "  " << Padded(RelationName(p.relation)) << Format("%10.0f", p.peak_cfs);
    // The position is read without a test of its own, so it must be set whenever the band is. The
    // dashes of the other branch fill the same widths, 11 characters for each limit.
    if (p.band_cfs) {
      out << Format(" %10.0f %10.0f  %s", p.band_cfs->low, p.band_cfs->high,
                    std::string(PositionId(*p.qdm_position)).c_str());
    } else {
      out << "          -          -  -";
    }
    out << "\n";
  }
  // Keeps the relation in the table when its input was not given, naming the option that would
  // supply it.
  if (!c.options.embankment_width_ft) {
    out << "  " << Padded(RelationName(PeakRelation::kFroehlich2016a))
        << "  not computed: give --embankment-width FT\n";
  }
  if (c.qdm_below_record) {
    out << "  WARNING: QDM is below the 95 % band of Froehlich (1995a): the peak is lower than\n"
        << "  the published record of embankment dam failures suggests.\n";
  }
}

std::string WidthTimeLine(std::string_view name, double width_ft, bool width_in, double time_h,
                          bool time_in) {
  std::string line = "  " + Padded(name) +
                     Format("%10.1f%s %8.2f%s", width_ft, std::string(Mark(width_in)).c_str(),
                            time_h, std::string(Mark(time_in)).c_str());
  // When the time is in range its mark is a blank at the line's end, which is trimmed here.
  return WithoutTrailingBlanks(line) + "\n";
}

void WriteWidthsTimes(const BreachCheck& c, std::ostream& out) {
  out << "\nBREACH WIDTH AND FAILURE TIME\n";
  out << "  " << Padded("relation") << "  width ft    time h\n";
  const bool ranged = c.agency.has_value();
  // The envelope decides the mark, so a value outside one agency's range but within another's
  // stays unmarked here; the agency table shows that difference. A dam type without ranges counts
  // as inside, as there is nothing to compare with.
  const bool bw_in = !ranged || c.agency->envelope.bw_inside;
  const bool tfm_in = !ranged || c.agency->envelope.tfm_inside;
  out << WidthTimeLine("in use (BW, TFM)", c.BW, bw_in, c.TFM / kMinutesPerHour, tfm_in);
  for (const WidthTimeEstimate& e : c.widths_times) {
    out << WidthTimeLine(RelationName(e.relation), e.width_ft, e.width_in_range, e.time_h,
                         e.time_in_range);
  }
  // Starts from the run's own width and time, then adds the relations, so that one mark anywhere
  // in the table brings out the explanation.
  bool any_outside = !bw_in || !tfm_in;
  for (const WidthTimeEstimate& e : c.widths_times) {
    any_outside = any_outside || !e.width_in_range || !e.time_in_range;
  }
  // The range line explains the marks, so it stands only under a mark.
  if (ranged && any_outside) {
    const RangeCheck& env = c.agency->envelope;
    out << "  ! outside every agency range for " << KindName(c) << " dams:\n    width "
        << Limits(env.width_low_ft, env.width_high_ft, "%.1f") << " ft, time "
        << Limits(env.time_low_h, env.time_high_h, "%.2f") << " h\n";
  }
}

void WriteAgencies(const BreachCheck& c, std::ostream& out) {
  if (!c.agency) {
    return;
  }
  const AgencyCheck& a = *c.agency;
  out << "\nAGENCY RANGES FOR " << (a.kind == DamKind::kEarth ? "EARTH" : "CONCRETE")
      << (a.kind == DamKind::kConcreteGravity ? " GRAVITY"
          : a.kind == DamKind::kConcreteArch  ? " ARCH"
                                              : "")
      << " DAMS (HEC TD-39 and FERC)\n"
      << (a.basis == WidthBasis::kDamHeight ? "  widths are multiples of the dam height, "
                                            : "  widths are shares of the crest length, ")
      << Format("%.2f ft\n", a.basis_ft);
  out << "  agency        width ft               time h          BW        TFM\n";
  // The limits are already in feet, multiplied by the basis printed above: a limit of 0.5 on a dam
  // height of 100 ft stands as 50.0.
  for (const RangeCheck& r : a.ranges) {
    out << Format("  %-13s %-22s %-15s %-9s %s\n", std::string(AgencyName(r.agency)).c_str(),
                  Limits(r.width_low_ft, r.width_high_ft, "%.1f").c_str(),
                  Limits(r.time_low_h, r.time_high_h, "%.2f").c_str(),
                  std::string(Inside(r.bw_inside)).c_str(),
                  std::string(Inside(r.tfm_inside)).c_str());
  }
}

// Has no default case, so a compiler that warns about unhandled enumerators can point out a new
// reason. A flooded section has nothing to explain and gives an empty string.
std::string NoTimeText(NoFloodingTime why, float flood_depth_ft) {
  switch (why) {
    case NoFloodingTime::kNoFloodDepth:
      return "no flood depth given, no flooding time";
    case NoFloodingTime::kBelowFloodDepth:
      return Format("never flooded above its flood depth of %.2f ft", double{flood_depth_ft});
    case NoFloodingTime::kNotTimed:
      return Format("no flooding time from the run (flood depth %.2f ft)", double{flood_depth_ft});
    case NoFloodingTime::kFlooded:
      break;
  }
  return {};
}

void WriteSections(const BreachCheck& c, const FloodResult& run, std::ostream& out) {
  out << "\nFLOOD SEVERITY AND WARNING TIME (Graham 1999)\n";
  out << Format("  mean annual flood Q2.33 %.2f cfs%s\n", c.mean_annual_flood_cfs,
                c.options.mean_annual_flood_cfs ? "" : " (the non-breach flow QO)");
  if (c.options.detection_delay_min > 0.0) {
    out << Format(
        "  warning counted from the detection of the failure, %.1f minutes after the\n"
        "  start of the breach\n",
        c.options.detection_delay_min);
  } else {
    out << "  warning counted from the detection of the failure at the start of the breach\n";
  }
  out << "  sect   mile   peak cfs  width ft  DV ft2/s  depth ft  severity  flooding h"
         "  warning min  warning\n";
  // Pairs the two lists by position and stops at the shorter one, so a difference in length cannot
  // read past an end. The section number printed counts from 1.
  for (std::size_t i = 0; i < c.sections.size() && i < run.sections.size(); ++i) {
    const SectionConsequence& k = c.sections[i];
    const SectionResult& s = run.sections[i];
    out << Format("  %4zu %6.2f %10.0f %9.1f ", i + 1, double{s.river_mile}, double{s.max_flow_cfs},
                  double{s.top_width_ft});
    // The dash is padded to nine characters, the width of the number it replaces.
    out << (k.dv_ft2_s ? Format("%9.1f", *k.dv_ft2_s) : std::string("        -"));
    out << Format(" %9.2f  %-8s", double{s.max_depth_ft},
                  std::string(SeverityId(k.severity)).c_str());
    // The category stands for the minutes too: both must be set together, since the minutes are
    // read untested. Without them the reason takes the place of the last three columns.
    if (k.warning) {
      out << Format("  %10.2f  %11.1f  %s\n", double{s.time_flooding_h}, *k.warning_min,
                    std::string(WarningId(*k.warning)).c_str());
    } else {
      out << "  " << NoTimeText(k.no_time, s.flood_depth_ft) << "\n";
    }
  }
  // The limits in this legend are fixed text, not read from the code that sorts the sections, so a
  // change to those limits has to be made here as well.
  out << "  Severity low: depth under 10 ft and DV under 50 ft2/s; medium otherwise. High\n"
      << "  severity (the area swept clean) is the analyst's judgement and is not given.\n"
      << "  Warning none: under 15 minutes; some: 15 to 60 minutes; adequate: over 60.\n";
}

}  // namespace

// The run must be the one the check was computed from: sections are matched by position alone, and
// another run would put its depths and flows beside the wrong severities.
void WriteCrossCheck(const BreachCheck& check, const FloodResult& run, std::string_view data_set,
                     std::ostream& out) {
  WriteDam(check, run, data_set, out);
  WritePeaks(check, out);
  WriteWidthsTimes(check, out);
  WriteAgencies(check, out);
  WriteSections(check, run, out);
}

}  // namespace flumex
