// The inputs part of the flood report: the dam and reservoir values with the
// defaulted ones marked, the warnings of the run, the cross sections.
#include <algorithm>

#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

constexpr std::string_view kDefaultBadge = "<span class=\"badge\">default</span>";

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
  ValueRow(html, "Dam breach elevation", "HDE", FixedText(ds.HDE, 2), "ft-msl", false);
  ValueRow(html, "Final breach bottom elevation", "BME", FixedText(ds.BME, 2), "ft-msl", false);
  ValueRow(html, "Breach height", "HD", FixedText(ds.HD, 2), "ft", false);
  ValueRow(html, "Reservoir volume", "VOL", FixedText(ds.VOL, 0, true), "acre-ft",
           IsDefaulted(ds, kDefMarkVOL));
  ValueRow(html, "Reservoir surface area", "SA", FixedText(ds.SA, 2, true), "acres",
           IsDefaulted(ds, kDefMarkSA));
  ValueRow(html, "Final breach width", "BW", FixedText(ds.BW, 2, true), "ft",
           IsDefaulted(ds, kDefMarkBW));
  ValueRow(html, "Time of dam failure", "TFM", FixedText(ds.TFM, 2), "minutes",
           IsDefaulted(ds, kDefMarkTFM));
  ValueRow(html, "Non-breach flow", "QO", FixedText(ds.QO, 2, true), "cfs", false);
  ValueRow(html, "Distance to the point of interest", "DISTTN", FixedText(ds.DISTTN, 2), "mi",
           false);
  ValueRow(html, "Dead-storage equivalent Manning n", "CMS", FixedText(ds.CMS, 2), "",
           IsDefaulted(ds, kDefMarkCMS));
  ValueRow(html, "Cross sections", "NS", std::to_string(ds.NS), "", false);
  ValueRow(html, "Levels of every cross section", "NCS", std::to_string(ds.NCS), "", false);
  html += "</tbody>\n</table>\n<p class=\"note\">" + std::string(kDefaultBadge) +
          " marks a value the program computed because the data set left it out.</p>\n";
  html += "</div>\n<div>\n<h3>Warnings of the run</h3>\n";
  // The input checks' warnings, then the run's own, as the JSON lists them.
  const std::vector<std::string>& computed = in.flood->warnings;
  if (in.warnings.empty() && computed.empty()) {
    html += "<p class=\"note\">The run gave no warnings.</p>\n";
  } else {
    html += "<ul class=\"warnings\">\n";
    for (const std::vector<std::string>* list : {&in.warnings, &computed}) {
      for (const std::string& w : *list) html += "<li>" + EscapeText(w) + "</li>\n";
    }
    html += "</ul>\n";
  }
  html += "</div>\n</div>\n";

  const int NS = std::clamp(ds.NS, 0, kMaxSections);
  const int NCS = std::clamp(ds.NCS, 0, kMaxLevels);
  html +=
      "<table class=\"sections compact\">\n<caption>Cross sections: for each level its elevation "
      "(ft-msl), active + inactive top width (ft) and Manning n";
  if (IsDefaulted(ds, kDefMarkManningN)) html += " (some n values defaulted)";
  html +=
      "</caption>\n<thead><tr><th scope=\"col\">Section</th><th scope=\"col\" "
      "class=\"num\">Mile</th><th scope=\"col\" class=\"num\">Flood depth (ft)</th>";
  for (int J = 1; J <= NCS; ++J) {
    html += "<th scope=\"col\" class=\"num\">Level " + std::to_string(J) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (int I = 1; I <= NS; ++I) {
    html += "<tr" + std::string(I == ds.NPOI ? " class=\"poi\"" : "") + "><th scope=\"row\">" +
            std::to_string(I) + "</th>" + NumberCell(ds.D(I), 2) + NumberCell(ds.FLD(I), 2);
    for (int J = 1; J <= NCS; ++J) {
      html += "<td class=\"num level\"><span>" + FixedText(ds.HS(J, I), 1) + "</span><span>" +
              FixedText(ds.BS(J, I), 0, true) + " + " + FixedText(ds.BSS(J, I), 0, true) +
              "</span><span>" + FixedText(ds.CM(J, I), 3) + "</span></td>";
    }
    html += "</tr>\n";
  }
  html += "</tbody>\n</table>\n</section>\n";
}

}  // namespace flumex
