// The results table of the flood report: one row per cross section, the row
// of the downstream side of a hydraulic jump below its section, and the
// point of interest highlighted.
#include <cmath>

#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

// Appends the results table, one row per section, with a further row below a section that has a
// hydraulic jump, and then the notes that explain it. WriteResultsSection builds the rows from the
// flood result, using small helpers that turn a regime, a time or a consequence into cells. When a
// breach check is present, three more columns and a second note are added, its sections being
// matched to the results by position. Heads, section rows and jump rows are written by separate
// code and must keep the same columns in the same order.
std::string_view RegimeText(RegimeCase regime) {
  switch (regime) {
    case RegimeCase::kRouted:
      return "routed";
    case RegimeCase::kBothSteep:
      return "steep";
    case RegimeCase::kCritical:
      return "critical";
    case RegimeCase::kJump:
      return "jump";
    case RegimeCase::kBothMild:
      return "mild";
  }
  // Reached only by a value outside the enumeration. With no default case, a compiler can warn
  // when a new regime is not handled above.
  return "";
}

// A time of flooding or deflooding: a dash where the flood depth is never
// reached, and where there is no flood depth (FLD 0) nothing to reach: the
// section is not said to stay dry then, whatever water stands there.
std::string TimeCell(bool flooded, float hours, float flood_depth_ft) {
  // This test comes before the flooded one because a section without a flood depth would otherwise
  // get the "not flooded" dash. It also holds for jump rows, which pass flooded as true.
  if (flood_depth_ft == 0.0f) return "<td class=\"none\">no flood depth given</td>";
  if (!flooded) return "<td class=\"num none\" title=\"not flooded\">&#8212;</td>";
  return NumberCell(hours, 2);
}

// A column head with its unit.
std::string Head(std::string_view name, std::string_view unit_span) {
  // Neither argument is escaped, so the unit can arrive as a finished span; a name must be valid
  // HTML already.
  return "<th scope=\"col\" class=\"num\">" + std::string(name) + std::string(unit_span) + "</th>";
}

std::string Columns(ExportUnits u) {
  const std::string hours = " <span class=\"unit\">h</span>";
  // Twelve heads. The row and the thead are left open so that ConsequenceColumns can follow;
  // WriteResultsSection closes them.
  return "<thead><tr><th scope=\"col\">Section</th>" +
         Head(RiverDistanceName(u), UnitSpan(Quantity::kRiverMile, u)) +
         Head("Peak flow", UnitSpan(Quantity::kFlow, u)) +
         Head("Max water surface", UnitSpan(Quantity::kElevation, u)) +
         Head("Max depth", UnitSpan(Quantity::kLength, u)) + Head("Time of max depth", hours) +
         Head("Time of flooding", hours) + Head("Time of deflooding", hours) +
         Head("Flood depth", UnitSpan(Quantity::kLength, u)) +
         Head("Top width", UnitSpan(Quantity::kLength, u)) +
         Head("Velocity", UnitSpan(Quantity::kVelocity, u)) + "<th scope=\"col\">Depth from</th>";
}

std::string ConsequenceColumns(ExportUnits u) {
  // Three heads, matched by the three cells of ConsequenceCells and by the blank cells of rows
  // that have no consequence to show.
  return Head("DV", UnitSpan(Quantity::kUnitFlow, u)) +
         "<th scope=\"col\">Severity</th><th scope=\"col\">Warning time</th>";
}

std::string_view NoTimeText(NoFloodingTime why) {
  switch (why) {
    case NoFloodingTime::kNoFloodDepth:
      return "no flood depth given";
    case NoFloodingTime::kBelowFloodDepth:
      return "never above its flood depth";
    case NoFloodingTime::kNotTimed:
      return "no flooding time from the run";
    // A flooded section has no reason to give for a lacking time, so it falls through to the empty
    // text.
    case NoFloodingTime::kFlooded:
      break;
  }
  return "";
}

std::string ConsequenceCells(const SectionConsequence& k, ExportUnits u) {
  // dv_ft2_s may be absent, and a dash then keeps the column filled.
  std::string cells = k.dv_ft2_s ? MeasureCell(*k.dv_ft2_s, Quantity::kUnitFlow, 1, u, true)
                                 : "<td class=\"num none\">&#8212;</td>";
  cells += TextCell(SeverityId(k.severity));
  // Both the category and its minutes are needed, as the cell shows them together: 22.5 minutes
  // adds "(22.5 min)" after the category. If either is lacking, the cell gives the reason held in
  // no_time.
  if (k.warning && k.warning_min) {
    cells += "<td class=\"warning-time\">" + EscapeText(WarningId(*k.warning)) +
             " <span class=\"aside\">(" + FixedText(*k.warning_min, 1) + " min)</span></td>";
  } else {
    cells += "<td class=\"none\">" + EscapeText(NoTimeText(k.no_time)) + "</td>";
  }
  return cells;
}

}  // namespace

void WriteResultsSection(const HtmlReportInputs& in, std::string& html) {
  const FloodResult& r = *in.flood;
  const DamDataSet& ds = r.ds;
  html += "<section id=\"results\">\n<h2>Results</h2>\n";
  // This pointer decides between twelve and fifteen columns, so each place that writes heads or
  // rows tests it again.
  const BreachCheck* check = in.extras.breach;
  html += std::string("<div class=\"table-scroll\">\n<table id=\"results-table\" class=\"results") +
          (check != nullptr ? " wide" : "") +
          "\">\n<caption>Flood at every cross section (point of interest highlighted: " +
          EscapeText(TrimmedName(ds.poi_name, "POINT OF INTEREST")) + ")</caption>\n";
  const ExportUnits u = in.units;
  html += Columns(u);
  if (check != nullptr) html += ConsequenceColumns(u);
  html += "</tr></thead>\n<tbody>\n";
  bool any_jump = false;
  for (std::size_t k = 0; k < r.sections.size(); ++k) {
    const SectionResult& s = r.sections[k];
    const int I = static_cast<int>(k) + 1;
    const bool poi = I == ds.NPOI;
    html += "<tr class=\"section" + std::string(poi ? " poi" : "") + "\" id=\"section-" +
            std::to_string(I) + "\"><th scope=\"row\">" + std::to_string(I) +
            (poi ? " <span class=\"badge poi-badge\">POI</span>" : "") + "</th>";
    // Twelve cells with the section number, in the order of Columns. The times stay in hours,
    // while the other measures are converted to the document's units.
    html += MeasureCell(s.river_mile, Quantity::kRiverMile, 2, u) +
            MeasureCell(s.max_flow_cfs, Quantity::kFlow, 0, u, true) +
            MeasureCell(s.max_elevation_ft, Quantity::kElevation, 2, u) +
            MeasureCell(s.max_depth_ft, Quantity::kLength, 2, u) +
            NumberCell(s.time_max_depth_h, 2) +
            TimeCell(s.flooded, s.time_flooding_h, s.flood_depth_ft) +
            TimeCell(s.flooded, s.time_deflooding_h, s.flood_depth_ft) +
            MeasureCell(s.flood_depth_ft, Quantity::kLength, 2, u) +
            MeasureCell(s.top_width_ft, Quantity::kLength, 0, u, true) +
            MeasureCell(s.velocity_fps, Quantity::kVelocity, 2, u) + TextCell(RegimeText(s.regime));
    if (check != nullptr) {
      // A check with fewer sections than the flood result leaves three blank cells, so the row
      // keeps its full width.
      html += k < check->sections.size() ? ConsequenceCells(check->sections[k], u)
                                         : "<td></td><td></td><td></td>";
    }
    html += "</tr>\n";
    // The jump row follows its section's row and repeats its distance. Flow, time of maximum depth
    // and the last four classic columns stay blank, which still makes twelve cells. The section's
    // own flood depth decides whether the two times are shown.
    if (s.has_jump) {
      any_jump = true;
      html += "<tr class=\"jump\"><th scope=\"row\">D</th>" +
              MeasureCell(s.river_mile, Quantity::kRiverMile, 2, u) + "<td></td>" +
              MeasureCell(s.jump.max_elevation_ft, Quantity::kElevation, 2, u) +
              MeasureCell(s.jump.max_depth_ft, Quantity::kLength, 2, u) + "<td></td>" +
              TimeCell(true, s.jump.time_flooding_h, s.flood_depth_ft) +
              TimeCell(true, s.jump.time_deflooding_h, s.flood_depth_ft) +
              "<td></td><td></td><td></td><td></td>" +
              (check != nullptr ? "<td></td><td></td><td></td>" : "") + "</tr>\n";
    }
  }
  html += "</tbody>\n</table>\n</div>\n<p class=\"note\">";
  // The letter D is explained only when a jump row was written.
  if (any_jump) {
    html += "<strong>D</strong>: values on the downstream side of a hydraulic jump. ";
  }
  html +=
      "&#8212;: the water never rises above the section's flood depth; no flood depth given: "
      "the data set gives the section no flood depth (FLD 0), so no time of flooding is "
      "counted there. Depth from: the routed "
      "depth (routed), the routed depth between steep reaches (steep), critical depth where a "
      "mild reach runs into a steep one (critical), a hydraulic jump where a steep reach runs "
      "into a mild one (jump), normal depth on the mean slope of two mild reaches (mild).</p>\n";
  if (check != nullptr) {
    // The severity arrives ready made in the check; the limits here are text and must be changed
    // along with the rule that sets it. By the note's formula, a peak of 52,000 cfs less 2,000 cfs
    // over a 500 ft top width gives a DV of 100 ft²/s, above the limit of 50. In metric units the
    // limits pass through MeasureText, so 10 ft reads 3.05 m. QO is named as the source when the
    // options give no mean annual flood.
    html +=
        "<p class=\"note\">Flood severity and warning time (Graham 1999): DV is the peak flow "
        "less the mean annual flood Q2.33 of " +
        MeasureText(check->mean_annual_flood_cfs, Quantity::kFlow, 2, u, true) +
        (u == ExportUnits::kUs ? " cfs" : " m&#179;/s") +
        (check->options.mean_annual_flood_cfs ? "" : " (the non-breach flow QO)") +
        ", over the top width. Severity low: " +
        (u == ExportUnits::kUs
             ? std::string("depth under 10 ft and DV under 50 ft&#178;/s")
             : "depth under " + MeasureText(10, Quantity::kLength, 2, u) +
                   " m (10 ft) and DV under " + MeasureText(50, Quantity::kUnitFlow, 2, u) +
                   " m&#178;/s (50 ft&#178;/s)") +
        "; medium otherwise; high severity (the area swept clean) is the analyst's judgement "
        "and is not given. Warning time from the detection of the failure";
    // A delay of zero or less reads as detection at the start of the breach; a delay of 15 reads
    // "15.0 minutes after" it.
    html += check->options.detection_delay_min > 0
                ? ", " + FixedText(check->options.detection_delay_min, 1) +
                      " minutes after the start of the breach"
                : " at the start of the breach";
    // These bands are fixed text as well, while the category in a row comes from the check, so the
    // two must be kept in agreement.
    html += ": none under 15 minutes, some 15 to 60 minutes, adequate over 60.</p>\n";
  }
  html += "</section>\n";
}

}  // namespace flumex
