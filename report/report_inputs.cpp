// The inputs part of the flood report: the dam and reservoir values with the
// defaulted ones marked, the warnings of the run, the cross sections.
#include <algorithm>

#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

// Appends the inputs part of the report: a table of dam and reservoir values beside the warnings,
// then a table of the cross sections. The values come from the data set stored in the flood
// result, and IsDefaulted tells which of them to mark. ValueRow writes the rows of the first
// table; the measure lambda in WriteInputsSection feeds it figures converted to the document's
// units, while plain numbers and names go to it directly. This badge is used both in those rows
// and in the note explaining it, so the two look the same.
constexpr std::string_view kDefaultBadge = "<span class=\"badge\">default</span>";

// The value goes in as HTML, so text such as the dam type must be escaped by the caller. The fifth
// cell is written even when there is no badge, to match the five column heads.
void ValueRow(std::string& html, std::string_view quantity, std::string_view symbol,
              const std::string& value, std::string_view unit, bool defaulted) {
  html += "<tr" + std::string(defaulted ? " class=\"defaulted\"" : "") + ">" + TextCell(quantity) +
          "<td><code>" + EscapeText(symbol) + "</code></td><td class=\"num\">" + value + "</td>" +
          TextCell(unit) + "<td>" + (defaulted ? std::string(kDefaultBadge) : "") + "</td></tr>\n";
}

}  // namespace

void WriteInputsSection(const HtmlReportInputs& in, std::string& html) {
  const DamDataSet& ds = in.flood->ds;
  html += "<section id=\"inputs\">\n<h2>Inputs</h2>\n<div class=\"columns\">\n<div>\n";
  html +=
      "<table class=\"values\">\n<caption>The dam and its reservoir</caption>\n<thead><tr><th "
      "scope=\"col\">Value</th><th scope=\"col\">Name</th><th scope=\"col\" "
      "class=\"num\">Used</th><th scope=\"col\">Unit</th><th "
      "scope=\"col\"></th></tr></thead>\n<tbody>\n";
  ValueRow(html, "Type of dam", "IDAM", EscapeText(DamTypeName(ds.IDAM)), "", false);
  const ExportUnits u = in.units;
  // A value of the data set in the document's units, with its unit.
  const auto measure = [&](std::string_view quantity, std::string_view symbol, double value,
                           Quantity q, int decimals, bool group, bool defaulted) {
    ValueRow(html, quantity, symbol, MeasureText(value, q, decimals, u, group), UnitLabel(q, u),
             defaulted);
  };
  // A final false means that no default mark is looked up for the value, so its row carries no
  // badge.
  measure("Dam breach elevation", "HDE", ds.HDE, Quantity::kElevation, 2, false, false);
  measure("Final breach bottom elevation", "BME", ds.BME, Quantity::kElevation, 2, false, false);
  measure("Breach height", "HD", ds.HD, Quantity::kLength, 2, false, false);
  measure("Reservoir volume", "VOL", ds.VOL, Quantity::kVolume, 0, true,
          IsDefaulted(ds, kDefMarkVOL));
  measure("Reservoir surface area", "SA", ds.SA, Quantity::kArea, 2, true,
          IsDefaulted(ds, kDefMarkSA));
  measure("Final breach width", "BW", ds.BW, Quantity::kLength, 2, true,
          IsDefaulted(ds, kDefMarkBW));
  // Bypasses measure because minutes are the same in both unit systems; CMS below does so because
  // it has no unit.
  ValueRow(html, "Time of dam failure", "TFM", FixedText(ds.TFM, 2), "minutes",
           IsDefaulted(ds, kDefMarkTFM));
  measure("Non-breach flow", "QO", ds.QO, Quantity::kFlow, 2, true, false);
  measure("Distance to the point of interest", "DISTTN", ds.DISTTN, Quantity::kRiverMile, 2, false,
          false);
  ValueRow(html, "Dead-storage equivalent Manning n", "CMS", FixedText(ds.CMS, 2), "",
           IsDefaulted(ds, kDefMarkCMS));
  ValueRow(html, "Cross sections", "NS", std::to_string(ds.NS), "", false);
  ValueRow(html, "Levels of every cross section", "NCS", std::to_string(ds.NCS), "", false);
  html += "</tbody>\n</table>\n<p class=\"note\">" + std::string(kDefaultBadge) +
          " marks a value the program computed because the data set left it out.</p>\n";
  html += "</div>\n<div>\n<h3>Warnings of the run</h3>\n";
  // The input checks' warnings, then the run's own, as the JSON lists them.
  std::vector<Warning> warnings = in.warnings;
  // Joined in a local copy, since the inputs are const and both lists are left as they were.
  warnings.insert(warnings.end(), in.flood->warnings.begin(), in.flood->warnings.end());
  if (warnings.empty()) {
    html += "<p class=\"note\">The run gave no warnings.</p>\n";
  } else {
    // The last flag picks metric sentences, so the warnings agree with the units of the tables.
    WriteWarningList(warnings, "warnings", u == ExportUnits::kSi, html);
  }
  html += "</div>\n</div>\n";

  // The counts bound the loops that index the section and level arrays, so they are held within
  // the array limits. A negative NS gives a table with no rows, and one above kMaxSections stops
  // at that limit. The value table above shows the counts as they stand in the data set.
  const int NS = std::clamp(ds.NS, 0, kMaxSections);
  const int NCS = std::clamp(ds.NCS, 0, kMaxLevels);
  html +=
      "<table class=\"sections compact\">\n<caption>Cross sections: for each level its elevation "
      "(" +
      std::string(UnitLabel(Quantity::kElevation, u)) + "), active + inactive top width (" +
      std::string(UnitLabel(Quantity::kLength, u)) + ") and Manning n";
  // The mark covers the n values as a group, so the caption carries the remark and no single cell
  // is badged.
  if (IsDefaulted(ds, kDefMarkManningN)) html += " (some n values defaulted)";
  html +=
      "</caption>\n<thead><tr><th scope=\"col\">Section</th><th scope=\"col\" "
      "class=\"num\">" +
      std::string(u == ExportUnits::kUs ? "Mile" : "Km") +
      "</th><th scope=\"col\" class=\"num\">Flood depth (" +
      std::string(UnitLabel(Quantity::kLength, u)) + ")</th>";
  // Uses the same clamped NCS as the cells below, so heads and cells agree in number.
  for (int J = 1; J <= NCS; ++J) {
    html += "<th scope=\"col\" class=\"num\">Level " + std::to_string(J) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (int I = 1; I <= NS; ++I) {
    html += "<tr" + std::string(I == ds.NPOI ? " class=\"poi\"" : "") + "><th scope=\"row\">" +
            std::to_string(I) + "</th>" + MeasureCell(ds.D(I), Quantity::kRiverMile, 2, u) +
            MeasureCell(ds.FLD(I), Quantity::kLength, 2, u);
    for (int J = 1; J <= NCS; ++J) {
      // Three spans share one cell: elevation, active + inactive width, and Manning n. In US units
      // a level at 512.3 ft with widths of 120 and 30 ft and n 0.045 reads 512.3, then 120 + 30,
      // then 0.045. The accessors take the level first and the section second; n is not converted.
      html += "<td class=\"num level\"><span>" +
              MeasureText(ds.HS(J, I), Quantity::kElevation, 1, u) + "</span><span>" +
              MeasureText(ds.BS(J, I), Quantity::kLength, 0, u, true) + " + " +
              MeasureText(ds.BSS(J, I), Quantity::kLength, 0, u, true) + "</span><span>" +
              FixedText(ds.CM(J, I), 3) + "</span></td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n</section>\n";
}

}  // namespace flumex
