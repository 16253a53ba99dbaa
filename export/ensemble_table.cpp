// The plain-text table of an ensemble: what was run, the members refused,
// QDM and three tables of two quantities per section, in US or metric units.
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "ensemble/percentiles.h"
#include "export/ensemble_export.h"

namespace flumex {
namespace {

// The number formats below are tied to this width: " %9.1f" is one blank and nine characters.
// Changing it means changing each of those formats and the fixed heads too.
constexpr int kColumn = 10;  // characters per percentile column

// The format must take exactly one double. Longer text would be cut at 63 characters, but even the
// largest float, 39 digits before the point, fits with the few decimals used here.
std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Right(std::string_view text, std::size_t width) {
  // The sizes are unsigned, so the comparison comes before the subtraction, which would otherwise
  // wrap to a huge pad. Text wider than the column is kept whole and pushes the rest of the row to
  // the right.
  const std::size_t pad = text.size() < width ? width - text.size() : 0;
  return std::string(pad, ' ') + std::string(text);
}

// The percentiles of one quantity in columns of ten, "-" for each when no
// member has a value.
std::string Columns(const PercentileValues& p, std::size_t count, const char* format) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) {
    // The count is passed separately because an empty `p` cannot tell how many dashes to write.
    // The blank that starts each format keeps wide numbers apart: 2500000000 has ten digits and
    // takes eleven characters.
    out += p.empty() ? Right("-", kColumn) : Format(format, p[i]);
  }
  return out;
}

std::string ColumnNames(const std::vector<double>& percentiles) {
  std::string out;
  for (double p : percentiles) out += Right(PercentileLabel(p), kColumn);
  return out;
}

// Fourteen characters in all: five for the section, then a blank and eight for the distance. The
// heads in DistanceHead have the same width.
std::string SectionAndMile(const SectionBand& s, ExportUnits units) {
  return Right(std::to_string(s.section), 5) +
         Format(" %8.2f", InUnits(s.river_mile, Quantity::kRiverMile, units));
}

// The column head of the river distance: miles or kilometres.
std::string_view DistanceHead(ExportUnits units) {
  return units == ExportUnits::kUs ? "  SEC     MILE" : "  SEC       KM";
}

// A unit as the plain-text table writes it: "m3/s" for "m³/s".
std::string AsciiUnit(Quantity quantity, ExportUnits units) {
  std::string text(UnitLabel(quantity, units));
  // The sign takes two bytes in UTF-8, and padding counts bytes, so a raw sign would shift the
  // columns by one. The replacement holds no such sign, so each pass leaves one fewer and the loop
  // ends.
  for (std::size_t at; (at = text.find("\u00b3")) != std::string::npos;) text.replace(at, 2, "3");
  return text;
}

// A unit as the table's capital titles show it ("CFS", "M3/S", "FT-MSL").
std::string Upper(Quantity quantity, ExportUnits units) {
  // The superscript is replaced first, which leaves plain letters to raise: "m³/s" becomes "m3/s"
  // and then "M3/S". The range test changes only a to z and does not depend on the locale.
  std::string text = AsciiUnit(quantity, units);
  for (char& c : text) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return text;
}

std::string Centred(std::string_view title, std::size_t width) {
  if (title.size() >= width) return std::string(title);
  // An odd blank goes to the right. "PEAK FLOW (CFS)" has 15 characters, so in a width of 30 it
  // gets 7 blanks before it and 8 after.
  const std::size_t left = (width - title.size()) / 2;
  return std::string(left, ' ') + std::string(title) +
         std::string(width - left - title.size(), ' ');
}

// A quantity of the section tables: its title before the unit, its unit
// (none for a time in hours) and its column format.
struct Column {
  const char* title;
  // Empty means hours: Title then writes "(H)" and InUnitsOf leaves the values unconverted.
  std::optional<Quantity> quantity;
  const char* format;
  // A pointer to a member of SectionBand rather than to data, so one Column describes the same
  // quantity for each section in turn.
  const PercentileValues SectionBand::*values;
};

std::string Title(const Column& c, ExportUnits units) {
  return std::string(c.title) + (c.quantity ? " (" + Upper(*c.quantity, units) + ")" : " (H)");
}

// The percentiles of one quantity in the units.
PercentileValues InUnitsOf(const PercentileValues& values, const Column& c, ExportUnits units) {
  // Times pass through unchanged. Other values are converted in a copy, so the result keeps its US
  // values; an empty list stays empty and still prints as dashes.
  if (!c.quantity) return values;
  PercentileValues out = values;
  for (float& v : out) v = InUnits(v, *c.quantity, units);
  return out;
}

// Appends one table with two groups of percentile columns side by side. In each section a quantity
// needs either no values or at least one per percentile.
void PairTable(std::string& out, const EnsembleResult& r, const Column& a, const Column& b,
               ExportUnits units) {
  const std::size_t n = r.percentiles.size();
  // Three percentiles make a group of 30 characters, the width over which each title is centred.
  const std::size_t group = n * kColumn;
  // Centring pads the second title on the right as well, so the blanks at the end of the line are
  // stripped before the heads are added.
  out += "\n" + std::string(13, ' ') + Centred(Title(a, units), group) + "  " +
         Centred(Title(b, units), group);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  out += "\n" + std::string(DistanceHead(units)) + ColumnNames(r.percentiles) + "  " +
         ColumnNames(r.percentiles) + "\n";
  for (const SectionBand& s : r.sections) {
    out += SectionAndMile(s, units);
    // The member pointer is applied to the section, as in s.*(a.values), and its values are
    // converted before they are formatted.
    out += Columns(InUnitsOf(s.*a.values, a, units), n, a.format) + "  " +
           Columns(InUnitsOf(s.*b.values, b, units), n, b.format) + "\n";
  }
}

}  // namespace

// Builds the text from top to bottom in one string: the run and its refusals, the QDM line, two
// tables from PairTable and a last one written out here. The input values are in US units and are
// converted only as they are printed.
std::string EnsembleTable(const EnsembleResult& r, ExportUnits u) {
  std::string out = "FLUMEX ENSEMBLE  " + r.dam_name;
  if (!r.river_name.empty()) out += ", " + r.river_name;
  out += "\nData set: " + r.data_set + "\n";
  // The same test as in EnsembleJson: no members file means the members were drawn, and only then
  // do the seed and the spreads apply. A volume spread of exactly zero reads "fixed".
  if (r.members_file.empty()) {
    out += "Members: " + std::to_string(r.members) + " drawn with seed " + std::to_string(r.seed) +
           "; log10 standard deviations: breach width " + Format("%g", r.spread.bw_sigma) +
           ", failure time " + Format("%g", r.spread.tfm_sigma) + ", Manning n " +
           Format("%g", r.spread.n_sigma) + ", volume " +
           (r.spread.vol_sigma == 0 ? std::string("fixed") : Format("%g", r.spread.vol_sigma)) +
           "; truncated at two standard deviations\n";
  } else {
    out += "Members: " + std::to_string(r.members) + " from " + r.members_file + "\n";
  }
  out += "Centre: breach width " + Format("%.1f", InUnits(r.centre.bw_ft, Quantity::kLength, u)) +
         " " + AsciiUnit(Quantity::kLength, u) + ", failure time " +
         Format("%.1f", r.centre.tfm_min) + " min, volume " +
         Format("%.0f", InUnits(r.centre.vol_acre_ft, Quantity::kVolume, u)) + " " +
         AsciiUnit(Quantity::kVolume, u) + " (the data set after its defaults)\n";
  // The classic answer adds no line here; the heading of the QDM line below tells the two apart.
  if (r.dynamic) {
    out += std::string("Answer: the dynamic-wave routing of every member, inflow ") +
           (r.inflow == dynamic::InflowKind::kTriangular
                ? "the classic triangular hydrograph of its own peak"
                : "from the reservoir and breach") +
           "\n";
  }
  out += "Computed: " + std::to_string(r.members_computed) + " members";
  // Summed in a loop of its own because the total is printed before the list of reasons.
  std::uint64_t refused = 0;
  for (const RefusedMembers& x : r.refused) refused += x.members;
  out += "; refused: " + std::to_string(refused);
  // The brackets appear only when there is something to list, as in "refused: 1
  // (breach_width_not_positive 1)"; otherwise the line ends at "refused: 0".
  if (!r.refused.empty()) {
    out += " (";
    for (std::size_t i = 0; i < r.refused.size(); ++i) {
      if (i > 0) out += ", ";
      out += r.refused[i].reason + " " + std::to_string(r.refused[i].members);
    }
    out += ")";
  }
  out += "\nBreach width cut by the limit of section 1 in " + std::to_string(r.width_reduced) +
         " members\n";
  for (const Warning& w : r.warnings) {
    out += "Notice: " + SentenceIn(w, u == ExportUnits::kSi) + "\n";
  }
  out += std::string("Percentiles: ") + kPercentileDefinition + "\n";
  out += "Times: over the members that flood the section (- where none does)\n";

  // A flow in m3/s keeps a decimal that a flow in cfs, 35 times smaller, needs not.
  const bool us = u == ExportUnits::kUs;
  const std::string flow_unit = Upper(Quantity::kFlow, u);
  // The same field, qdm_cfs, is printed under either heading: for a dynamic run it is the peak
  // inflow of the valley, for a classic one the breach's peak outflow.
  out += r.dynamic ? "\nPEAK INFLOW OF THE VALLEY (DYNAMIC-WAVE ROUTING, " + flow_unit + ")"
                   : "\nPEAK OUTFLOW OF THE BREACH (QDM, " + flow_unit + ")";
  for (std::size_t i = 0; i < r.percentiles.size(); ++i) {
    // Without values each percentile keeps its label and shows "-", so the line has the same
    // entries in each run.
    out += "  " + PercentileLabel(r.percentiles[i]) + " " +
           (r.qdm_cfs.empty()
                ? std::string("-")
                : Format(us ? "%.0f" : "%.1f", InUnits(r.qdm_cfs[i], Quantity::kFlow, u)));
  }
  out += "\n";

  // Both flow formats give ten characters, so the choice of decimals does not move the columns.
  PairTable(
      out, r, {"PEAK FLOW", Quantity::kFlow, us ? " %9.0f" : " %9.1f", &SectionBand::max_flow_cfs},
      {"MAXIMUM ELEVATION", Quantity::kElevation, " %9.1f", &SectionBand::max_elevation_ft}, u);
  PairTable(out, r, {"MAXIMUM DEPTH", Quantity::kLength, " %9.1f", &SectionBand::max_depth_ft},
            {"TIME OF MAXIMUM DEPTH", std::nullopt, " %9.2f", &SectionBand::time_max_depth_h}, u);

  // PairTable does not fit this table, whose right side has three single columns in place of
  // percentiles. They are 10, 11 and 13 characters wide, in the heads as in the rows.
  const std::size_t group = r.percentiles.size() * kColumn;
  out += "\n" + std::string(13, ' ') + Centred("TIME OF FLOODING (H)", group) +
         "     FLOOD    MEMBERS  PROBABILITY\n" + std::string(DistanceHead(u)) +
         ColumnNames(r.percentiles) + (us ? "  DEPTH FT" : "   DEPTH M") +
         "    FLOODED      FLOODED\n";
  for (const SectionBand& s : r.sections) {
    // The times go straight to Columns since hours need no conversion. Without a given flood depth
    // the count and probability become dashes of the same widths, 11 and 13, while the depth
    // column is still printed.
    out += SectionAndMile(s, u) + Columns(s.time_flooding_h, r.percentiles.size(), " %9.2f") +
           Format(" %9.1f", InUnits(s.flood_depth_ft, Quantity::kLength, u)) +
           (FloodDepthGiven(s) ? Right(std::to_string(s.members_flooded), 11) +
                                     Format("%13.3f", s.probability_flooded)
                               : Right("-", 11) + Right("-", 13)) +
           "\n";
  }
  return out;
}

}  // namespace flumex
