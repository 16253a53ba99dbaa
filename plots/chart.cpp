// Layout and drawing of the x-y charts of the profile screens.
#include "plots/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace flumex {
namespace {

// Counts intervals, so an axis may carry up to 101 tick marks.
constexpr std::int32_t kMaxTicks = 100;
constexpr std::int32_t kTickLength = 4;     // pixels
constexpr std::int32_t kLegendSample = 24;  // pixels of line shown per series

// Shows the value in units of the scale factor: 2500 with factor 1000 and one decimal reads "2.5".
// The layout measures these same strings before they are drawn.
std::string TickLabel(double value, const ChartAxis& axis) {
  double v = value / static_cast<double>(axis.scale_factor);
  const std::int32_t decimals = std::clamp(axis.tick_decimals, 0, 9);
  // The limit is half a unit of the last decimal shown: with one decimal, -0.04 is below 0.05 and
  // prints as "0.0".
  if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;  // no "-0.0"
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return text;
}

// Must hold before TickCount, TickLabel and the pixel mapping run, since they divide by the
// interval, the factor and the range.
bool ScaleValid(const ChartAxis& a) {
  return std::isfinite(a.scale_min) && std::isfinite(a.scale_max) && a.scale_max > a.scale_min &&
         std::isfinite(a.tick_interval) && a.tick_interval > 0 && std::isfinite(a.scale_factor) &&
         a.scale_factor != 0;
}

// Returns the number of whole intervals, one less than the number of ticks, or -1 when there are
// too many. The small allowance makes up for float steps: 1 / 0.1f is just under 10 and would
// otherwise lose the last tick.
std::int32_t TickCount(const ChartAxis& a) {
  const double count =
      (static_cast<double>(a.scale_max) - a.scale_min) / static_cast<double>(a.tick_interval);
  // Tested before the conversion, because a huge ratio would not fit an int32.
  if (count > kMaxTicks) return -1;
  return static_cast<std::int32_t>(std::floor(count + 1e-4));
}

}  // namespace

// Aims at about eight steps and rounds the step up to 1, 2, 5 or 10 times a power of ten. For 0 to
// 730 the raw step is 91.25, the magnitude 10 and the ratio 9.125, so the step is 100 and the axis
// runs from 0 to 800. Expects finite limits with lo not above hi.
void AutoScaleAxis(float lo, float hi, ChartAxis& axis) {
  double a = lo, b = hi;
  // Flat data has no range to divide, and log10 of 0 would follow. A constant 50 is widened to
  // 45..55 and a constant 0 to -1..1.
  if (a == b) {
    const double pad = a == 0 ? 1.0 : std::fabs(a) * 0.1;
    a -= pad;
    b += pad;
  }
  const double raw = (b - a) / 8;
  const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  const double nice = f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10;
  const double step = nice * magnitude;
  // The limits move outward to whole steps. The tolerance keeps a limit already on a step in
  // place: 0.3 / 0.1 comes out just below 3 in double, and a bare floor would start the axis at
  // 0.2.
  const double min = std::floor(a / step + 1e-9) * step;
  const double max = std::ceil(b / step - 1e-9) * step;
  const double largest = std::max(std::fabs(min), std::fabs(max));
  std::int32_t k = 0;
  // Picks the power of 1000 for the labels: with a largest limit of 250000, k is 1, the labels are
  // in thousands and the end reads "250".
  if (largest >= 1000) k = static_cast<std::int32_t>(std::floor(std::log10(largest) / 3 + 1e-9));
  const double factor = std::pow(1000.0, k);
  static constexpr const char* kScaleNames[] = {"", "Thousands", "Millions", "Billions",
                                                "Trillions"};
  // The name table ends at k = 4, so larger scales are spelled as a power, such as "10^15" for k =
  // 5.
  axis.scale_title.title = k <= 4 ? kScaleNames[k] : "10^" + std::to_string(3 * k);
  axis.scale_min = static_cast<float>(min);
  axis.scale_max = static_cast<float>(max);
  axis.scale_factor = static_cast<float>(factor);
  axis.tick_interval = static_cast<float>(step);
  const double shown = step / factor;
  // Enough decimals to show the step's leading digit: a step of 500 in thousands is 0.5 and needs
  // one decimal, while a shown step of 1 or more needs none.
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
    // Entry 0 stays solid and the four styles repeat from entry 1 on, so on two colours the fifth
    // series looks like the first. The i > 0 test also keeps the unsigned i - 1 from wrapping.
    const std::uint16_t style = two_colour && i > 0 ? kStyles[(i - 1) % kStyles.size()] : 0xFFFF;
    palette_[i] = {static_cast<std::int32_t>(i), style};
  }
}

std::int32_t ChartLibrary::ChartPrepare(ChartEnv& env, std::int32_t type,
                                        std::int32_t style) const {
  // Resets the whole environment, so titles, scales and other settings have to be made after this
  // call. The style is stored unchecked here and tested when drawing.
  env = ChartEnv{};
  env.chart_type = type;
  env.chart_style = style;
  return type == kChartTypeXY ? 0 : kChartBadType;
}

std::int32_t ChartLibrary::ChartXY(ChartEnv& env, const float* x, const float* y, std::int32_t n) {
  // Without a label list no legend is drawn, whatever env.legend says.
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
  if (env.chart_type != kChartTypeXY || (env.chart_style != 1 && env.chart_style != 2)) {
    return kChartBadType;
  }
  // Series s draws with palette entry s + 1, and entries end at 15, hence the limit. Values of
  // series s start at s * row_length, so n may not exceed the row length.
  if (series < 1 || series > 15 || n < 1 || n > row_length || x == nullptr || y == nullptr) {
    return kChartBadCount;
  }
  float xlo = 0, xhi = 0, ylo = 0, yhi = 0;
  for (std::int32_t s = 0; s < series; ++s) {
    for (std::int32_t i = 0; i < n; ++i) {
      const float xv = x[s * row_length + i], yv = y[s * row_length + i];
      if (!std::isfinite(xv) || !std::isfinite(yv)) return kChartBadData;
      // The first point seeds all four limits, so the starting zeros do not stretch the range.
      if ((s == 0 && i == 0) || xv < xlo) xlo = xv;
      if ((s == 0 && i == 0) || xv > xhi) xhi = xv;
      if ((s == 0 && i == 0) || yv < ylo) ylo = yv;
      if ((s == 0 && i == 0) || yv > yhi) yhi = yv;
    }
  }
  // Autoscaling writes into the caller's environment. It has to precede the layout, which reserves
  // room for the scale title and tick labels set here.
  if (env.x_axis.autoscale) AutoScaleAxis(xlo, xhi, env.x_axis);
  if (env.y_axis.autoscale) AutoScaleAxis(ylo, yhi, env.y_axis);
  if (!ScaleValid(env.x_axis) || !ScaleValid(env.y_axis)) return kChartBadScale;
  const std::int32_t xticks = TickCount(env.x_axis), yticks = TickCount(env.y_axis);
  if (xticks < 0 || yticks < 0) return kChartTooManyTicks;

  const DisplayInfo info = g_.QueryDisplay();
  const std::int32_t W = info.width, H = info.height;
  const HersheyFont* font = g_.BuiltinFont();
  // Sizes follow the screen height with lower bounds: 480 lines give a title of 16, other text of
  // 15 and a gap of 6; 200 lines give 10, 8 and 2.
  const float th = static_cast<float>(std::max(10, H / 30));  // main title
  const float ts = static_cast<float>(std::max(8, H / 32));   // all other text
  const std::int32_t gap = std::max(2, H / 80);
  const std::int32_t ih = static_cast<std::int32_t>(ts);
  auto colour = [&](std::int32_t entry) {
    return palette_[static_cast<std::size_t>(std::clamp(entry, 0, 15))].color;
  };
  // Uses the same half-height character width as the text helper below, so measured and drawn
  // widths agree. Without a font the widths are 0 and the chart is drawn without text.
  auto width = [&](float h, std::string_view t) {
    return font == nullptr ? 0 : Graphics::TextWidth(*font, h / 2, t);
  };
  auto text = [&](float h, std::int32_t px, std::int32_t py, std::string_view t,
                  TextDirection dir) {
    if (font != nullptr) g_.DrawText(*font, h, h / 2, px, py, t, dir);
  };
  // Justify 1 puts the title at the left end and 3 at the right end; other values centre it. A
  // 100-pixel title between 0 and 640 starts at 270.
  auto place = [&](const ChartTitle& t, float h, std::int32_t left, std::int32_t right) {
    const std::int32_t w = width(h, t.title);
    if (t.justify == 1) return left;
    if (t.justify == 3) return right - w;
    return left + (right - left - w) / 2;
  };

  // Clip area and line pattern persist between drawing calls, so both are set before anything is
  // drawn.
  g_.ClipTo(0, 0, W - 1, H - 1);
  g_.UseLinePattern(0xFFFF);
  if (env.chart_window.border) {
    g_.UseColor(colour(env.chart_window.border_color));
    g_.DrawBox(BoxStyle::kBorder, 0, 0, W - 1, H - 1);
  }

  // Titles at the top.
  std::int32_t top = gap + 2;
  if (!env.main_title.title.empty()) {
    g_.UseColor(colour(env.main_title.color));
    text(th, place(env.main_title, th, 0, W), top, env.main_title.title, TextDirection::kRight);
    top += static_cast<std::int32_t>(th) + gap;
  }
  if (!env.sub_title.title.empty()) {
    g_.UseColor(colour(env.sub_title.color));
    text(ts, place(env.sub_title, ts, 0, W), top, env.sub_title.title, TextDirection::kRight);
    top += ih + gap;
  }
  top += gap;

  // The legend: one entry per series, a line sample and its label.
  const bool legend = labels != nullptr && env.legend.legend;
  // Place 1 puts the legend right of the data window; other values put it in a row at the bottom.
  const bool legend_right = legend && env.legend.place == 1;
  std::vector<std::int32_t> entry_width;
  std::int32_t legend_w = 0, legend_h = 0;
  if (legend) {
    for (std::int32_t s = 0; s < series; ++s) {
      // A label list shorter than the series count is allowed: the remaining entries show just
      // their line sample.
      const std::string label = s < static_cast<std::int32_t>(labels->size())
                                    ? (*labels)[static_cast<std::size_t>(s)]
                                    : "";
      entry_width.push_back(kLegendSample + gap + width(ts, label));
    }
    if (legend_right) {
      legend_w = 2 * gap + *std::max_element(entry_width.begin(), entry_width.end());
      legend_h = gap + series * (ih + gap);
    } else {
      // Each entry is followed by three gaps. As drawing starts two gaps in, the extra gap below
      // leaves two gaps after the last entry as well.
      for (std::int32_t w : entry_width) legend_w += w + 3 * gap;
      legend_w += gap;
      legend_h = ih + 2 * gap;
    }
  }

  // Room for the axis texts around the data window.
  std::int32_t ylabel_w = 0;
  // The left edge of the data window depends on the widest label, so the labels are measured
  // before that edge is known.
  for (std::int32_t i = 0; i <= yticks; ++i) {
    const double v = static_cast<double>(env.y_axis.scale_min) +
                     i * static_cast<double>(env.y_axis.tick_interval);
    ylabel_w = std::max(ylabel_w, width(ts, TickLabel(v, env.y_axis)));
  }
  std::int32_t left = gap + 2;
  // The two reserved columns must match the steps of the vertical titles drawn later.
  if (!env.y_axis.axis_title.title.empty()) left += ih + gap;
  if (!env.y_axis.scale_title.title.empty()) left += ih + gap;
  left += ylabel_w + gap + kTickLength;
  // From here the bottom edge moves up past each row in turn: legend, x titles, tick labels, tick
  // marks.
  std::int32_t bottom = H - 1 - gap - 2;
  const std::int32_t legend_top = bottom - legend_h;
  if (legend && !legend_right) bottom = legend_top - gap;
  const std::int32_t xtitle_top = bottom - ih;
  // Both x titles share one row, so room is taken once even when both are present.
  if (!env.x_axis.axis_title.title.empty() || !env.x_axis.scale_title.title.empty()) {
    bottom = xtitle_top - gap;
  }
  const std::int32_t xlabel_top = bottom - ih;
  bottom = xlabel_top - kTickLength - gap;
  // Leaves room for half of the last x label, which is centred on the right edge.
  std::int32_t right = W - 1 - gap - 2 - width(ts, "0000") / 2;
  if (legend_right) right = W - 1 - 2 * gap - legend_w - gap;
  // The mapping and the clip area need a data window of at least 10 pixels each way.
  if (right - left < 10 || bottom - top < 10) return kChartBadScale;

  const double x0 = env.x_axis.scale_min, x1 = env.x_axis.scale_max;
  const double y0 = env.y_axis.scale_min, y1 = env.y_axis.scale_max;
  // Maps the scale linearly to pixels: with 0..10 on 100..600, the value 2.5 gives 225.5 including
  // the half pixel. Points outside a fixed scale land outside the window and are clipped.
  auto map_x = [&](double v) {
    return ToCoord(static_cast<float>(left + (v - x0) / (x1 - x0) * (right - left) + 0.5));
  };
  // Measured up from the bottom edge, because pixel rows count downward.
  auto map_y = [&](double v) {
    return ToCoord(static_cast<float>(bottom - (v - y0) / (y1 - y0) * (bottom - top) + 0.5));
  };

  // Ticks and their labels.
  g_.UseColor(colour(env.x_axis.axis_color));
  for (std::int32_t i = 0; i <= xticks; ++i) {
    // Computed from the index and not summed step by step, so rounding does not build up along the
    // axis.
    const double v = x0 + i * static_cast<double>(env.x_axis.tick_interval);
    const std::int32_t px = map_x(v);
    g_.MovePen(px, bottom);
    g_.DrawLineTo(px, bottom + kTickLength);
    const std::string label = TickLabel(v, env.x_axis);
    text(ts, px - width(ts, label) / 2, xlabel_top, label, TextDirection::kRight);
  }
  g_.UseColor(colour(env.y_axis.axis_color));
  for (std::int32_t i = 0; i <= yticks; ++i) {
    const double v = y0 + i * static_cast<double>(env.y_axis.tick_interval);
    const std::int32_t py = map_y(v);
    g_.MovePen(left - kTickLength, py);
    g_.DrawLineTo(left, py);
    const std::string label = TickLabel(v, env.y_axis);
    // Right-aligned, so labels of different lengths end one gap before the tick marks.
    text(ts, left - kTickLength - gap - width(ts, label), py - ih / 2, label,
         TextDirection::kRight);
  }

  // Axis titles: the x title centred below the labels with its scale title
  // at the right end; the y title reading upward at the left edge, its scale
  // title beside it.
  if (!env.x_axis.axis_title.title.empty()) {
    g_.UseColor(colour(env.x_axis.axis_title.color));
    text(ts, place(env.x_axis.axis_title, ts, left, right), xtitle_top, env.x_axis.axis_title.title,
         TextDirection::kRight);
  }
  if (!env.x_axis.scale_title.title.empty()) {
    g_.UseColor(colour(env.x_axis.scale_title.color));
    text(ts, right - width(ts, env.x_axis.scale_title.title), xtitle_top,
         env.x_axis.scale_title.title, TextDirection::kRight);
  }
  std::int32_t column = gap + 2;
  auto vertical = [&](const ChartTitle& t) {
    const std::int32_t w = width(ts, t.title);
    // Upward text starts at its lower end. With top 100, bottom 400 and a width of 100 it starts
    // at 300 and ends at 200, centred in the window.
    std::int32_t py = bottom - (bottom - top - w) / 2;
    if (t.justify == 1) py = bottom;
    if (t.justify == 3) py = top + w;
    g_.UseColor(colour(t.color));
    text(ts, column, py, t.title, TextDirection::kUp);
    // Moves to the next column, so a scale title lands beside the axis title, or takes its place
    // when there is none.
    column += ih + gap;
  };
  if (!env.y_axis.axis_title.title.empty()) vertical(env.y_axis.axis_title);
  if (!env.y_axis.scale_title.title.empty()) vertical(env.y_axis.scale_title);

  // The series, inside the data window, over the band when there is one.
  g_.ClipTo(left + 1, top + 1, right - 1, bottom - 1);
  g_.ShiftOrigin(0, 0);
  const ChartBand& band = env.band;
  // Both series must exist and have at least two points, since the band is filled between
  // neighbouring points. It comes before the series so that their lines stay visible on top.
  if (band.show && band.lower_series >= 0 && band.lower_series < series && band.upper_series >= 0 &&
      band.upper_series < series && n >= 2) {
    // The x values of the lower series serve both edges; those of the upper series are not read.
    const float* xs = x + band.lower_series * row_length;
    const float* lower = y + band.lower_series * row_length;
    const float* upper = y + band.upper_series * row_length;
    // Passed on directly, unlike the other chart colours, which go through the palette.
    g_.UseColor(band.color);
    g_.UseLinePattern(0xFFFF);
    for (std::int32_t i = 0; i + 1 < n; ++i) {
      // Each pixel column between two points gets a vertical line between
      // the two series, both taken straight from point to point.
      const std::int32_t xa = map_x(xs[i]), xb = map_x(xs[i + 1]);
      const std::int32_t la = map_y(lower[i]), lb = map_y(lower[i + 1]);
      const std::int32_t ua = map_y(upper[i]), ub = map_y(upper[i + 1]);
      // Ordering the two columns lets the fill work when x decreases from point to point.
      const std::int32_t from = std::min(xa, xb), to = std::max(xa, xb);
      for (std::int32_t px = from; px <= to; ++px) {
        // Points in the same column would divide by zero, so the first point's heights are used.
        // Otherwise t is the share of the way: columns 100 to 104 with heights 200 and 220 give t
        // = 0.25 and 205 at column 101.
        const double t = xb == xa ? 0.0 : static_cast<double>(px - xa) / (xb - xa);
        g_.MovePen(px, ToCoord(static_cast<float>(la + t * (lb - la) + 0.5)));
        g_.DrawLineTo(px, ToCoord(static_cast<float>(ua + t * (ub - ua) + 0.5)));
      }
    }
  }
  for (std::int32_t s = 0; s < series; ++s) {
    const ChartPaletteEntry& entry = palette_[static_cast<std::size_t>(s + 1)];
    g_.UseColor(entry.color);
    g_.UseLinePattern(entry.line_style);
    for (std::int32_t i = 0; i < n; ++i) {
      const std::int32_t px = map_x(x[s * row_length + i]);
      const std::int32_t py = map_y(y[s * row_length + i]);
      // Style 1 moves the pen just for the first point and joins the rest. Style 2 moves it to
      // each point first, so the line has no length and marks the point alone.
      if (i == 0 || env.chart_style == 2) g_.MovePen(px, py);
      g_.DrawLineTo(px, py);
    }
  }
  g_.UseLinePattern(0xFFFF);
  // The legend lies outside the data window, so the full screen must be open again before it is
  // drawn.
  g_.ClipTo(0, 0, W - 1, H - 1);
  if (env.data_window.border) {
    g_.UseColor(colour(env.data_window.border_color));
    g_.DrawBox(BoxStyle::kBorder, left, top, right, bottom);
  }

  if (legend) {
    // A legend on the right is centred on the height of the data window, one at the bottom on the
    // screen width.
    std::int32_t lx = legend_right ? right + 2 * gap : (W - legend_w) / 2;
    std::int32_t ly = legend_right ? top + (bottom - top - legend_h) / 2 : legend_top;
    if (env.legend.window.border) {
      g_.UseColor(colour(env.legend.window.border_color));
      g_.DrawBox(BoxStyle::kBorder, lx, ly, lx + legend_w, ly + legend_h);
    }
    std::int32_t ex = lx + 2 * gap, ey = ly + gap;
    for (std::int32_t s = 0; s < series; ++s) {
      const ChartPaletteEntry& entry = palette_[static_cast<std::size_t>(s + 1)];
      g_.UseColor(entry.color);
      g_.UseLinePattern(entry.line_style);
      g_.MovePen(ex, ey + ih / 2);
      g_.DrawLineTo(ex + kLegendSample - 1, ey + ih / 2);
      // Keeps the pattern of the series out of the label and the next drawing.
      g_.UseLinePattern(0xFFFF);
      g_.UseColor(colour(env.legend.text_color));
      const std::string label = s < static_cast<std::int32_t>(labels->size())
                                    ? (*labels)[static_cast<std::size_t>(s)]
                                    : "";
      text(ts, ex + kLegendSample + gap, ey, label, TextDirection::kRight);
      if (legend_right) {
        ey += ih + gap;
      } else {
        // Advances by the width measured during layout, which keeps the entries inside the frame.
        ex += entry_width[static_cast<std::size_t>(s)] + 3 * gap;
      }
    }
  }
  return kChartDrawn;
}

}  // namespace flumex
