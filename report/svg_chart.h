// A chart of the flood report as data: axes with their titles and units,
// series of points (lines, bands between two lines, the ground under a line)
// and marked places; ChartSvg lays it out and draws it as inline SVG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace flumex {

enum class SvgSeriesKind : std::int8_t {
  kLine,    // a line through the points; a non-finite value breaks it
  kBand,    // the area between y (low edge) and y_high
  kGround,  // the line and the area below it down to the axis
};

struct SvgSeries {
  std::string label;  // legend text; empty: not in the legend
  SvgSeriesKind kind = SvgSeriesKind::kLine;
  std::vector<double> x;
  std::vector<double> y;
  std::vector<double> y_high;  // kBand only
  std::string colour = "#0072B2";
  std::string dash;      // stroke-dasharray; empty: solid
  double width = 2.0;    // stroke width in chart units
  bool markers = false;  // a dot at every point
};

// A vertical line across the plot at x, with its label at the top.
struct SvgMarker {
  double x = 0;
  std::string label;
};

struct SvgAxis {
  std::string title;       // with its unit, "River mile from the dam (mi)"
  bool from_zero = false;  // the range takes in zero
  bool tight = false;      // the range ends at the values, not at round figures
};

struct SvgChart {
  std::string id;  // unique in the document, for the clip path
  std::string title;
  SvgAxis x_axis;
  SvgAxis y_axis;
  std::vector<SvgSeries> series;
  std::vector<SvgMarker> markers;
};

// A range split by round steps (1, 2, 2.5 or 5 times a power of ten) into
// about five to ten intervals; decimals is what a tick label needs.
struct AxisScale {
  double lo = 0;
  double hi = 1;
  double step = 0.2;
  int decimals = 1;
};

// The scale of values from lo to hi (either may be non-finite when there is
// no value: then 0 to 1), widened to whole steps unless tight. A range
// without width is widened around its value.
AxisScale NiceScale(double lo, double hi, bool tight = false);

struct Tick {
  double value = 0;
  std::string label;
};

// The ticks of a scale at the whole steps within it, lowest first.
std::vector<Tick> Ticks(const AxisScale& scale);

// The chart as an <svg> element, scaled by the page to its width.
std::string ChartSvg(const SvgChart& chart);

}  // namespace flumex
