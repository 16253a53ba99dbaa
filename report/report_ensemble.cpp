// The ensemble part of the flood report: what was sampled, the members
// computed and refused, and the percentiles of the breach peak and of every
// section's peak flow, maximum water surface and time of flooding.

#include <optional>

#include "ensemble/percentiles.h"
#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

// The percentiles of one quantity in the document's units; a time (no
// quantity) in hours.
void PercentileCells(std::string& html, const PercentileValues& values, std::size_t count,
                     std::optional<Quantity> quantity, ExportUnits u, int decimals, bool group) {
  // Appends exactly count cells whatever the size of values, which keeps later columns under their
  // heads. With a count of 5 and 3 values, three figures are followed by two dashes; an empty list
  // gives five dashes.
  for (std::size_t i = 0; i < count; ++i) {
    if (i >= values.size()) {
      html += "<td class=\"num none\">&#8212;</td>";
    } else {
      html += quantity ? MeasureCell(values[i], *quantity, decimals, u, group)
                       : NumberCell(values[i], decimals, group);
    }
  }
}

// The term is escaped here but the value is not, so callers escape file names and reasons
// themselves and may pass entities or tags.
void Fact(std::string& html, std::string_view term, const std::string& escaped_value) {
  html += "<div><dt>" + EscapeText(term) + "</dt><dd>" + escaped_value + "</dd></div>\n";
}

std::string Count(std::uint64_t n) {
  return FixedText(static_cast<double>(n), 0, true);
}

}  // namespace

void WriteEnsembleSection(const HtmlReportInputs& in, std::string& html) {
  const EnsembleResult* e = in.extras.ensemble;
  // Without an ensemble the document gets no trace of this section, not even a heading.
  if (e == nullptr) return;
  // This one number sets the percentile heads, the colspan of the groups and the cells per group
  // in the body, so the three stay in step.
  const std::size_t n = e->percentiles.size();
  const ExportUnits u = in.units;
  html += "<section id=\"ensemble\">\n<h2>Uncertainty ensemble</h2>\n<dl class=\"facts\">\n";
  Fact(html, "Members", Count(e->members_computed) + " computed of " + Count(e->members));
  // An empty members_file means the members were drawn, so the seed and the spread describe them;
  // otherwise the file name takes the place of both.
  if (e->members_file.empty()) {
    Fact(html, "Drawn with seed", Count(e->seed));
    // The figures are in log10 units, not in feet or minutes: a deviation of 0.30 is a factor of
    // 10^0.30, about 2, up or down.
    Fact(html, "Spread (log10 standard deviations)",
         "breach width " + FixedText(e->spread.bw_sigma, 2) + ", failure time " +
             FixedText(e->spread.tfm_sigma, 2) + ", Manning n " + FixedText(e->spread.n_sigma, 2) +
             ", volume " + FixedText(e->spread.vol_sigma, 2));
  } else {
    Fact(html, "Members file", "<code>" + EscapeText(e->members_file) + "</code>");
  }
  // Width and volume follow the document's units, while the failure time stays in minutes in both
  // systems.
  Fact(html, "Centre (the data set after its defaults)",
       "BW " + MeasureText(e->centre.bw_ft, Quantity::kLength, 1, u, true) + " " +
           EscapeText(UnitLabel(Quantity::kLength, u)) + ", TFM " +
           FixedText(e->centre.tfm_min, 1) + " min, VOL " +
           MeasureText(e->centre.vol_acre_ft, Quantity::kVolume, 0, u, true) + " " +
           EscapeText(UnitLabel(Quantity::kVolume, u)));
  if (e->width_reduced > 0) {
    Fact(html, "Breach width cut by the limit of section 1", Count(e->width_reduced) + " members");
  }
  // Builds one line of reasons with their counts, such as "first reason 3, second reason 12". The
  // separator goes in only once the text has something in it, and an empty text becomes "none".
  std::string refused;
  for (const RefusedMembers& r : e->refused) {
    if (!refused.empty()) refused += ", ";
    refused += EscapeText(r.reason) + " " + Count(r.members);
  }
  Fact(html, "Members refused", refused.empty() ? std::string("none") : refused);
  std::string qdm;
  // Labels and values are paired by index, so the loop stops at the shorter list. If no pair is
  // found, the fact shows a dash.
  for (std::size_t i = 0; i < n && i < e->qdm_cfs.size(); ++i) {
    if (!qdm.empty()) qdm += ", ";
    qdm += EscapeText(PercentileLabel(e->percentiles[i])) + " " +
           MeasureText(e->qdm_cfs[i], Quantity::kFlow, 0, u, true);
  }
  // The unit stands once in the term rather than after each figure. It is plain text, not
  // UnitSpan, because Fact escapes the term and would show the tags.
  const std::string flow_unit = " (" + std::string(UnitLabel(Quantity::kFlow, u)) + ")";
  // The dynamic flag changes only the label; the figures come from qdm_cfs either way.
  Fact(html, (e->dynamic ? "Peak inflow, dynamic-wave routing" : "Breach peak QDM") + flow_unit,
       qdm.empty() ? std::string("&#8212;") : qdm);
  html += "</dl>\n";
  if (!e->warnings.empty())
    WriteWarningList(e->warnings, "warnings ensemble-notices", u == ExportUnits::kSi, html);

  // Built once and placed three times in the second head row, under the peak flow, water surface
  // and flooding time groups.
  std::string names;
  for (double p : e->percentiles) {
    names += "<th scope=\"col\" class=\"num\">" + EscapeText(PercentileLabel(p)) + "</th>";
  }
  const std::string span = std::to_string(n);
  // Section, distance and members flooded span both head rows; the three groups span n columns
  // each. With 5 percentiles a body row therefore needs 2 + 3 x 5 + 1 = 18 cells.
  html +=
      "<div class=\"table-scroll\">\n<table id=\"ensemble-table\" class=\"results ensemble\">\n"
      "<caption>Percentiles over the members at every cross section (the times over the "
      "members that flood the section)</caption>\n<thead><tr><th scope=\"col\" "
      "rowspan=\"2\">Section</th><th scope=\"col\" rowspan=\"2\" class=\"num\">" +
      std::string(RiverDistanceName(u)) + UnitSpan(Quantity::kRiverMile, u) +
      "</th><th scope=\"colgroup\" colspan=\"" + span + "\" class=\"group\">Peak flow" +
      UnitSpan(Quantity::kFlow, u) +
      "</th><th "
      "scope=\"colgroup\" colspan=\"" +
      span + "\" class=\"group\">Max water surface" + UnitSpan(Quantity::kElevation, u) +
      "</th><th scope=\"colgroup\" colspan=\"" + span +
      "\" class=\"group\">Time of flooding <span class=\"unit\">h</span></th><th "
      "scope=\"col\" rowspan=\"2\" class=\"num\">Members flooded <span "
      "class=\"unit\">%</span></th></tr>\n<tr>" +
      names + names + names + "</tr></thead>\n<tbody>\n";
  for (const SectionBand& s : e->sections) {
    // The band carries its own section number, so the match with NPOI does not depend on its place
    // in the list.
    const bool poi = s.section == in.flood->ds.NPOI;
    html += "<tr class=\"ensemble-section" + std::string(poi ? " poi" : "") +
            "\"><th scope=\"row\">" + std::to_string(s.section) +
            (poi ? " <span class=\"badge poi-badge\">POI</span>" : "") + "</th>" +
            MeasureCell(s.river_mile, Quantity::kRiverMile, 2, u);
    PercentileCells(html, s.max_flow_cfs, n, Quantity::kFlow, u, 0, true);
    PercentileCells(html, s.max_elevation_ft, n, Quantity::kElevation, u, 2, false);
    // With no quantity given, the hours are written without conversion.
    PercentileCells(html, s.time_flooding_h, n, std::nullopt, u, 2, false);
    // The fraction is shown as a percentage, 0.375 as 37.5. A section without a flood depth says
    // so instead of showing a share. The parentheses let the closing row tag follow either
    // outcome.
    html += (FloodDepthGiven(s) ? NumberCell(100.0 * s.probability_flooded, 1)
                                : "<td class=\"none\">no flood depth given</td>") +
            "</tr>\n";
  }
  html += "</tbody>\n</table>\n</div>\n</section>\n";
}

}  // namespace flumex
