// Lays out a chart of the flood report and draws it with the SVG writer:
// title, plot area with grid and ticks, axis titles, series clipped to the
// plot area, marked places, and the legend below the axis.
#include "report/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "report/html_text.h"
#include "report/svg_writer.h"

namespace flumex {
namespace {

// ChartSvg first gathers the ranges of the values, has NiceScale round them to axis scales and
// Ticks label these. The widest y label then fixes the left edge of the plot, and wrapping the
// legend fixes the height; both must be known before the SvgWriter is made, because its
// constructor writes the view box. After that a Mapping per axis turns values into chart units,
// and the parts are written back to front, since SVG paints later elements over earlier ones.
constexpr double kWidth = 760;   // chart units (px at full size)
constexpr double kPlotTop = 44;  // below the title
constexpr double kPlotHeight = 250;
constexpr double kRightMargin = 18;
// No font is measured: this estimate sets the room for the y labels and decides where the legend
// wraps.
constexpr double kCharWidth = 6.8;  // mean width of a 12-unit character
constexpr double kLegendRow = 20;
constexpr double kLegendSwatch = 26;
constexpr double kTickLength = 5;
constexpr int kMaxTicks = 40;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The range starts inside out, so the first finite value sets both ends. If none comes, the ends
// stay infinite and NiceScale falls back to 0 to 1.
struct Range {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void Add(double v) {
    if (!std::isfinite(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// Maps values of a scale onto a span of chart units.
struct Mapping {
  // The span may run backwards: the y axis goes from 294 at the bottom to 44 at the top, so on a
  // scale of 0 to 10 the value 5 lands at 294 - 125 = 169. The scale must have hi above lo, or the
  // division fails.
  AxisScale scale;
  double from = 0;  // chart units at scale.lo
  double to = 1;    // chart units at scale.hi
  double operator()(double v) const {
    return from + (v - scale.lo) / (scale.hi - scale.lo) * (to - from);
  }
};

// A y list shorter than x reads as NaN past its end, which the callers treat as a gap.
double At(const std::vector<double>& values, std::size_t i) {
  return i < values.size() ? values[i] : kNaN;
}

// Each unbroken stretch starts with a move and goes on with line commands, so y values 1, 2, NaN,
// 4 give M, L, M. A point alone between gaps leaves a bare move, which draws nothing; only a
// marker dot can show it.
std::string LinePath(const SvgSeries& s, const Mapping& mx, const Mapping& my) {
  std::string d;
  bool in_segment = false;
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    const double x = s.x[i], y = At(s.y, i);
    if (!std::isfinite(x) || !std::isfinite(y)) {
      in_segment = false;
      continue;
    }
    d += in_segment ? " L" : (d.empty() ? "M" : " M");
    d += SvgNumber(mx(x)) + " " + SvgNumber(my(y));
    in_segment = true;
  }
  return d;
}

// Closed outlines of the band's stretches where both edges have values, or
// of the ground below its line.
std::string AreaPath(const SvgSeries& s, const Mapping& mx, const Mapping& my) {
  std::string d;
  std::size_t i = 0;
  const std::size_t n = s.x.size();
  // Since At gives NaN past the end, a usable index is also within y, and within y_high for a
  // band. The direct indexing below relies on this.
  const auto usable = [&](std::size_t k) {
    const bool base = std::isfinite(s.x[k]) && std::isfinite(At(s.y, k));
    return s.kind == SvgSeriesKind::kBand ? base && std::isfinite(At(s.y_high, k)) : base;
  };
  while (i < n) {
    if (!usable(i)) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end + 1 < n && usable(end + 1)) ++end;
    if (!d.empty()) d += ' ';
    if (s.kind == SvgSeriesKind::kBand) {
      // The outline runs along the high edge from left to right, then back along the low edge, so
      // that Z closes it without crossing.
      for (std::size_t k = i; k <= end; ++k) {
        d += (k == i ? "M" : " L") + SvgNumber(mx(s.x[k])) + " " + SvgNumber(my(s.y_high[k]));
      }
      // Comparing before the decrement visits end down to i and also stops correctly when i is 0,
      // where an unsigned k >= i test would never fail.
      for (std::size_t k = end + 1; k-- > i;) {
        d += " L" + SvgNumber(mx(s.x[k])) + " " + SvgNumber(my(s.y[k]));
      }
    } else {
      // The ground is closed along my.from, the bottom of the plot, whatever value the scale has
      // there; it need not be zero.
      d += "M" + SvgNumber(mx(s.x[i])) + " " + SvgNumber(my.from);
      for (std::size_t k = i; k <= end; ++k) {
        d += " L" + SvgNumber(mx(s.x[k])) + " " + SvgNumber(my(s.y[k]));
      }
      d += " L" + SvgNumber(mx(s.x[end])) + " " + SvgNumber(my.from);
    }
    d += " Z";
    i = end + 1;
  }
  return d;
}

// The fill of a band or ground: the series colour, light.
std::string AreaStyle(const SvgSeries& s) {
  return "fill:" + s.colour + ";fill-opacity:" + (s.kind == SvgSeriesKind::kBand ? "0.22" : "0.28");
}

std::string StrokeStyle(const SvgSeries& s) {
  std::string style = "fill:none;stroke:" + s.colour + ";stroke-width:" + SvgNumber(s.width) +
                      ";stroke-linejoin:round";
  if (!s.dash.empty()) style += ";stroke-dasharray:" + s.dash;
  return style;
}

void DrawSeries(SvgWriter& svg, const SvgSeries& s, const Mapping& mx, const Mapping& my) {
  // The fill goes first so that a ground's own line lies on top of it. A band has no stroke and no
  // dots.
  if (s.kind != SvgSeriesKind::kLine) {
    const std::string area = AreaPath(s, mx, my);
    if (!area.empty()) svg.Empty("path", {{"d", area}, {"style", AreaStyle(s)}});
  }
  if (s.kind == SvgSeriesKind::kBand) return;
  const std::string line = LinePath(s, mx, my);
  if (!line.empty()) svg.Empty("path", {{"d", line}, {"style", StrokeStyle(s)}});
  if (!s.markers) return;
  for (std::size_t i = 0; i < s.x.size(); ++i) {
    const double x = s.x[i], y = At(s.y, i);
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    svg.Empty("circle", {{"cx", SvgNumber(mx(x))},
                         {"cy", SvgNumber(my(y))},
                         {"r", "2.6"},
                         {"style", "fill:" + s.colour}});
  }
}

// Here y is the middle of the swatch, not its top. Swatches are 22 units wide, which leaves 4 of
// kLegendSwatch as a gap before the text.
void DrawSwatch(SvgWriter& svg, const SvgSeries& s, double x, double y) {
  if (s.kind == SvgSeriesKind::kLine) {
    svg.Empty("path",
              {{"d", "M" + SvgNumber(x) + " " + SvgNumber(y) + " h" + SvgNumber(kLegendSwatch - 4)},
               {"style", StrokeStyle(s)}});
    if (s.markers) {
      svg.Empty("circle", {{"cx", SvgNumber(x + (kLegendSwatch - 4) / 2)},
                           {"cy", SvgNumber(y)},
                           {"r", "2.6"},
                           {"style", "fill:" + s.colour}});
    }
    return;
  }
  svg.Rect(x, y - 6, kLegendSwatch - 4, 12, "swatch", AreaStyle(s));
  if (s.kind == SvgSeriesKind::kGround) {
    svg.Empty("path", {{"d", "M" + SvgNumber(x) + " " + SvgNumber(y - 6) + " h" +
                                 SvgNumber(kLegendSwatch - 4)},
                       {"style", StrokeStyle(s)}});
  }
}

double TextWidth(std::string_view text) {
  // Each UTF-8 lead byte starts one character.
  std::size_t characters = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so a two-byte accented letter
  // adds 6.8 units, not 13.6.
  for (char c : text) characters += (static_cast<unsigned char>(c) & 0xC0u) != 0x80u ? 1 : 0;
  return static_cast<double>(characters) * kCharWidth;
}

}  // namespace

// For 1880 to 2319.06 a fifth of the range is 87.8, which is 8.78 times 10; that rounds up to 10
// times 10, a step of 100, and the ends move out to 1800 and 2400.
AxisScale NiceScale(double lo, double hi, bool tight) {
  // The ends of an empty Range are caught here, before they can reach the logarithm below.
  if (!std::isfinite(lo) || !std::isfinite(hi) || hi < lo) {
    lo = 0;
    hi = 1;
  }
  // A range this narrow would give a zero or meaninglessly small step. The pad is 5% of the value
  // but at least 1: 7 becomes 6 to 8, and 1000 becomes 950 to 1050.
  if (hi - lo <= std::max(std::fabs(lo), std::fabs(hi)) * 1e-9) {
    const double pad = std::max(std::fabs(lo) * 0.05, 1.0);
    lo -= pad;
    hi += pad;
  }
  // A dip below zero of less than a hundredth of the range (a flow of a few
  // cfs below its base) does not take a whole step below the axis.
  if (lo < 0 && hi > 0 && -lo < (hi - lo) * 0.01) lo = 0;
  const double raw = (hi - lo) / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  // Here f lies between 1 and 10, and rounding it up keeps the step at least a fifth of the range.
  const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 2.5 ? 2.5 : f <= 5 ? 5 : 10;
  AxisScale s;
  s.step = nice * magnitude;
  // The small slack absorbs rounding error in the quotient: 0.3 / 0.1 comes out just under 3, and
  // a plain floor would add a needless step below.
  s.lo = std::floor(lo / s.step + 1e-9) * s.step;
  s.hi = std::ceil(hi / s.step - 1e-9) * s.step;
  if (s.hi <= s.lo) s.hi = s.lo + s.step;
  // A tight scale keeps the round step but ends at the values, after the padding and the dip rule
  // above.
  if (tight) {
    s.lo = lo;
    s.hi = hi;
  }
  // A step of 0.05 has power -2 and needs two decimals; 0.25 has power -1 and gets its second
  // decimal from the line for 2.5. The slack guards against a logarithm that falls just short of a
  // whole number.
  const double step_power = std::floor(std::log10(s.step) + 1e-9);
  s.decimals = static_cast<int>(std::max(0.0, -step_power));
  if (nice == 2.5 && s.step < 10) ++s.decimals;
  return s;
}

// Ticks are whole multiples of the step, so a tight scale from 0.5 to 18 with step 5 runs from k =
// 1 to 3. Multiplying instead of adding up steps keeps errors from piling up. A scale with a zero
// step or with too many ticks gives none.
std::vector<Tick> Ticks(const AxisScale& scale) {
  std::vector<Tick> ticks;
  const double first = std::ceil(scale.lo / scale.step - 1e-9);
  const double last = std::floor(scale.hi / scale.step + 1e-9);
  if (!std::isfinite(first) || !std::isfinite(last) || last - first > kMaxTicks) return ticks;
  for (double k = first; k <= last; k += 1) {
    const double v = k * scale.step;
    ticks.push_back({v, FixedText(v, scale.decimals, std::fabs(v) >= 10000)});
  }
  return ticks;
}

std::string ChartSvg(const SvgChart& chart) {
  Range rx, ry;
  for (const SvgSeries& s : chart.series) {
    for (std::size_t i = 0; i < s.x.size(); ++i) {
      const double y = At(s.y, i);
      const double y_high = s.kind == SvgSeriesKind::kBand ? At(s.y_high, i) : kNaN;
      // A point counts when its x and at least one edge are finite; Range::Add drops the other
      // edge.
      if (!std::isfinite(s.x[i]) || (!std::isfinite(y) && !std::isfinite(y_high))) continue;
      rx.Add(s.x[i]);
      ry.Add(y);
      ry.Add(y_high);
    }
  }
  // Markers widen the x range too, so a marked place outside the series still falls within the
  // plot.
  for (const SvgMarker& m : chart.markers) rx.Add(m.x);
  if (chart.x_axis.from_zero) rx.Add(0);
  if (chart.y_axis.from_zero) ry.Add(0);
  const AxisScale sx = NiceScale(rx.lo, rx.hi, chart.x_axis.tight);
  const AxisScale sy = NiceScale(ry.lo, ry.hi, chart.y_axis.tight);
  const std::vector<Tick> x_ticks = Ticks(sx);
  const std::vector<Tick> y_ticks = Ticks(sy);

  double label_width = 0;
  for (const Tick& t : y_ticks) label_width = std::max(label_width, TextWidth(t.label));
  // The 30 units hold the turned axis title, and the rest holds the labels, the tick and a gap.
  // Labels as wide as "1,250,000" put the plot's left edge at 100.2.
  const double left = 30 + label_width + kTickLength + 4;
  const double right = kWidth - kRightMargin;
  const double bottom = kPlotTop + kPlotHeight;

  // Legend entries flow left to right in rows below the axis title.
  struct Entry {
    // Points into chart.series, which stays unchanged until the drawing is done.
    const SvgSeries* series;
    double x, y;
  };
  std::vector<Entry> entries;
  double ex = left, ey = bottom + 58;
  for (const SvgSeries& s : chart.series) {
    if (s.label.empty()) continue;
    const double w = kLegendSwatch + 6 + TextWidth(s.label) + 18;
    // The second condition keeps an entry wider than a whole row at the start of its row, instead
    // of leaving an empty row before it.
    if (ex + w > right && ex > left) {
      ex = left;
      ey += kLegendRow;
    }
    entries.push_back({&s, ex, ey});
    ex += w;
  }
  // Without a legend the height is 338; one row makes it 364, and each further row adds 20.
  const double height = (entries.empty() ? bottom + 44 : ey + 12);

  SvgWriter svg(kWidth, height, chart.title, "chart");
  svg.Open("g", {{"style", "font-size:15px;font-weight:bold;fill:#111"}});
  svg.Label(left, 24, chart.title, "chart-title");
  svg.Close("g");
  const Mapping mx{sx, left, right};
  const Mapping my{sy, bottom, kPlotTop};

  // Grid and ticks.
  svg.Open("g", {{"class", "grid"}, {"style", "stroke:#d9d9d9;stroke-width:0.8"}});
  for (const Tick& t : x_ticks) svg.Line(mx(t.value), kPlotTop, mx(t.value), bottom, "");
  for (const Tick& t : y_ticks) svg.Line(left, my(t.value), right, my(t.value), "");
  svg.Close("g");

  svg.Open("g", {{"class", "ticks"}, {"style", "font-size:12px;fill:#222"}});
  for (const Tick& t : x_ticks) {
    const double x = mx(t.value);
    svg.Empty("path",
              {{"d", "M" + SvgNumber(x) + " " + SvgNumber(bottom) + " v" + SvgNumber(kTickLength)},
               {"style", "stroke:#222"}});
    svg.Label(x, bottom + kTickLength + 13, t.label, "tick", "middle");
  }
  for (const Tick& t : y_ticks) {
    const double y = my(t.value);
    svg.Empty("path", {{"d", "M" + SvgNumber(left - kTickLength) + " " + SvgNumber(y) + " h" +
                                 SvgNumber(kTickLength)},
                       {"style", "stroke:#222"}});
    svg.Label(left - kTickLength - 3, y + 4, t.label, "tick", "end");
  }
  svg.Close("g");

  svg.Open("g", {{"class", "axis-titles"}, {"style", "font-size:13px;fill:#222"}});
  svg.Label((left + right) / 2, bottom + 40, chart.x_axis.title, "axis-title", "middle");
  svg.Label(16, (kPlotTop + bottom) / 2, chart.y_axis.title, "axis-title", "middle", -90);
  svg.Close("g");

  // Ids are looked up across the whole page, so charts that share chart.id would refer to the same
  // clip path.
  const std::string clip = chart.id + "-clip";
  svg.Open("clipPath", {{"id", clip}});
  // A little room either side keeps the dots at the ends of a tight axis whole.
  svg.Rect(left - 4, kPlotTop - 1, right - left + 8, kPlotHeight + 2, "");
  svg.Close("clipPath");
  svg.Open("g", {{"clip-path", "url(#" + clip + ")"}});
  // One pass per kind keeps the fills beneath the lines whatever the order of the series; within a
  // kind, later series lie on top.
  for (const SvgSeriesKind kind :
       {SvgSeriesKind::kGround, SvgSeriesKind::kBand, SvgSeriesKind::kLine}) {
    for (const SvgSeries& s : chart.series) {
      if (s.kind == kind) DrawSeries(svg, s, mx, my);
    }
  }
  svg.Close("g");

  svg.Open("g", {{"class", "markers"}, {"style", "font-size:12px;font-weight:bold;fill:#333"}});
  for (const SvgMarker& m : chart.markers) {
    // SvgNumber would turn a non-finite place into 0 and draw a false marker at the left edge.
    if (!std::isfinite(m.x)) continue;
    const double x = mx(m.x);
    svg.Empty("path",
              {{"d", "M" + SvgNumber(x) + " " + SvgNumber(kPlotTop) + " V" + SvgNumber(bottom)},
               {"style", "stroke:#333;stroke-width:1.2;stroke-dasharray:5 3"}});
    // The label is turned towards the middle, so text beside a marker near either edge runs into
    // the plot.
    const bool left_half = x < (left + right) / 2;
    svg.Label(left_half ? x + 5 : x - 5, kPlotTop + 14, m.label, "marker-label",
              left_half ? "start" : "end");
  }
  svg.Close("g");

  // Without fill:none the rectangle would be filled black, SVG's default, and hide the series
  // already drawn.
  svg.Rect(left, kPlotTop, right - left, kPlotHeight, "frame",
           "fill:none;stroke:#222;stroke-width:1");

  if (!entries.empty()) {
    svg.Open("g", {{"class", "legend"}, {"style", "font-size:12px;fill:#222"}});
    for (const Entry& e : entries) {
      DrawSwatch(svg, *e.series, e.x, e.y);
      svg.Label(e.x + kLegendSwatch + 2, e.y + 4, e.series->label, "legend-label");
    }
    svg.Close("g");
  }
  return svg.Finish();
}

}  // namespace flumex
