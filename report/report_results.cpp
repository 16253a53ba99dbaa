// The results table of the flood report: one row per cross section, the row
// of the downstream side of a hydraulic jump below its section, and the
// point of interest highlighted.
#include <cmath>

#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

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
  return "";
}

// A time of flooding or deflooding: a dash where the flood depth is never
// reached, and where there is no flood depth (FLD 0) nothing to reach: the
// section is not said to stay dry then, whatever water stands there.
std::string TimeCell(bool flooded, float hours, float flood_depth_ft) {
  if (flood_depth_ft == 0.0f) return "<td class=\"none\">no flood depth given</td>";
  if (!flooded) return "<td class=\"num none\" title=\"not flooded\">&#8212;</td>";
  return NumberCell(hours, 2);
}

constexpr std::string_view kColumns =
    "<thead><tr><th scope=\"col\">Section</th><th scope=\"col\" class=\"num\">River mile "
    "<span class=\"unit\">mi</span></th><th scope=\"col\" class=\"num\">Peak flow <span "
    "class=\"unit\">cfs</span></th><th scope=\"col\" class=\"num\">Max water surface <span "
    "class=\"unit\">ft-msl</span></th><th scope=\"col\" class=\"num\">Max depth <span "
    "class=\"unit\">ft</span></th><th scope=\"col\" class=\"num\">Time of max depth <span "
    "class=\"unit\">h</span></th><th scope=\"col\" class=\"num\">Time of flooding <span "
    "class=\"unit\">h</span></th><th scope=\"col\" class=\"num\">Time of deflooding <span "
    "class=\"unit\">h</span></th><th scope=\"col\" class=\"num\">Flood depth <span "
    "class=\"unit\">ft</span></th><th scope=\"col\" class=\"num\">Top width <span "
    "class=\"unit\">ft</span></th><th scope=\"col\" class=\"num\">Velocity <span "
    "class=\"unit\">ft/s</span></th><th scope=\"col\">Depth from</th>";
constexpr std::string_view kConsequenceColumns =
    "<th scope=\"col\" class=\"num\">DV <span class=\"unit\">ft&#178;/s</span></th><th "
    "scope=\"col\">Severity</th><th scope=\"col\">Warning time</th>";

std::string_view NoTimeText(NoFloodingTime why) {
  switch (why) {
    case NoFloodingTime::kNoFloodDepth:
      return "no flood depth given";
    case NoFloodingTime::kBelowFloodDepth:
      return "never above its flood depth";
    case NoFloodingTime::kNotTimed:
      return "no flooding time from the run";
    case NoFloodingTime::kFlooded:
      break;
  }
  return "";
}

std::string ConsequenceCells(const SectionConsequence& k) {
  std::string cells =
      k.dv_ft2_s ? NumberCell(*k.dv_ft2_s, 1, true) : "<td class=\"num none\">&#8212;</td>";
  cells += TextCell(SeverityId(k.severity));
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
  const BreachCheck* check = in.extras.breach;
  html += std::string("<div class=\"table-scroll\">\n<table id=\"results-table\" class=\"results") +
          (check != nullptr ? " wide" : "") +
          "\">\n<caption>Flood at every cross section (point of interest highlighted: " +
          EscapeText(TrimmedName(ds.poi_name, "POINT OF INTEREST")) + ")</caption>\n";
  html += kColumns;
  if (check != nullptr) html += kConsequenceColumns;
  html += "</tr></thead>\n<tbody>\n";
  bool any_jump = false;
  for (std::size_t k = 0; k < r.sections.size(); ++k) {
    const SectionResult& s = r.sections[k];
    const int I = static_cast<int>(k) + 1;
    const bool poi = I == ds.NPOI;
    html += "<tr class=\"section" + std::string(poi ? " poi" : "") + "\" id=\"section-" +
            std::to_string(I) + "\"><th scope=\"row\">" + std::to_string(I) +
            (poi ? " <span class=\"badge poi-badge\">POI</span>" : "") + "</th>";
    html += NumberCell(s.river_mile, 2) + NumberCell(s.max_flow_cfs, 0, true) +
            NumberCell(s.max_elevation_ft, 2) + NumberCell(s.max_depth_ft, 2) +
            NumberCell(s.time_max_depth_h, 2) +
            TimeCell(s.flooded, s.time_flooding_h, s.flood_depth_ft) +
            TimeCell(s.flooded, s.time_deflooding_h, s.flood_depth_ft) +
            NumberCell(s.flood_depth_ft, 2) + NumberCell(s.top_width_ft, 0, true) +
            NumberCell(s.velocity_fps, 2) + TextCell(RegimeText(s.regime));
    if (check != nullptr) {
      html += k < check->sections.size() ? ConsequenceCells(check->sections[k])
                                         : "<td></td><td></td><td></td>";
    }
    html += "</tr>\n";
    if (s.has_jump) {
      any_jump = true;
      html += "<tr class=\"jump\"><th scope=\"row\">D</th>" + NumberCell(s.river_mile, 2) +
              "<td></td>" + NumberCell(s.jump.max_elevation_ft, 2) +
              NumberCell(s.jump.max_depth_ft, 2) + "<td></td>" +
              TimeCell(true, s.jump.time_flooding_h, s.flood_depth_ft) +
              TimeCell(true, s.jump.time_deflooding_h, s.flood_depth_ft) +
              "<td></td><td></td><td></td><td></td>" +
              (check != nullptr ? "<td></td><td></td><td></td>" : "") + "</tr>\n";
    }
  }
  html += "</tbody>\n</table>\n</div>\n<p class=\"note\">";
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
    html +=
        "<p class=\"note\">Flood severity and warning time (Graham 1999): DV is the peak flow "
        "less the mean annual flood Q2.33 of " +
        FixedText(check->mean_annual_flood_cfs, 2, true) +
        (check->options.mean_annual_flood_cfs ? " cfs" : " cfs (the non-breach flow QO)") +
        ", over the top width. Severity low: depth under 10 ft and DV under 50 ft&#178;/s; "
        "medium otherwise; high severity (the area swept clean) is the analyst's judgement "
        "and is not given. Warning time from the detection of the failure";
    html += check->options.detection_delay_min > 0
                ? ", " + FixedText(check->options.detection_delay_min, 1) +
                      " minutes after the start of the breach"
                : " at the start of the breach";
    html += ": none under 15 minutes, some 15 to 60 minutes, adequate over 60.</p>\n";
  }
  html += "</section>\n";
}

}  // namespace flumex
