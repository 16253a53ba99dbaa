// The charts of the flood report, drawn from the run's results: the valley
// profile, the peak flow and the arrival of the flood along the valley, and
// the dynamic routing's hydrographs at the chosen sections.
#include <cmath>
#include <limits>
#include <optional>

#include "ensemble/percentiles.h"
#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_chart.h"

namespace flumex {
namespace {

// Stands in for a value a section does not have. Pushing it, rather than skipping the section,
// keeps the x and y lists of a series equally long and in step.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Colours that stay apart for colour-blind readers and in grey print
// (Okabe and Ito 2008), with line dashes as a second cue.
constexpr std::string_view kBlue = "#0072B2";
constexpr std::string_view kOrange = "#E69F00";
constexpr std::string_view kGreen = "#009E73";
constexpr std::string_view kPurple = "#CC79A7";
constexpr std::string_view kGround = "#8C6D46";
constexpr std::string_view kVermillion = "#D55E00";  // the dynamic-wave answer
constexpr std::string_view kSky = "#56B4E9";         // ensemble bands
constexpr std::string_view kDarkBlue = "#1F4E79";    // ensemble lines

// The distance axis of the charts along the valley.
std::string DistanceAxis(ExportUnits u) {
  // Any unit choice other than kUs is worded as metric. The wording has to agree with the
  // kRiverMile conversion applied to the x values, or the axis would misstate the distances.
  return u == ExportUnits::kUs ? "River mile from the dam (mi)"
                               : "Distance along the river from the dam (km)";
}

// An axis title with its unit: "Peak flow (cfs)".
std::string AxisTitle(std::string_view name, Quantity quantity, ExportUnits u) {
  return std::string(name) + " (" + std::string(UnitLabel(quantity, u)) + ")";
}

// Sets what the series have in common; dash, width and markers keep the defaults of SvgSeries
// until the caller changes them.
SvgSeries Series(std::string label, SvgSeriesKind kind, std::string_view colour) {
  SvgSeries s;
  s.label = std::move(label);
  s.kind = kind;
  s.colour = std::string(colour);
  return s;
}

// The ensemble's band of one quantity (lowest to highest percentile) and its
// line (the percentile nearest 50), added to a chart.
void AddEnsemble(SvgChart& c, const EnsembleResult* e, const PercentileValues SectionBand::*values,
                 std::optional<Quantity> quantity, ExportUnits u, std::string_view band_colour,
                 std::string_view line_colour) {
  // A null ensemble leaves the chart as it was, so the chart builders can call this without a test
  // of their own.
  if (e == nullptr) return;
  const EnsembleBandIndex b = BandIndexOf(e->percentiles);
  // The indices in b are used to subscript the percentile lists below, so an invalid set has to
  // stop here.
  if (!b.valid) return;
  // With percentiles 5, 50 and 95, the band is labelled from 5 to 95 and the line with 50.
  SvgSeries band = Series(PercentileLabel(e->percentiles[b.low]) + " to " +
                              PercentileLabel(e->percentiles[b.high]) + " of the ensemble",
                          SvgSeriesKind::kBand, band_colour);
  SvgSeries line = Series(PercentileLabel(e->percentiles[b.line]) + " of the ensemble",
                          SvgSeriesKind::kLine, line_colour);
  line.dash = "2 3";
  line.width = 2.2;
  // A time is in hours in both units.
  const auto y = [&](float v) { return quantity ? InDocumentUnits(v, *quantity, u) : v; };
  for (const SectionBand& s : e->sections) {
    // The member pointer picks the quantity, which lets one loop serve elevations, flows and
    // flooding times.
    const PercentileValues& v = s.*values;
    // A section may hold fewer values than there are percentiles. If b.high is 4, a list of five
    // or more is read, while a shorter or empty one becomes a gap in both band and line.
    const bool has = v.size() > b.high;
    const double x = InDocumentUnits(s.river_mile, Quantity::kRiverMile, u);
    band.x.push_back(x);
    band.y.push_back(has ? y(v[b.low]) : kNoValue);
    band.y_high.push_back(has ? y(v[b.high]) : kNoValue);
    line.x.push_back(x);
    line.y.push_back(has ? y(v[b.line]) : kNoValue);
  }
  // The band goes in ahead of the line and is left out when b.band is false, so a call adds two
  // series, one or none. ArrivalChart allows for this when it renames them.
  if (b.band) c.series.push_back(band);
  c.series.push_back(line);
}

// The marker's place and the distance in its label both come from DISTTN through the same
// conversion, so they agree. An unnamed point at mile 12.5 reads "POINT OF INTEREST (mile 12.50)".
std::vector<SvgMarker> PoiMarker(const FloodResult& r, ExportUnits u) {
  const DamDataSet& ds = r.ds;
  return {{InDocumentUnits(ds.DISTTN, Quantity::kRiverMile, u),
           TrimmedName(ds.poi_name, "POINT OF INTEREST") +
               (u == ExportUnits::kUs ? " (mile " : " (km ") +
               MeasureText(ds.DISTTN, Quantity::kRiverMile, 2, u) + ")"}};
}

// The dynamic-wave answer's values of one quantity at every section, as a
// line beside the classic one.
void AddDynamic(SvgChart& c, const dynamic::DynamicResult* d, std::string label,
                double dynamic::DynamicSection::*value, std::optional<Quantity> quantity,
                ExportUnits u, bool flooded_only = false) {
  // The pointer is tested before the list it leads to; with no result or no sections the chart
  // gets no line and no legend entry.
  if (d == nullptr || d->sections.empty()) return;
  SvgSeries line = Series(std::move(label), SvgSeriesKind::kLine, kVermillion);
  line.markers = true;
  line.dash = "9 3 2 3";
  for (const dynamic::DynamicSection& s : d->sections) {
    line.x.push_back(InDocumentUnits(s.river_mile, Quantity::kRiverMile, u));
    // A caller passes no quantity for times, which are in hours in both unit systems and go in as
    // they are.
    const double y = quantity ? InDocumentUnits(s.*value, *quantity, u) : s.*value;
    line.y.push_back(flooded_only && !s.flooded ? kNoValue : y);
  }
  c.series.push_back(line);
}

// Fills the classic series first, then lets AddEnsemble and AddDynamic append theirs. All heights
// are converted from feet by the same function, so the curves share one axis.
SvgChart ProfileChart(const FloodResult& r, const ReportExtras& extras, ExportUnits u) {
  SvgChart c;
  c.id = "chart-profile";
  c.title = "Valley profile: maximum water surface";
  c.x_axis = {DistanceAxis(u), true, true};
  c.y_axis = {AxisTitle("Elevation", Quantity::kElevation, u), false};
  SvgSeries ground = Series("Channel invert", SvgSeriesKind::kGround, kGround);
  ground.width = 1.5;
  SvgSeries flood = Series("Flood depth above the invert", SvgSeriesKind::kLine, kOrange);
  flood.dash = "7 4";
  SvgSeries water = Series("Maximum water surface", SvgSeriesKind::kLine, kBlue);
  water.width = 2.4;
  water.markers = true;
  const auto z = [u](double ft) { return InDocumentUnits(ft, Quantity::kElevation, u); };
  for (const SectionResult& s : r.sections) {
    const double x = InDocumentUnits(s.river_mile, Quantity::kRiverMile, u);
    ground.x.push_back(x);
    ground.y.push_back(z(s.invert_ft));
    flood.x.push_back(x);
    // The flood depth is measured from the invert, so the two are added in feet and the sum
    // converted: an invert at 500 with a depth of 10 is drawn at 510.
    flood.y.push_back(z(s.invert_ft + s.flood_depth_ft));
    water.x.push_back(x);
    water.y.push_back(z(s.max_elevation_ft));
    // A jump gives the water line two points at the same x, for example 520 and then 512, which
    // draws a vertical step. That line can therefore have more points than the other two, and each
    // series keeps its own x list.
    if (s.has_jump) {
      // The water surface drops through the jump at the section.
      water.x.push_back(x);
      water.y.push_back(z(s.jump.max_elevation_ft));
    }
  }
  // This assignment replaces the whole list, so it must come before the two calls that append to
  // it.
  c.series = {ground, flood, water};
  AddEnsemble(c, extras.ensemble, &SectionBand::max_elevation_ft, Quantity::kElevation, u, kSky,
              kDarkBlue);
  AddDynamic(c, extras.dynamic, "Dynamic wave: maximum water surface",
             &dynamic::DynamicSection::max_elevation_ft, Quantity::kElevation, u);
  c.markers = PoiMarker(r, u);
  return c;
}

// Built like the profile, with one classic series: peak flows converted from cfs, then the
// ensemble and the dynamic answer in the same unit.
SvgChart FlowChart(const FloodResult& r, const ReportExtras& extras, ExportUnits u) {
  SvgChart c;
  c.id = "chart-flow";
  c.title = "Peak flow along the valley";
  c.x_axis = {DistanceAxis(u), true, true};
  c.y_axis = {AxisTitle("Peak flow", Quantity::kFlow, u), true};
  SvgSeries flow = Series("Peak flow", SvgSeriesKind::kLine, kBlue);
  flow.width = 2.4;
  flow.markers = true;
  for (const SectionResult& s : r.sections) {
    flow.x.push_back(InDocumentUnits(s.river_mile, Quantity::kRiverMile, u));
    flow.y.push_back(InDocumentUnits(s.max_flow_cfs, Quantity::kFlow, u));
  }
  c.series = {flow};
  AddEnsemble(c, extras.ensemble, &SectionBand::max_flow_cfs, Quantity::kFlow, u, kSky, kDarkBlue);
  AddDynamic(c, extras.dynamic, "Dynamic wave: peak flow", &dynamic::DynamicSection::max_flow_cfs,
             Quantity::kFlow, u);
  c.markers = PoiMarker(r, u);
  return c;
}

// Times need no conversion, so just the distances depend on the units. Three classic series are
// set first, and the relabelling further down counts on that number.
SvgChart ArrivalChart(const FloodResult& r, const ReportExtras& extras, ExportUnits u) {
  SvgChart c;
  c.id = "chart-arrival";
  c.title = "Arrival of the flood: times after the start of the breach";
  c.x_axis = {DistanceAxis(u), true, true};
  c.y_axis = {"Time (h)", true};
  SvgSeries flooding =
      Series("Flooding (water above the flood depth)", SvgSeriesKind::kLine, kGreen);
  flooding.markers = true;
  SvgSeries peak = Series("Maximum depth", SvgSeriesKind::kLine, kBlue);
  peak.markers = true;
  peak.width = 2.4;
  SvgSeries deflooding = Series("Deflooding (water back below it)", SvgSeriesKind::kLine, kPurple);
  deflooding.markers = true;
  deflooding.dash = "7 4";
  for (const SectionResult& s : r.sections) {
    const double x = InDocumentUnits(s.river_mile, Quantity::kRiverMile, u);
    flooding.x.push_back(x);
    // A section that never floods gets a gap instead of a time that would look like a real
    // arrival; its time of maximum depth is still plotted.
    flooding.y.push_back(s.flooded ? s.time_flooding_h : kNoValue);
    peak.x.push_back(x);
    peak.y.push_back(s.time_max_depth_h);
    deflooding.x.push_back(x);
    deflooding.y.push_back(s.flooded ? s.time_deflooding_h : kNoValue);
  }
  c.series = {flooding, peak, deflooding};
  // No quantity is passed, so the hours stay as they are. Band and line share the green of the
  // classic flooding curve they belong to.
  AddEnsemble(c, extras.ensemble, &SectionBand::time_flooding_h, std::nullopt, u, kGreen, kGreen);
  // Indices 0 to 2 are the classic series, so whatever stands from 3 on came from the ensemble;
  // the size test covers an ensemble that added nothing. This has to run before AddDynamic, whose
  // line would otherwise be labelled as flooding too.
  if (extras.ensemble != nullptr && c.series.size() > 3) {
    // The ensemble's times are of flooding.
    for (std::size_t k = 3; k < c.series.size(); ++k) {
      c.series[k].label = "Flooding, " + c.series[k].label;
    }
  }
  AddDynamic(c, extras.dynamic, "Dynamic wave: maximum depth",
             &dynamic::DynamicSection::time_max_depth_h, std::nullopt, u);
  c.markers = PoiMarker(r, u);
  return c;
}

// The caption is taken by value because sentences are added to it for the extras at hand.
void Figure(std::string& html, const SvgChart& chart, std::string caption,
            const ReportExtras& extras) {
  if (extras.ensemble != nullptr) {
    // The same index lookup as in AddEnsemble, so the caption names the percentiles that were
    // drawn and stays silent when they are not valid.
    const EnsembleBandIndex b = BandIndexOf(extras.ensemble->percentiles);
    if (b.valid) {
      const auto& p = extras.ensemble->percentiles;
      caption += " The dotted line is the ensemble's " + PercentileLabel(p[b.line]);
      // Without a band the sentence goes straight from the line to the number of members, matching
      // a chart that has the line alone.
      if (b.band) {
        caption += ", the shaded band spans its " + PercentileLabel(p[b.low]) + " to " +
                   PercentileLabel(p[b.high]);
      }
      caption += " over " +
                 FixedText(static_cast<double>(extras.ensemble->members_computed), 0, true) +
                 " members.";
    }
  }
  if (extras.dynamic != nullptr) {
    caption += " The dash-dotted line is the dynamic-wave answer for the same valley.";
  }
  html += ChartFigure(chart, caption);
}

}  // namespace

// The id and the caption are escaped here, so callers hand over plain text; the drawing from
// ChartSvg is markup already and goes in as it is.
std::string ChartFigure(const SvgChart& chart, const std::string& caption) {
  return "<figure class=\"chart\" id=\"" + EscapeText(chart.id) + "\">\n" + ChartSvg(chart) +
         "<figcaption>" + EscapeText(caption) + "</figcaption>\n</figure>\n";
}

// The flood result must be present, since it is dereferenced untested; the ensemble and the
// dynamic answer may be null, and each chart then shows the classic curves alone.
void WriteChartsSection(const HtmlReportInputs& in, std::string& html) {
  const FloodResult& r = *in.flood;
  html += "<section id=\"charts\">\n<h2>Charts</h2>\n";
  const ReportExtras& x = in.extras;
  const ExportUnits u = in.units;
  Figure(html, ProfileChart(r, x, u),
         "The maximum water surface at every cross section (dots) above the channel invert; the "
         "dashed line is the depth at which each section floods. The dashed vertical marks the "
         "point of interest.",
         x);
  Figure(html, FlowChart(r, x, u),
         "The peak flow at every cross section as the flood wave attenuates down the valley.", x);
  Figure(html, ArrivalChart(r, x, u),
         "When the water rises above the flood depth, when it is deepest and when it falls back, "
         "at every cross section; sections never flooded have no flooding or deflooding time.",
         x);
  // Called before the closing tag so that the hydrographs fall inside the charts section.
  WriteHydrographCharts(in, html);
  html += "</section>\n";
}

}  // namespace flumex
