// Layout and drawing of the x-y charts of the profile screens.
#include "plots/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace flumex {
namespace {

// Draws an x-y chart on a Graphics screen in one pass through ChartLibrary::Draw. The points and
// settings are checked first, and automatic axes get scales that are written back into the
// caller's ChartEnv. A ChartPen then derives text sizes from the screen, and a ChartLayout is
// filled in order: the titles give the top, the legend its size, and the data window takes what
// remains. Ticks, axis titles, band, series and legend read that layout, so they must run after
// PlaceDataWindow. Series s takes its colour and line style from palette entry s + 1.
constexpr std::int32_t kMaxTicks = 100;
constexpr std::int32_t kTickLength = 4;     // pixels
constexpr std::int32_t kLegendSample = 24;  // pixels of line shown per series

std::string TickLabel(double value, const ChartAxis& axis) {
  double v = value / static_cast<double>(axis.scale_factor);
  const std::int32_t decimals = std::clamp(axis.tick_decimals, 0, 9);
  // A value that would round to zero becomes a plain zero: with 1 decimal the bound is 0.05, so
  // -0.04 prints as 0.0.
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0.0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// The maximum must lie above the minimum because MapX and MapY divide by the difference. TickCount
// divides by the interval and TickLabel by the factor. NaN and infinity fail as well.
bool ScaleValid(const ChartAxis& a) {
  return std::isfinite(a.scale_min) && std::isfinite(a.scale_max) && a.scale_max > a.scale_min &&
         std::isfinite(a.tick_interval) && a.tick_interval > 0 && std::isfinite(a.scale_factor) &&
         a.scale_factor != 0;
}

// Counts whole intervals, not ticks: the callers loop from 0 through the result, so 8 stands for
// nine ticks. The scale must have passed ScaleValid; more than kMaxTicks intervals give -1.
std::int32_t TickCount(const ChartAxis& a) {
  const double count =
      (static_cast<double>(a.scale_max) - a.scale_min) / static_cast<double>(a.tick_interval);
  if (count > kMaxTicks) return -1;
  // The small addition saves a last tick that float rounding would lose: 0 to 0.7 by 0.1 gives
  // about 6.9999998, which must count as 7.
  return static_cast<std::int32_t>(std::floor(count + 1e-4));
}

// The points of one drawing: `series` rows of n points, row_length apart.
struct ChartData {
  const float* x;
  const float* y;
  std::int32_t series;
  std::int32_t n;
  std::int32_t row_length;
  const std::vector<std::string>* labels;
};

// The label of series s, empty where the labels run out.
std::string SeriesLabel(const ChartData& d, std::int32_t s) {
  return s < static_cast<std::int32_t>(d.labels->size()) ? (*d.labels)[static_cast<std::size_t>(s)]
                                                         : "";
}

// Checks the chart's type and points, scales the axes asked to scale
// themselves, and counts their ticks; kChartDrawn when all is drawable.
std::int32_t CheckAndScale(ChartEnv& env, const ChartData& d, std::int32_t& xticks,
                           std::int32_t& yticks) {
  if (env.chart_type != kChartTypeXY || (env.chart_style != 1 && env.chart_style != 2)) {
    return kChartBadType;
  }
  // Fifteen series is the limit because the palette has 16 entries and series s uses entry s + 1.
  // The pointers and counts must pass before the loop below reads a point.
  if (d.series < 1 || d.series > 15 || d.n < 1 || d.n > d.row_length || d.x == nullptr ||
      d.y == nullptr) {
    return kChartBadCount;
  }
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  for (std::int32_t s = 0; s < d.series; ++s) {
    for (std::int32_t i = 0; i < d.n; ++i) {
      const float xv = d.x[s * d.row_length + i], yv = d.y[s * d.row_length + i];
      if (!std::isfinite(xv) || !std::isfinite(yv)) return kChartBadData;
      if ((s == 0 && i == 0) || xv < xlo) xlo = xv;
      if ((s == 0 && i == 0) || xv > xhi) xhi = xv;
      if ((s == 0 && i == 0) || yv < ylo) ylo = yv;
      if ((s == 0 && i == 0) || yv > yhi) yhi = yv;
    }
  }
  // The computed scale replaces the one in env and stays there after the call. All series share
  // it. A fixed scale is left as the caller set it but must pass the same check.
  if (env.x_axis.autoscale) AutoScaleAxis(xlo, xhi, env.x_axis);
  if (env.y_axis.autoscale) AutoScaleAxis(ylo, yhi, env.y_axis);
  if (!ScaleValid(env.x_axis) || !ScaleValid(env.y_axis)) return kChartBadScale;
  xticks = TickCount(env.x_axis);
  yticks = TickCount(env.y_axis);
  if (xticks < 0 || yticks < 0) return kChartTooManyTicks;
  return kChartDrawn;
}

// The screen, its font and text sizes, and the palette of one drawing.
class ChartPen {
 public:
  // Sizes follow the screen height, with lower limits for small screens. At 350 lines the main
  // title is 11 pixels high, other text 10 and the gap 4; at 200 lines the limits 10 and 8 apply
  // and the gap is 2.
  ChartPen(Graphics& graphics, const ChartPalette& palette)
      : g(graphics), palette_(palette), font_(graphics.BuiltinFont()) {
    const DisplayInfo info = graphics.QueryDisplay();
    W = info.width;
    H = info.height;
    th = static_cast<float>(std::max(10, H / 30));
    ts = static_cast<float>(std::max(8, H / 32));
    gap = std::max(2, H / 80);
    ih = static_cast<std::int32_t>(ts);
  }

  std::int32_t Colour(std::int32_t entry) const {
    return palette_[static_cast<std::size_t>(std::clamp(entry, 0, 15))].color;
  }
  const ChartPaletteEntry& Series(std::int32_t s) const {
    return palette_[static_cast<std::size_t>(s + 1)];
  }
  // Measures with the same h / 2 that Text draws with, so the two must change together. Without a
  // font the width is 0 and Text draws nothing.
  std::int32_t Width(float h, std::string_view t) const {
    return font_ == nullptr ? 0 : Graphics::TextWidth(*font_, h / 2, t);
  }
  void Text(float h, std::int32_t px, std::int32_t py, std::string_view t,
            TextDirection dir) const {
    if (font_ != nullptr) g.DrawText(*font_, h, h / 2, px, py, t, dir);
  }
  // The left end of a title justified between left and right.
  std::int32_t Place(const ChartTitle& t, float h, std::int32_t left, std::int32_t right) const {
    const std::int32_t w = Width(h, t.title);
    if (t.justify == 1) return left;
    if (t.justify == 3) return right - w;
    // Any justify other than 1 or 3 ends up here: a 200-pixel title between 0 and 640 starts at
    // 220. A title wider than the space starts left of it.
    return left + (right - left - w) / 2;
  }

  Graphics& g;
  std::int32_t W = 0, H = 0;
  float th = 0;  // main title
  float ts = 0;  // all other text
  std::int32_t gap = 0;
  std::int32_t ih = 0;

 private:
  const ChartPalette& palette_;
  const HersheyFont* font_;
};

// Where everything goes: the data window, the rows of the texts below it,
// and the legend's size and entries.
struct ChartLayout {
  std::int32_t left = 0, right = 0, top = 0, bottom = 0;
  std::int32_t xtitle_top = 0, xlabel_top = 0, legend_top = 0;
  bool legend = false, legend_right = false;
  std::vector<std::int32_t> entry_width;
  std::int32_t legend_w = 0, legend_h = 0;
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;

  // x0 lands on left and x1 on right. With a window from 50 to 600 and a scale of 0 to 10, the
  // value 5 gives 325.5 before ToCoord. Values off the scale fall outside the window and are left
  // to the clip area.
  std::int32_t MapX(double v) const {
    return ToCoord(static_cast<float>(left + (v - x0) / (x1 - x0) * (right - left) + 0.5));
  }
  std::int32_t MapY(double v) const {
    return ToCoord(static_cast<float>(bottom - (v - y0) / (y1 - y0) * (bottom - top) + 0.5));
  }
};

// The main title and the subtitle at the top; returns the top of what
// follows them.
std::int32_t DrawTitles(const ChartPen& p, const ChartEnv& env) {
  std::int32_t top = p.gap + 2;
  if (!env.main_title.title.empty()) {
    p.g.UseColor(p.Colour(env.main_title.color));
    p.Text(p.th, p.Place(env.main_title, p.th, 0, p.W), top, env.main_title.title,
           TextDirection::kRight);
    top += static_cast<std::int32_t>(p.th) + p.gap;
  }
  if (!env.sub_title.title.empty()) {
    p.g.UseColor(p.Colour(env.sub_title.color));
    p.Text(p.ts, p.Place(env.sub_title, p.ts, 0, p.W), top, env.sub_title.title,
           TextDirection::kRight);
    top += p.ih + p.gap;
  }
  return top + p.gap;
}

// The legend's size: one entry per series, a line sample and its label.
void MeasureLegend(const ChartPen& p, const ChartEnv& env, const ChartData& d, ChartLayout& l) {
  // Any place other than 1 puts the legend below the window. Without a legend its size stays 0.
  l.legend = d.labels != nullptr && env.legend.legend;
  l.legend_right = l.legend && env.legend.place == 1;
  if (!l.legend) return;
  for (std::int32_t s = 0; s < d.series; ++s) {
    l.entry_width.push_back(kLegendSample + p.gap + p.Width(p.ts, SeriesLabel(d, s)));
  }
  if (l.legend_right) {
    l.legend_w = 2 * p.gap + *std::max_element(l.entry_width.begin(), l.entry_width.end());
    l.legend_h = p.gap + d.series * (p.ih + p.gap);
  } else {
    // Each entry takes its width and three gaps, the same step DrawLegend makes from entry to
    // entry; change both together.
    for (std::int32_t w : l.entry_width) l.legend_w += w + 3 * p.gap;
    l.legend_w += p.gap;
    l.legend_h = p.ih + 2 * p.gap;
  }
}

// The data window, leaving room for the axis texts and the legend around it;
// false when too little room is left.
bool PlaceDataWindow(const ChartPen& p, const ChartEnv& env, std::int32_t yticks, ChartLayout& l) {
  std::int32_t ylabel_w = 0;
  for (std::int32_t i = 0; i <= yticks; ++i) {
    const double v = static_cast<double>(env.y_axis.scale_min) +
                     i * static_cast<double>(env.y_axis.tick_interval);
    ylabel_w = std::max(ylabel_w, p.Width(p.ts, TickLabel(v, env.y_axis)));
  }
  l.left = p.gap + 2;
  // Each y title present gets a column of its own, in the order in which DrawAxisTitles fills
  // them.
  if (!env.y_axis.axis_title.title.empty()) l.left += p.ih + p.gap;
  if (!env.y_axis.scale_title.title.empty()) l.left += p.ih + p.gap;
  l.left += ylabel_w + p.gap + kTickLength;
  // Rows are stacked upwards from the lower edge. At 350 lines with a legend below and an x title,
  // bottom starts at 343, the legend's top is 325, the title's 311, the labels' 297, and the
  // window ends at 289.
  l.bottom = p.H - 1 - p.gap - 2;
  l.legend_top = l.bottom - l.legend_h;
  if (l.legend && !l.legend_right) l.bottom = l.legend_top - p.gap;
  l.xtitle_top = l.bottom - p.ih;
  if (!env.x_axis.axis_title.title.empty() || !env.x_axis.scale_title.title.empty()) {
    l.bottom = l.xtitle_top - p.gap;
  }
  l.xlabel_top = l.bottom - p.ih;
  l.bottom = l.xlabel_top - kTickLength - p.gap;
  l.right = p.W - 1 - p.gap - 2 - p.Width(p.ts, "0000") / 2;
  // A legend on the right replaces that margin: starting two gaps right of the window, it ends one
  // gap before the last pixel column.
  if (l.legend_right) l.right = p.W - 1 - 2 * p.gap - l.legend_w - p.gap;
  // Relies on l.top being set already. A window under 10 pixels either way makes Draw return
  // kChartBadScale.
  if (l.right - l.left < 10 || l.bottom - l.top < 10) return false;
  l.x0 = env.x_axis.scale_min;
  l.x1 = env.x_axis.scale_max;
  l.y0 = env.y_axis.scale_min;
  l.y1 = env.y_axis.scale_max;
  return true;
}

// Ticks and their labels on both axes.
void DrawTicks(const ChartPen& p, const ChartEnv& env, const ChartLayout& l, std::int32_t xticks,
               std::int32_t yticks) {
  p.g.UseColor(p.Colour(env.x_axis.axis_color));
  for (std::int32_t i = 0; i <= xticks; ++i) {
    // Multiplying from the start keeps rounding errors from adding up along the axis.
    const double v = l.x0 + i * static_cast<double>(env.x_axis.tick_interval);
    const std::int32_t px = l.MapX(v);
    p.g.MovePen(px, l.bottom);
    p.g.DrawLineTo(px, l.bottom + kTickLength);
    const std::string label = TickLabel(v, env.x_axis);
    p.Text(p.ts, px - p.Width(p.ts, label) / 2, l.xlabel_top, label, TextDirection::kRight);
  }
  p.g.UseColor(p.Colour(env.y_axis.axis_color));
  for (std::int32_t i = 0; i <= yticks; ++i) {
    const double v = l.y0 + i * static_cast<double>(env.y_axis.tick_interval);
    const std::int32_t py = l.MapY(v);
    p.g.MovePen(l.left - kTickLength, py);
    p.g.DrawLineTo(l.left, py);
    const std::string label = TickLabel(v, env.y_axis);
    p.Text(p.ts, l.left - kTickLength - p.gap - p.Width(p.ts, label), py - p.ih / 2, label,
           TextDirection::kRight);
  }
}

// Axis titles: the x title centred below the labels with its scale title
// at the right end; the y title reading upward at the left edge, its scale
// title beside it.
void DrawAxisTitles(const ChartPen& p, const ChartEnv& env, const ChartLayout& l) {
  if (!env.x_axis.axis_title.title.empty()) {
    p.g.UseColor(p.Colour(env.x_axis.axis_title.color));
    p.Text(p.ts, p.Place(env.x_axis.axis_title, p.ts, l.left, l.right), l.xtitle_top,
           env.x_axis.axis_title.title, TextDirection::kRight);
  }
  if (!env.x_axis.scale_title.title.empty()) {
    p.g.UseColor(p.Colour(env.x_axis.scale_title.color));
    p.Text(p.ts, l.right - p.Width(p.ts, env.x_axis.scale_title.title), l.xtitle_top,
           env.x_axis.scale_title.title, TextDirection::kRight);
  }
  std::int32_t column = p.gap + 2;
  // Upward text starts at its lower end, so py is the bottom of the title. Between 39 and 289 a
  // 100-pixel title starts at 214 and ends at 114, centred on 164. Each call moves on by the
  // column width that PlaceDataWindow reserved.
  auto vertical = [&](const ChartTitle& t) {
    const std::int32_t w = p.Width(p.ts, t.title);
    std::int32_t py = l.bottom - (l.bottom - l.top - w) / 2;
    if (t.justify == 1) py = l.bottom;
    if (t.justify == 3) py = l.top + w;
    p.g.UseColor(p.Colour(t.color));
    p.Text(p.ts, column, py, t.title, TextDirection::kUp);
    column += p.ih + p.gap;
  };
  if (!env.y_axis.axis_title.title.empty()) vertical(env.y_axis.axis_title);
  if (!env.y_axis.scale_title.title.empty()) vertical(env.y_axis.scale_title);
}

// The band between two series, filled when it is shown and both exist.
void DrawBand(const ChartPen& p, const ChartBand& band, const ChartData& d, const ChartLayout& l) {
  if (!band.show || band.lower_series < 0 || band.lower_series >= d.series ||
      band.upper_series < 0 || band.upper_series >= d.series || d.n < 2) {
    return;
  }
  // Only the lower series' x values are read; the upper series is taken to have the same ones.
  const float* xs = d.x + band.lower_series * d.row_length;
  const float* lower = d.y + band.lower_series * d.row_length;
  const float* upper = d.y + band.upper_series * d.row_length;
  p.g.UseColor(band.color);
  p.g.UseLinePattern(0xFFFF);
  for (std::int32_t i = 0; i + 1 < d.n; ++i) {
    // Each pixel column between two points gets a vertical line between
    // the two series, both taken straight from point to point.
    const std::int32_t xa = l.MapX(xs[i]), xb = l.MapX(xs[i + 1]);
    const std::int32_t la = l.MapY(lower[i]), lb = l.MapY(lower[i + 1]);
    const std::int32_t ua = l.MapY(upper[i]), ub = l.MapY(upper[i + 1]);
    const std::int32_t from = std::min(xa, xb), to = std::max(xa, xb);
    for (std::int32_t px = from; px <= to; ++px) {
      // t runs from 0 at xa to 1 at xb, also when x falls. From 200 at column 100 to 208 at column
      // 104, column 101 has t = 0.25 and gives 202.5. Two points in one column would divide by
      // zero, so t is 0 there.
      const double t = xb == xa ? 0.0 : static_cast<double>(px - xa) / (xb - xa);
      p.g.MovePen(px, ToCoord(static_cast<float>(la + t * (lb - la) + 0.5)));
      p.g.DrawLineTo(px, ToCoord(static_cast<float>(ua + t * (ub - ua) + 0.5)));
    }
  }
}

// Every series in its palette entry's colour and line style; chart style 2
// marks the points without joining them.
void DrawSeries(const ChartPen& p, const ChartEnv& env, const ChartData& d, const ChartLayout& l) {
  for (std::int32_t s = 0; s < d.series; ++s) {
    const ChartPaletteEntry& entry = p.Series(s);
    p.g.UseColor(entry.color);
    p.g.UseLinePattern(entry.line_style);
    for (std::int32_t i = 0; i < d.n; ++i) {
      const std::int32_t px = l.MapX(d.x[s * d.row_length + i]);
      const std::int32_t py = l.MapY(d.y[s * d.row_length + i]);
      // In style 2 the pen moves to each point first, so the line that follows has no length and
      // marks just that point. In style 1 only the first point moves the pen and the rest are
      // joined to it in turn.
      if (i == 0 || env.chart_style == 2) p.g.MovePen(px, py);
      p.g.DrawLineTo(px, py);
    }
  }
}

// The legend at the right of the data window or centred below it.
void DrawLegend(const ChartPen& p, const ChartEnv& env, const ChartData& d, const ChartLayout& l) {
  const std::int32_t lx = l.legend_right ? l.right + 2 * p.gap : (p.W - l.legend_w) / 2;
  const std::int32_t ly =
      l.legend_right ? l.top + (l.bottom - l.top - l.legend_h) / 2 : l.legend_top;
  if (env.legend.window.border) {
    p.g.UseColor(p.Colour(env.legend.window.border_color));
    p.g.DrawBox(BoxStyle::kBorder, lx, ly, lx + l.legend_w, ly + l.legend_h);
  }
  std::int32_t ex = lx + 2 * p.gap, ey = ly + p.gap;
  for (std::int32_t s = 0; s < d.series; ++s) {
    const ChartPaletteEntry& entry = p.Series(s);
    p.g.UseColor(entry.color);
    p.g.UseLinePattern(entry.line_style);
    p.g.MovePen(ex, ey + p.ih / 2);
    p.g.DrawLineTo(ex + kLegendSample - 1, ey + p.ih / 2);
    p.g.UseLinePattern(0xFFFF);
    p.g.UseColor(p.Colour(env.legend.text_color));
    p.Text(p.ts, ex + kLegendSample + p.gap, ey, SeriesLabel(d, s), TextDirection::kRight);
    if (l.legend_right) {
      ey += p.ih + p.gap;
    } else {
      ex += l.entry_width[static_cast<std::size_t>(s)] + 3 * p.gap;
    }
  }
}

}  // namespace

void AutoScaleAxis(float lo, float hi, ChartAxis& axis) {
  double a = lo, b = hi;
  // A single value has no range to divide, so it is widened by a tenth of its size, or by 1 at
  // zero: 50 becomes 45 to 55.
  if (a == b) {
    const double pad = a == 0 ? 1.0 : std::fabs(a) * 0.1;
    a -= pad;
    b += pad;
  }
  // Aims at about eight intervals and rounds the step up to 1, 2, 5 or 10 times a power of ten.
  // For 0 to 37, raw is 4.625, the step 5 and the axis 0 to 40.
  const double raw = (b - a) / 8;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
  const double step = nice * magnitude;
  // Both ends move outwards to whole steps, so the data fits inside. The 1e-9 keeps an end that is
  // already on a step from moving one step further through rounding.
  const double min = std::floor(a / step + 1e-9) * step;
  const double max = std::ceil(b / step - 1e-9) * step;
  const double largest = std::max(std::fabs(min), std::fabs(max));
  std::int32_t k = 0;
  // One k for every three digits: 250000 gives k = 1, a factor of 1000 and the title Thousands.
  // The 1e-9 keeps exact powers such as 1000 from dropping to the group below.
  if (largest >= 1000) k = static_cast<std::int32_t>(std::floor(std::log10(largest) / 3 + 1e-9));
  const double factor = std::pow(1000.0, k);
  static constexpr const char* kScaleNames[] = {"", "Thousands", "Millions", "Billions",
                                                "Trillions"};
  // Written for every k, so a scale title set by the caller does not survive an automatic scale.
  // Past trillions the title is a power, 10^15 for k = 5.
  axis.scale_title.title = k <= 4 ? kScaleNames[k] : "10^" + std::to_string(3 * k);
  axis.scale_min = static_cast<float>(min);
  axis.scale_max = static_cast<float>(max);
  axis.scale_factor = static_cast<float>(factor);
  axis.tick_interval = static_cast<float>(step);
  const double shown = step / factor;
  // Enough decimals to tell neighbouring ticks apart: a step of 500 shown in thousands is 0.5 and
  // needs 1, a step of 0.05 needs 2.
  axis.tick_decimals =
      shown >= 1
          ? 0
          : std::clamp(static_cast<std::int32_t>(-std::floor(std::log10(shown) + 1e-9)), 0, 9);
}

// On two-colour screens every series draws in the foreground, so the series
// are told apart by their line styles; in colour they are all solid.
void ChartLibrary::ChartReset() {
  static constexpr std::array<std::uint16_t, 4> kStyles = {0xFFFF, 0xF0F0, 0xCCCC, 0xFC30};
  const bool two_colour = g_.colour_max() < 2;
  for (std::size_t i = 0; i < palette_.size(); ++i) {
    // The four styles repeat, so on a two-colour screen series 0 and series 4 look alike. Entry 0
    // belongs to no series and stays solid.
    const std::uint16_t style = two_colour && i > 0 ? kStyles[(i - 1) % kStyles.size()] : 0xFFFF;
    palette_[i] = {static_cast<std::int32_t>(i), style};
  }
}

// Replaces the whole env, so titles, scales and colours must be set after this call. The style is
// stored unchecked and only tested when the chart is drawn.
std::int32_t ChartLibrary::ChartPrepare(ChartEnv& env, std::int32_t type,
                                        std::int32_t style) const {
  env = ChartEnv{};
  env.chart_type = type;
  env.chart_style = style;
  return type == kChartTypeXY ? 0 : kChartBadType;
}

std::int32_t ChartLibrary::ChartXY(ChartEnv& env, const float* x, const float* y, std::int32_t n) {
  return Draw(env, x, y, 1, n, n, nullptr);
}

std::int32_t ChartLibrary::ChartXYSeries(ChartEnv& env, const float* x, const float* y,
                                         std::int32_t series, std::int32_t n,
                                         std::int32_t row_length,
                                         const std::vector<std::string>& labels) {
  return Draw(env, x, y, series, n, row_length, &labels);
}

std::int32_t ChartLibrary::Draw(ChartEnv& env, const float* x, const float* y, std::int32_t series,
                                std::int32_t n, std::int32_t row_length,
                                const std::vector<std::string>* labels) {
  const ChartData d{x, y, series, n, row_length, labels};
  std::int32_t xticks = 0, yticks = 0;
  if (const std::int32_t status = CheckAndScale(env, d, xticks, yticks); status != kChartDrawn) {
    return status;
  }
  const ChartPen p(g_, palette_);
  g_.ClipTo(0, 0, p.W - 1, p.H - 1);
  g_.UseLinePattern(0xFFFF);
  if (env.chart_window.border) {
    g_.UseColor(p.Colour(env.chart_window.border_color));
    g_.DrawBox(BoxStyle::kBorder, 0, 0, p.W - 1, p.H - 1);
  }
  ChartLayout l;
  l.top = DrawTitles(p, env);
  // The legend is measured first because PlaceDataWindow subtracts its size.
  MeasureLegend(p, env, d, l);
  if (!PlaceDataWindow(p, env, yticks, l)) return kChartBadScale;
  DrawTicks(p, env, l, xticks, yticks);
  DrawAxisTitles(p, env, l);

  // The series, inside the data window, over the band when there is one.
  g_.ClipTo(l.left + 1, l.top + 1, l.right - 1, l.bottom - 1);
  g_.ShiftOrigin(0, 0);
  DrawBand(p, env.band, d, l);
  DrawSeries(p, env, d, l);
  g_.UseLinePattern(0xFFFF);
  // The full clip area comes back before the border and legend, which lie outside the narrower
  // one.
  g_.ClipTo(0, 0, p.W - 1, p.H - 1);
  if (env.data_window.border) {
    g_.UseColor(p.Colour(env.data_window.border_color));
    g_.DrawBox(BoxStyle::kBorder, l.left, l.top, l.right, l.bottom);
  }
  if (l.legend) DrawLegend(p, env, d, l);
  return kChartDrawn;
}

}  // namespace flumex
