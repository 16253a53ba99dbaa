// The hydrograph charts of the chosen sections and their part of the
// document's charts (see hydrograph_charts.h).
#include "report/hydrograph_charts.h"

#include <algorithm>

#include "report/html_text.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

// Turns the dynamic-wave routing's results into two SVG charts per cross section and appends them
// to the report's HTML. WriteHydrographCharts drives the work: it settles which sections to show,
// has the charts of each one built, and writes them as figures between the opening and closing
// section tags. Section numbers count from 1 throughout while the result vectors count from 0, so
// each lookup uses I - 1. The lookups do no range check of their own; they rely on the section
// list having been filtered first.
constexpr std::string_view kTimeAxis = "Time after the start of the breach (h)";
// Colours of the report's charts (Okabe and Ito 2008).
constexpr std::string_view kBlue = "#0072B2";
constexpr std::string_view kOrange = "#E69F00";
constexpr std::string_view kGround = "#8C6D46";

// A level held over the whole routed time, as a series of two points.
SvgSeries Level(std::string label, SvgSeriesKind kind, std::string_view colour, double t0,
                double t1, double level) {
  SvgSeries s;
  s.label = std::move(label);
  s.kind = kind;
  s.colour = std::string(colour);
  s.x = {t0, t1};
  s.y = {level, level};
  return s;
}

// The dam is tested before the point of interest, so when section 1 is both, it reads as the dam.
// A point of interest without a usable name falls back to "the point of interest".
std::string PlaceOf(const FloodResult& classic, const dynamic::DynamicResult& d, int I,
                    ExportUnits units) {
  const std::string where = "section " + std::to_string(I) +
                            (units == ExportUnits::kUs ? ", mile " : ", km ") +
                            MeasureText(d.sections[static_cast<std::size_t>(I - 1)].river_mile,
                                        Quantity::kRiverMile, 2, units);
  if (I == 1) return "the dam (" + where + ")";
  if (I == classic.ds.NPOI) {
    return TrimmedName(classic.ds.poi_name, "the point of interest") + " (" + where + ")";
  }
  return where;
}

}  // namespace

// Keeps the first occurrence of each valid number: with 8 sections reported, {5, 2, 5, 99} gives
// {5, 2}. The result can be empty when every chosen number is out of range, because the default
// pair stands in only for an empty choice.
std::vector<int> ShownHydrographSections(const FloodResult& classic,
                                         const dynamic::DynamicResult& d,
                                         const std::vector<int>& chosen) {
  // Both vectors are later read at I - 1, so the shorter one sets the highest usable number.
  const auto reported = static_cast<int>(std::min(d.hydrographs.size(), d.sections.size()));
  std::vector<int> wanted = chosen;
  // The defaults pass through the same filter as chosen numbers, so NPOI equal to 1 yields a
  // single entry and an NPOI beyond the reported sections is dropped.
  if (wanted.empty()) wanted = {1, classic.ds.NPOI};
  std::vector<int> shown;
  for (const int I : wanted) {
    if (I < 1 || I > reported || std::find(shown.begin(), shown.end(), I) != shown.end()) continue;
    shown.push_back(I);
  }
  return shown;
}

HydrographCharts HydrographChartsOf(const FloodResult& classic, const dynamic::DynamicResult& d,
                                    int I, ExportUnits units) {
  const auto k = static_cast<std::size_t>(I - 1);
  const dynamic::SectionHydrograph& h = d.hydrographs[k];
  const dynamic::DynamicSection& s = d.sections[k];
  HydrographCharts c;
  c.section = I;
  // Set before the chart lambda runs, since that lambda reads c.place for both titles.
  c.place = PlaceOf(classic, d, I, units);
  const auto in_units = [units](const std::vector<double>& us, Quantity quantity) {
    std::vector<double> values;
    values.reserve(us.size());
    for (const double v : us) values.push_back(InDocumentUnits(v, quantity, units));
    return values;
  };
  const auto axis = [units](std::string_view name, Quantity quantity, bool from_zero) {
    return SvgAxis{std::string(name) + " (" + std::string(UnitLabel(quantity, units)) + ")",
                   from_zero};
  };

  // The chart of one quantity of the hydrograph against its times.
  const auto chart = [&](std::string_view kind, std::string_view title, SvgAxis y_axis,
                         std::string label, std::vector<double> values) {
    SvgChart one;
    // The kind and the section number keep ids distinct within the document, for example
    // chart-hydrograph-flow-5 and chart-hydrograph-stage-5.
    one.id = "chart-hydrograph-" + std::string(kind) + "-" + std::to_string(I);
    one.title = std::string(title) + " at " + c.place;
    one.x_axis = {std::string(kTimeAxis), true, true};
    one.y_axis = std::move(y_axis);
    SvgSeries line;
    line.label = std::move(label);
    line.colour = std::string(kBlue);
    line.width = 2.2;
    line.x = h.time_h;
    line.y = std::move(values);
    one.series = {line};
    return one;
  };
  c.flow = chart("flow", "Flow", axis("Flow", Quantity::kFlow, true), "Dynamic wave: flow",
                 in_units(h.flow_cfs, Quantity::kFlow));
  // Unlike flow, the elevation axis is not asked to start at zero, so a rise of a few feet at a
  // high elevation is not flattened.
  c.stage = chart("stage", "Stage", axis("Water surface elevation", Quantity::kElevation, false),
                  "Dynamic wave: water surface", in_units(h.elevation_ft, Quantity::kElevation));
  // An empty hydrograph has no first or last time to read, so the level lines then collapse to
  // time 0.
  const double t0 = h.time_h.empty() ? 0 : h.time_h.front();
  const double t1 = h.time_h.empty() ? 0 : h.time_h.back();
  SvgSeries stage;
  stage.label = "Dynamic wave: water surface";
  stage.colour = std::string(kBlue);
  stage.width = 2.2;
  stage.x = h.time_h;
  stage.y = h.elevation_ft;
  const auto z = [units](double ft) { return InDocumentUnits(ft, Quantity::kElevation, units); };
  c.stage.series.push_back(
      Level("Channel invert", SvgSeriesKind::kGround, kGround, t0, t1, z(s.invert_ft)));
  // A depth of zero or less means that none is given, so no line is drawn. The depth is added to
  // the invert in feet before conversion: invert 500 and depth 12 give a level of 512 ft.
  if (s.flood_depth_ft > 0) {
    SvgSeries flood = Level("Flood depth above the invert", SvgSeriesKind::kLine, kOrange, t0, t1,
                            z(s.invert_ft + s.flood_depth_ft));
    flood.dash = "7 4";
    c.stage.series.push_back(flood);
  }
  return c;
}

void WriteHydrographCharts(const HtmlReportInputs& in, std::string& html) {
  const dynamic::DynamicResult* d = in.extras.dynamic;
  if (d == nullptr) return;
  const FloodResult& r = *in.flood;
  html += "<section id=\"hydrographs\">\n<h3>Hydrographs of the dynamic-wave routing</h3>\n";
  if (!d->ok || d->hydrographs.empty()) {
    html += "<p class=\"note\">The dynamic routing stopped; it has no hydrographs to show.</p>\n";
    // This early exit has to close the section itself, or the rest of the document would nest
    // inside it.
    html += "</section>\n";
    return;
  }
  const std::vector<int>& chosen = in.extras.hydrograph_sections;
  const std::vector<int> shown = ShownHydrographSections(r, *d, chosen);
  // Goes through the reader's own choice, not the defaults, so an unreported default section
  // brings no note. A bad number chosen twice is noted twice.
  for (const int I : chosen) {
    if (std::find(shown.begin(), shown.end(), I) != shown.end()) continue;
    html += "<p class=\"note\">Section " + std::to_string(I) +
            " was chosen, but the data set's sections are numbered 1 to " +
            std::to_string(d->hydrographs.size()) + ": it has no hydrographs.</p>\n";
  }
  for (const int I : shown) {
    const HydrographCharts c = HydrographChartsOf(r, *d, I, in.units);
    const dynamic::DynamicSection& s = d->sections[static_cast<std::size_t>(I - 1)];
    html += "<div class=\"hydrograph-pair\" id=\"hydrographs-" + std::to_string(I) + "\">\n";
    html += ChartFigure(
        c.stage,
        "The water surface against time at " + c.place + ", above the channel invert; " +
            (s.flood_depth_ft > 0 ? "the dashed line is the depth at which the section floods."
                                  : "no flood depth is given for this section."));
    html += ChartFigure(
        c.flow, "The flow against time at " + c.place + ", at every report step of the routing.");
    html += "</div>\n";
  }
  html += "</section>\n";
}

}  // namespace flumex
