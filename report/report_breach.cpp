// The breach part of the flood report: the peak outflow and its regime, and,
// when the cross-check was computed, the peak by the published relations
// with their 95 % bands, the breach width and failure time by the published
// relations and the agency ranges.
#include <optional>

#include "breach/agency_ranges.h"
#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

// The limits with each number to the decimals, thousands grouped, in the units.
std::string Limits(std::optional<double> low, std::optional<double> high, int decimals,
                   Quantity quantity, ExportUnits u) {
  // The optional limits go to LimitsText untouched, so how a missing end reads is settled there;
  // the lambda fixes just the unit, the decimals and the grouping.
  return LimitsText(low, high,
                    [=](double v) { return MeasureText(v, quantity, decimals, u, true); });
}

// The word carries the result by itself; the class on the failing cell lets a style sheet set it
// apart.
std::string InRangeCell(bool inside) {
  return inside ? "<td>inside</td>" : "<td class=\"outside\">outside</td>";
}

// A figure with a mark when it lies outside every agency range.
std::string RangedCell(const std::string& figure, bool in_range) {
  // The figure goes in unescaped, so pass formatted numbers, not free text. An out-of-range width
  // of 152.3 gets the classes "num outside" and reads "152.3 !"; the leading space in " outside"
  // keeps the two class names apart.
  return "<td class=\"num" + std::string(in_range ? "" : " outside") + "\">" + figure +
         (in_range ? "" : " !") + "</td>";
}

// Both early returns come before the table is opened, so a dam without relations gets one note and
// neither table, chart nor warning.
void WritePeaks(const BreachCheck& c, ExportUnits u, std::string& html) {
  html += "<h3>Peak outflow by the published relations</h3>\n";
  // This test has to come first: the next branch dereferences c.kind for the dam's name.
  if (!c.kind) {
    html += "<p class=\"note\">IDAM " + std::to_string(c.IDAM) +
            " is none of the dam types 0 (earth), 1 (concrete gravity) and 2 (concrete arch): no "
            "published relation or agency range applies.</p>\n";
    return;
  }
  if (!c.applicable) {
    html +=
        "<p class=\"note\">The published regressions were fitted to embankment dams; they do "
        "not apply to a " +
        EscapeText(DamKindId(*c.kind)) + " dam, so only the agency ranges are checked.</p>\n";
    return;
  }
  // The head sets five columns, and each kind of row below must fill them: the QDM row with three
  // empty cells, the row of a relation not computed with one cell spanning four.
  html +=
      "<table class=\"breach-peaks\">\n<caption>The breach peak QDM beside the published "
      "relations and their 95 % prediction bands (Wahl 2004)</caption>\n<thead><tr><th "
      "scope=\"col\">Relation</th><th scope=\"col\" class=\"num\">Peak" +
      UnitSpan(Quantity::kFlow, u) + "</th><th scope=\"col\" class=\"num\">Band low" +
      UnitSpan(Quantity::kFlow, u) + "</th><th scope=\"col\" class=\"num\">Band high" +
      UnitSpan(Quantity::kFlow, u) +
      "</th><th scope=\"col\">QDM against the band</th></tr></thead>\n"
      "<tbody>\n";
  const auto flow = [u](double cfs) { return MeasureCell(cfs, Quantity::kFlow, 0, u, true); };
  // QDM is the value the relations are held against, so its own band and position cells stay
  // empty.
  html += "<tr class=\"qdm\"><td>FLUMEX (QDM)</td>" + flow(c.QDM) +
          "<td></td><td></td><td></td></tr>\n";
  for (const PeakEstimate& p : c.peaks) {
    html += "<tr>" + TextCell(RelationName(p.relation)) + flow(p.peak_cfs);
    // A relation without a band still gets two cells, each with a dash, or its position would
    // slide under the band's heading.
    if (p.band_cfs) {
      html += flow(p.band_cfs->low) + flow(p.band_cfs->high);
    } else {
      html += "<td class=\"num none\">&#8212;</td><td class=\"num none\">&#8212;</td>";
    }
    // The position is optional in its own right and is tested apart from the band; without one the
    // cell is left empty.
    html += p.qdm_position ? TextCell(PositionId(*p.qdm_position)) : "<td></td>";
    html += "</tr>\n";
  }
  // Without an embankment width this row says why the relation has no figures and which option
  // supplies the width.
  if (!c.options.embankment_width_ft) {
    html += "<tr>" + TextCell(RelationName(PeakRelation::kFroehlich2016a)) +
            "<td colspan=\"4\" class=\"note\">not computed: it needs the embankment width "
            "(--embankment-width)</td></tr>\n";
  }
  html += "</tbody>\n</table>\n";
  // PeakBandChart returns an empty string when there are no peaks or no finite flow above zero;
  // the figure and its caption are then left out together.
  const std::string chart = PeakBandChart(c, u);
  if (!chart.empty()) {
    html += "<figure class=\"chart\" id=\"chart-breach-bands\">\n" + chart +
            "<figcaption>Each relation's peak (dot) and the band in which the true peak lies "
            "with 95 % confidence on the record of documented failures; the dashed line is "
            "FLUMEX's QDM.</figcaption>\n</figure>\n";
  }
  // The flag comes ready from the check; nothing is compared here. The text speaks of embankment
  // dams, which holds because other kinds have returned above.
  if (c.qdm_below_record) {
    html +=
        "<p class=\"warning\"><strong>Warning:</strong> QDM is below the 95 % band of "
        "Froehlich (1995a): the peak is lower than the published record of embankment dam "
        "failures suggests.</p>\n";
  }
}

// Writes the table of widths and times and, when there is an agency check, a second table with the
// ranges themselves.
void WriteWidthsTimes(const BreachCheck& c, ExportUnits u, std::string& html) {
  const bool ranged = c.agency.has_value();
  html +=
      "<table class=\"breach-widths\">\n<caption>Breach width and failure time by the published "
      "relations; ! marks a value outside every agency range for the dam type</caption>\n"
      "<thead><tr><th scope=\"col\">Relation</th><th scope=\"col\" class=\"num\">Average "
      "width" +
      UnitSpan(Quantity::kLength, u) +
      "</th><th scope=\"col\" class=\"num\">Failure time <span "
      "class=\"unit\">h</span></th></tr></thead>\n<tbody>\n";
  const auto width = [u](double ft) { return MeasureText(ft, Quantity::kLength, 1, u, true); };
  // Hours are the same in both unit systems, so times skip the conversion that widths go through.
  const auto hours = [](double h) { return FixedText(h, 2, true); };
  // Without an agency check nothing can be outside, so !ranged counts as inside and also stops the
  // evaluation before c.agency is dereferenced. TFM is in minutes and the column in hours: 90
  // minutes show as 1.50.
  html += "<tr class=\"qdm\"><td>In use (BW, TFM)</td>" +
          RangedCell(width(c.BW), !ranged || c.agency->envelope.bw_inside) +
          RangedCell(hours(c.TFM / kMinutesPerHour), !ranged || c.agency->envelope.tfm_inside) +
          "</tr>\n";
  // The relations' rows use the flags stored with each estimate, while the row above reads the
  // agency envelope.
  for (const WidthTimeEstimate& e : c.widths_times) {
    html += "<tr>" + TextCell(RelationName(e.relation)) +
            RangedCell(width(e.width_ft), e.width_in_range) +
            RangedCell(hours(e.time_h), e.time_in_range) + "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
  // Everything below reads c.agency, so this return must stay ahead of the reference taken next.
  if (!ranged) return;
  const AgencyCheck& a = *c.agency;
  // The caption names the length that the agencies' factors refer to and gives its value; the
  // widths in the rows are already lengths and are converted like any other.
  html += "<table class=\"breach-agencies\">\n<caption>Agency ranges for " +
          EscapeText(DamKindId(a.kind)) + " dams (HEC TD-39 and FERC); widths are " +
          (a.basis == WidthBasis::kDamHeight ? "multiples of the dam height, "
                                             : "shares of the crest length, ") +
          MeasureText(a.basis_ft, Quantity::kLength, 2, u, true) + " " +
          std::string(UnitLabel(Quantity::kLength, u)) +
          "</caption>\n<thead><tr><th scope=\"col\">Agency</th><th scope=\"col\">Width" +
          UnitSpan(Quantity::kLength, u) +
          "</th><th scope=\"col\">Time <span "
          "class=\"unit\">h</span></th><th scope=\"col\">BW</th><th "
          "scope=\"col\">TFM</th></tr></thead>\n<tbody>\n";
  // Widths take the document's unit with one decimal; times stay in hours with two. The last two
  // cells judge BW and TFM against this agency alone, unlike the envelope used in the first table.
  for (const RangeCheck& r : a.ranges) {
    html += "<tr>" + TextCell(AgencyName(r.agency)) +
            TextCell(Limits(r.width_low_ft, r.width_high_ft, 1, Quantity::kLength, u)) +
            TextCell(LimitsText(r.time_low_h, r.time_high_h,
                                [](double h) { return FixedText(h, 2, true); })) +
            InRangeCell(r.bw_inside) + InRangeCell(r.tfm_inside) + "</tr>\n";
  }
  html += "</tbody>\n</table>\n";
}

void WriteCheckOptions(const BreachCheck& c, ExportUnits u, std::string& html) {
  // Despite its name this holds the document's length unit, with a leading space so that it can
  // follow a number directly.
  const std::string ft = " " + std::string(UnitLabel(Quantity::kLength, u));
  // The flag turns on thousands grouping: the crest length uses it, the height and the embankment
  // width do not.
  const auto length = [u](double v, bool group) {
    return MeasureText(v, Quantity::kLength, 2, u, group);
  };
  html += "<dl class=\"facts\">\n";
  // Both parts are escaped here, so callers pass plain text; escaping beforehand would show the
  // entities to the reader.
  const auto fact = [&](std::string_view term, const std::string& value) {
    html += "<div><dt>" + EscapeText(term) + "</dt><dd>" + EscapeText(value) + "</dd></div>\n";
  };
  // The value is taken from the check in either case; the option decides just the remark on where
  // it came from.
  fact("Dam height", length(c.dam_height_ft, false) + ft +
                         (c.options.dam_height_ft ? " (given)" : " (the breach height)"));
  if (c.applicable) {
    fact("Failure mode", std::string(FailureModeId(c.options.failure_mode)));
    fact("Dam material", std::string(DamMaterialId(c.options.dam_material)));
    fact("Erodibility", std::string(ErodibilityId(c.options.erodibility)));
  }
  if (c.options.embankment_width_ft) {
    fact("Embankment width", length(*c.options.embankment_width_ft, false) + ft);
  }
  // The kind is tested before it is dereferenced, so an unknown dam type skips this line as an
  // earth dam does.
  if (c.kind && *c.kind != DamKind::kEarth) {
    fact("Crest length",
         length(c.crest_length_ft, true) + ft + " (top width of section 1 at its highest level)");
  }
  html += "</dl>\n";
}

}  // namespace

// The flood result must be present, as it is dereferenced without a test; the cross-check is
// optional. The first list is closed before WriteCheckOptions opens its own.
void WriteBreachSection(const HtmlReportInputs& in, std::string& html) {
  const FloodResult& r = *in.flood;
  html += "<section id=\"breach\">\n<h2>Breach</h2>\n<dl class=\"facts\">\n";
  const ExportUnits u = in.units;
  html += "<div><dt>Peak outflow of the breach (QDM)</dt><dd><strong>" +
          MeasureText(r.QDM, Quantity::kFlow, 0, u, true) + " " +
          EscapeText(UnitLabel(Quantity::kFlow, u)) + "</strong></dd></div>\n";
  html += "<div><dt>Depth at the dam with the peak</dt><dd>" +
          MeasureText(r.YDM, Quantity::kLength, 2, u) + " " +
          EscapeText(UnitLabel(Quantity::kLength, u)) + "</dd></div>\n";
  html += "<div><dt>Regime</dt><dd>";
  // Any regime other than gradual gets the second text. By the limit it states, an HD of 200 means
  // a failure time below 0.2 minutes.
  html += r.breach_regime == BreachRegime::kGradual
              ? "gradual: weir flow through a breach that grows over the failure time, with the "
                "reservoir drawing down"
              : "near-instantaneous: the failure time is below HD / 1000 minutes, so the sudden "
                "failure's closed form gives the peak";
  html += "</dd></div>\n</dl>\n";
  // A null pointer means there is no cross-check, and the section ends after the three facts.
  // Otherwise the assumptions come first, then the results that rest on them.
  if (in.extras.breach != nullptr) {
    WriteCheckOptions(*in.extras.breach, u, html);
    WritePeaks(*in.extras.breach, u, html);
    WriteWidthsTimes(*in.extras.breach, u, html);
  }
  html += "</section>\n";
}

}  // namespace flumex
