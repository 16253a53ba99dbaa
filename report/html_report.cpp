// The flood report document: its frame, the header and the pieces the
// sections share.
#include "report/html_report.h"

#include <optional>

#include "breach/agency_ranges.h"
#include "breach/breach_check.h"
#include "core/blank_padding.h"
#include "flumex_version.h"
#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {

// Builds the flood report as one HTML string, in a full form and a short one. Every section writer
// appends to the same string, so the order of the calls is the order of the page. Tags may be
// opened in one step and closed in a later one: the head leaves the body open, and the two entry
// points close it after the last section. Measures are held in US units and converted while they
// are turned into text. The run in the inputs is dereferenced without a check, so it must be set.
std::string TrimmedName(std::string_view padded, std::string_view if_blank) {
  std::string name = WithoutFramingBlanks(padded);
  return name.empty() ? std::string(if_blank) : name;
}

// A code without a known kind is shown by its number, so an odd IDAM stays visible in the header.
std::string DamTypeName(int IDAM) {
  if (const std::optional<DamKind> kind = DamKindOf(IDAM)) return std::string(DamKindId(*kind));
  return "type " + std::to_string(IDAM);
}

// Prints the value as it comes; a figure that depends on the document's units goes through
// MeasureCell.
std::string NumberCell(double value, int decimals, bool group) {
  return "<td class=\"num\">" + FixedText(value, decimals, group) + "</td>";
}

// Takes plain text. Markup or text already escaped would be escaped again, and "&amp;" would show
// on the page as those five characters.
std::string TextCell(std::string_view text) {
  return "<td>" + EscapeText(text) + "</td>";
}

// The value must still be in US units; one already converted would be multiplied by the factor a
// second time.
double InDocumentUnits(double us_value, Quantity quantity, ExportUnits units) {
  return us_value * UnitFactor(quantity, units);
}

std::string MeasureText(double us_value, Quantity quantity, int decimals, ExportUnits units,
                        bool group) {
  // One cubic metre per second is about 35 cubic feet per second, so a metric flow gets one more
  // decimal to keep its resolution: 1,000 cfs asked for with 0 decimals becomes 28.3, not 28.
  const int more = units == ExportUnits::kSi && quantity == Quantity::kFlow ? 1 : 0;
  return FixedText(InDocumentUnits(us_value, quantity, units), decimals + more, group);
}

std::string MeasureCell(double us_value, Quantity quantity, int decimals, ExportUnits units,
                        bool group) {
  return "<td class=\"num\">" + MeasureText(us_value, quantity, decimals, units, group) + "</td>";
}

std::string UnitSpan(Quantity quantity, ExportUnits units) {
  // The document writes its superscripts as character references.
  std::string unit = EscapeText(UnitLabel(quantity, units));
  // This has to follow EscapeText, which would otherwise turn the ampersand of each reference into
  // text.
  for (const auto& [glyph, reference] : {std::pair{"\u00b2", "&#178;"}, {"\u00b3", "&#179;"}}) {
    // Each search starts again from the front; it ends because a reference does not contain the
    // glyph it replaces.
    for (std::size_t at; (at = unit.find(glyph)) != std::string::npos;) {
      // In UTF-8 the glyph is two bytes long, so its whole length is replaced; taking out one byte
      // would leave a broken character.
      unit.replace(at, std::string_view(glyph).size(), reference);
    }
  }
  return " <span class=\"unit\">" + unit + "</span>";
}

std::string_view RiverDistanceName(ExportUnits units) {
  return units == ExportUnits::kUs ? "River mile" : "River km";
}

void WriteHeaderSection(const HtmlReportInputs& in, std::string& html) {
  const FloodResult& r = *in.flood;
  const DamDataSet& ds = r.ds;
  const std::string dam = TrimmedName(ds.dam_name, "(dam without a name)");
  const std::string version = in.version.empty() ? std::string(kFlumexVersion) : in.version;
  html += "<header id=\"top\">\n<p class=\"kicker\">Dam-break flood report</p>\n";
  html += "<h1>" + EscapeText(dam) + "</h1>\n<dl class=\"facts\">\n";
  // Escapes the term but not the value, so that a value can carry markup of its own. Callers must
  // escape any text from the data set before they pass it.
  const auto fact = [&](std::string_view term, const std::string& escaped_value,
                        bool wide = false) {
    html += std::string(wide ? "<div class=\"wide\">" : "<div>") + "<dt>" + EscapeText(term) +
            "</dt><dd>" + escaped_value + "</dd></div>\n";
  };
  fact("River", EscapeText(TrimmedName(ds.river_name, "(not named)")));
  // Only the name is escaped here, as the span around the position must stay markup. With the
  // point of interest at mile 6 in section 4, the aside reads "(mile 6.00, section 4)".
  fact("Point of interest", EscapeText(TrimmedName(ds.poi_name, "POINT OF INTEREST")) +
                                " <span class=\"aside\">(" +
                                (in.units == ExportUnits::kUs ? "mile " : "km ") +
                                MeasureText(ds.DISTTN, Quantity::kRiverMile, 2, in.units) +
                                ", section " + std::to_string(ds.NPOI) + ")</span>");
  fact("Dam type", EscapeText(DamTypeName(ds.IDAM)));
  fact("Data set", "<code>" + EscapeText(in.data_set) + "</code>");
  fact("Run", EscapeText(in.run_time));
  fact("Program", "FLUMEX " + EscapeText(version));
  fact("Units",
       in.units == ExportUnits::kUs
           ? "US customary: feet (elevations in ft above mean sea level, ft-msl), river miles "
             "from the dam (mi), cubic feet per second (cfs), acre-feet, acres; times in hours "
             "from the start of the breach (h)"
           : "Metric: metres (elevations in m above mean sea level, m-msl), kilometres along "
             "the river from the dam (km), cubic metres per second (m&#179;/s), cubic metres "
             "(m&#179;), hectares (ha); times in hours from the start of the breach (h)",
       true);
  html += "</dl>\n</header>\n";
}

void WriteScreensSection(const HtmlReportInputs& in, std::string& html) {
  html += "<section id=\"screens\">\n<h2>The classic plot screens</h2>\n";
  // The section is written even without pictures, because the navigation bar of the full report
  // links to it unconditionally.
  if (in.screens.empty()) {
    html += "<p class=\"note\">The plot screens were not drawn";
    if (!in.screens_missing.empty()) html += ": " + EscapeText(in.screens_missing);
    html += ".</p>\n</section>\n";
    return;
  }
  html +=
      "<p class=\"note\">The screens as the program shows them after a run, on a 4:3 "
      "display.</p>\n<div class=\"screens\">\n";
  for (const ScreenImage& s : in.screens) {
    std::string caption = "Screen";
    // Searching backwards from position 0 can match only at the start of the name, so these are
    // prefix tests. A name that matches none keeps the plain "Screen".
    if (s.name.rfind("screen0", 0) == 0) caption = "The flood at the point of interest";
    if (s.name.rfind("screen1", 0) == 0) caption = "Maximum water surface profile";
    if (s.name.rfind("screen2", 0) == 0) caption = "Peak discharge profile";
    if (s.name.rfind("screen3", 0) == 0) caption = "Results table";
    const std::size_t page = s.name.find("-page");
    // The 5 is the length of "-page": "screen3-table-page2" gives "Results table, page 2".
    if (page != std::string::npos) caption += ", page " + s.name.substr(page + 5);
    // The size is fixed whatever the image's own pixels are, so a screen of 640 by 350 is
    // stretched to the 4:3 shape.
    html += "<figure class=\"screen\"><img src=\"data:image/png;base64," + Base64(s.png) +
            "\" width=\"640\" height=\"480\" alt=\"" + EscapeText(caption) + "\"><figcaption>" +
            EscapeText(caption) + "</figcaption></figure>\n";
  }
  html += "</div>\n</section>\n";
}

void WriteMapsSection(const HtmlReportInputs& in, std::string& html) {
  // HtmlReport tests the same two lists before it links here; change both together, or the link
  // will lead nowhere.
  if (in.map_figures.empty() && in.map_notes.empty()) return;
  html += "<section id=\"maps\">\n<h2>Flood maps</h2>\n";
  html +=
      "<p class=\"note\">Each section's answer laid on the terrain: the water surface "
      "interpolated between neighbouring cut lines, kept where the wet ground connects to "
      "the river line.</p>\n";
  if (!in.map_notes.empty()) {
    html += "<ul>\n";
    for (const std::string& note : in.map_notes) html += "<li>" + EscapeText(note) + "</li>\n";
    html += "</ul>\n";
  }
  html += "<div class=\"screens\">\n";
  for (const MapFigureImage& m : in.map_figures) {
    // Unlike the screens, a map is shown at its own pixel size, which keeps its proportions.
    html += "<figure class=\"screen\"><img src=\"data:image/png;base64," + Base64(m.png) +
            "\" width=\"" + std::to_string(m.width) + "\" height=\"" + std::to_string(m.height) +
            "\" alt=\"" + EscapeText(m.caption) + "\"><figcaption>" + EscapeText(m.caption) +
            "</figcaption></figure>\n";
  }
  html += "</div>\n</section>\n";
}

namespace {

// The document's head with its style sheet, and the opening of its body.
void WriteDocumentHead(const HtmlReportInputs& in, std::string& html) {
  const FloodResult& r = *in.flood;
  html += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  html += "<meta name=\"generator\" content=\"FLUMEX\">\n";
  html += "<title>Flood report: " + EscapeText(TrimmedName(r.ds.dam_name, "dam without a name")) +
          "</title>\n<style>\n";
  // Browsers do not decode character references inside a style element, so the sheet goes in
  // unescaped.
  html += ReportStyle();
  html += "</style>\n</head>\n<body>\n";
}

}  // namespace

// Writes no navigation bar, since several of the sections it would link to are not part of the
// short form.
std::string HtmlSummary(const HtmlReportInputs& in) {
  std::string html;
  WriteDocumentHead(in, html);
  WriteHeaderSection(in, html);
  html += "<main>\n";
  WriteBreachSection(in, html);
  WriteResultsSection(in, html);
  WriteDynamicSection(in, html);
  html += "</main>\n</body>\n</html>\n";
  return html;
}

std::string HtmlReport(const HtmlReportInputs& in) {
  std::string html;
  // This only saves regrowth while appending; a longer document, as with many embedded images,
  // still grows past it.
  html.reserve(200000);
  WriteDocumentHead(in, html);
  WriteHeaderSection(in, html);
  html +=
      "<nav><a href=\"#inputs\">Inputs</a> <a href=\"#breach\">Breach</a> <a "
      "href=\"#results\">Results</a> ";
  // The optional links depend on the same inputs as their sections, and each target must equal the
  // id its section writes.
  if (in.extras.ensemble != nullptr) html += "<a href=\"#ensemble\">Ensemble</a> ";
  if (in.extras.dynamic != nullptr) html += "<a href=\"#dynamic\">Dynamic wave</a> ";
  if (!in.map_figures.empty() || !in.map_notes.empty()) html += "<a href=\"#maps\">Flood maps</a> ";
  html += "<a href=\"#charts\">Charts</a> <a href=\"#screens\">Plot screens</a></nav>\n<main>\n";
  WriteInputsSection(in, html);
  WriteBreachSection(in, html);
  WriteResultsSection(in, html);
  WriteEnsembleSection(in, html);
  WriteDynamicSection(in, html);
  WriteMapsSection(in, html);
  WriteChartsSection(in, html);
  WriteScreensSection(in, html);
  // Uses the same fallback as the header, so both name the same version when none is given.
  html += "</main>\n<footer>Computed and written by FLUMEX " +
          EscapeText(in.version.empty() ? std::string(kFlumexVersion) : in.version) + ", " +
          EscapeText(in.run_time) + ".</footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace flumex
