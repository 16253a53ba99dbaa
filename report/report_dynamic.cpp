// The dynamic-wave part of the flood report: how the routing went and its
// answer beside the classic one at every cross section.
#include "dynamic/physical_checks.h"
#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

// Appends the dynamic-wave part of the report to the HTML string, setting the dynamic routing
// beside the classic result. WriteDynamicSection adds nothing when the run has no dynamic result;
// otherwise it writes a list of facts about the routing, then its warnings, then a comparison
// table. The two results are joined by position in their section lists, so both must run in the
// same order down the valley. Fact escapes its term but inserts the value as it stands, so the
// caller must hand it finished HTML.
void Fact(std::string& html, std::string_view term, const std::string& escaped_value) {
  html += "<div><dt>" + EscapeText(term) + "</dt><dd>" + escaped_value + "</dd></div>\n";
}

// For units that are the same in both unit systems, here percent and hours; heads of converted
// quantities use UnitSpan instead.
std::string Unit(std::string_view unit) {
  return " <span class=\"unit\">" + EscapeText(unit) + "</span>";
}

}  // namespace

void WriteDynamicSection(const HtmlReportInputs& in, std::string& html) {
  const dynamic::DynamicResult* d = in.extras.dynamic;
  if (d == nullptr) return;
  // in.flood is dereferenced without a test, so it must be set whenever a dynamic result is.
  const FloodResult& r = *in.flood;
  html += "<section id=\"dynamic\">\n<h2>Dynamic-wave routing</h2>\n";
  // A stopped routing gets this paragraph and the section still goes on, so the facts and table
  // show whatever the result holds up to the stop.
  if (!d->ok) {
    html += "<p class=\"warning\"><strong>The dynamic routing stopped:</strong> " +
            EscapeText(d->failure) + "</p>\n";
  }
  html += "<dl class=\"facts\">\n";
  Fact(html, "Inflow",
       d->inflow == dynamic::InflowKind::kBreach
           ? "the reservoir draining through the opening breach"
           : "the classic run's triangular hydrograph at the dam");
  const ExportUnits u = in.units;
  // The figure is converted and its digits grouped before the unit label is added, and the text is
  // ready to go into Fact as HTML.
  const auto with_unit = [u](double value, Quantity q) {
    return MeasureText(value, q, 0, u, true) + " " + EscapeText(UnitLabel(q, u));
  };
  Fact(html, "Peak inflow", with_unit(d->peak_inflow_cfs, Quantity::kFlow));
  Fact(html, "Flood volume released", with_unit(d->released_acre_ft, Quantity::kVolume));
  Fact(html, "Routing step",
       FixedText(d->time_step_s, 1) + " s, " + FixedText(d->step_count, 0, true) + " steps, " +
           FixedText(d->node_count, 0, true) + " nodes");
  Fact(html, "Routed",
       FixedText(d->routed_h, 2) + " h" +
           (d->flood_passed ? ", until the flood had passed the last section"
                            : ", the flood not yet past the last section"));
  Fact(html, "Volume balance", FixedText(d->volume_balance_percent, 3) + " % of the flood volume");
  // Left out for a stopped routing: with an empty warning list it would otherwise claim that every
  // physical check passed.
  if (d->ok) {
    // An untrusted warning outranks the other two outcomes. The strong tags work because Fact does
    // not escape its value.
    Fact(html, "Checks",
         dynamic::AnyUntrusted(d->warnings)
             ? "<strong>the answer cannot be trusted</strong> (below)"
             : std::string(d->warnings.empty() ? "every physical check passed"
                                               : "passed, with the remarks below"));
  }
  html += "</dl>\n";
  // The list that "below" in the Checks line refers to. It is written for a stopped routing too.
  if (!d->warnings.empty()) WriteWarningList(d->warnings, "warnings dynamic-checks", false, html);

  // Eleven column heads; the row loop must append its cells in this same order and number, with a
  // dash where a figure is lacking.
  html +=
      "<div class=\"table-scroll\">\n<table id=\"dynamic-table\" class=\"results wide\">\n"
      "<caption>The dynamic-wave answer beside the classic one</caption>\n<thead><tr><th "
      "scope=\"col\">Section</th><th scope=\"col\" class=\"num\">" +
      std::string(RiverDistanceName(u)) + UnitSpan(Quantity::kRiverMile, u) +
      "</th><th scope=\"col\" class=\"num\">Peak flow, classic" + UnitSpan(Quantity::kFlow, u) +
      "</th><th scope=\"col\" class=\"num\">Peak flow, dynamic" + UnitSpan(Quantity::kFlow, u) +
      "</th><th scope=\"col\" class=\"num\">Dynamic / classic" + Unit("%") +
      "</th><th scope=\"col\" class=\"num\">Max water surface, classic" +
      UnitSpan(Quantity::kElevation, u) +
      "</th><th scope=\"col\" class=\"num\">Max water surface, dynamic" +
      UnitSpan(Quantity::kElevation, u) +
      "</th><th scope=\"col\" class=\"num\">Dynamic &#8722; classic" +
      UnitSpan(Quantity::kLength, u) +
      "</th><th scope=\"col\" class=\"num\">Time of max depth, classic" + Unit("h") +
      "</th><th scope=\"col\" class=\"num\">Time of max depth, dynamic" + Unit("h") +
      "</th><th scope=\"col\" class=\"num\">Time of flooding, dynamic" + Unit("h") +
      "</th></tr></thead>\n<tbody>\n";
  for (std::size_t k = 0; k < d->sections.size(); ++k) {
    const dynamic::DynamicSection& s = d->sections[k];
    // When the classic result has fewer sections, c is null and the classic cells become dashes.
    // Classic sections beyond the dynamic ones get no row.
    const SectionResult* c = k < r.sections.size() ? &r.sections[k] : nullptr;
    // Section numbers count from 1, as NPOI does, while k counts from 0.
    const int I = static_cast<int>(k) + 1;
    const bool poi = I == r.ds.NPOI;
    html += "<tr class=\"dynamic-section" + std::string(poi ? " poi" : "") +
            "\"><th scope=\"row\">" + std::to_string(I) +
            (poi ? " <span class=\"badge poi-badge\">POI</span>" : "") + "</th>" +
            MeasureCell(s.river_mile, Quantity::kRiverMile, 2, u);
    const std::string none = "<td class=\"num none\">&#8212;</td>";
    html += c != nullptr ? MeasureCell(c->max_flow_cfs, Quantity::kFlow, 0, u, true) : none;
    html += MeasureCell(s.max_flow_cfs, Quantity::kFlow, 0, u, true);
    // A classic peak of zero gives a dash rather than a division by zero. Both flows are in cfs,
    // so the ratio needs no conversion: 12,000 against 15,000 shows 80.0.
    html += c != nullptr && c->max_flow_cfs > 0
                ? NumberCell(100.0 * s.max_flow_cfs / c->max_flow_cfs, 1)
                : none;
    html += c != nullptr ? MeasureCell(c->max_elevation_ft, Quantity::kElevation, 2, u) : none;
    html += MeasureCell(s.max_elevation_ft, Quantity::kElevation, 2, u);
    // Subtracted in feet and then converted as a length, since a difference of two elevations is a
    // height. It is negative where the dynamic surface is lower: 512.40 less 513.15 gives -0.75.
    html += c != nullptr
                ? MeasureCell(s.max_elevation_ft - c->max_elevation_ft, Quantity::kLength, 2, u)
                : none;
    html += c != nullptr ? NumberCell(c->time_max_depth_h, 2) : none;
    html += NumberCell(s.time_max_depth_h, 2);
    // time_flooding_h is shown only when the section is marked flooded; otherwise a dash stands in
    // its place.
    html += s.flooded ? NumberCell(s.time_flooding_h, 2) : none;
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n</div>\n</section>\n";
}

}  // namespace flumex
