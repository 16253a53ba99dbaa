// X-y line charts over the whole screen: titles, axes with fixed or automatic
// scales, ticks and their labels, points joined by lines, and a legend.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "plots/graphics.h"

namespace flumex {

// Colours below are chart palette entries, not colour indices.
struct ChartTitle {
  std::string title;  // up to 70 characters
  std::int32_t color = 3;
  std::int32_t justify = 2;  // 1 left, 2 centred, 3 right
};

struct ChartWindow {
  bool border = true;
  std::int32_t border_color = 3;
};

struct ChartAxis {
  ChartTitle axis_title;
  ChartTitle scale_title;       // "Thousands" and the like; filled by an automatic scale
  std::int32_t axis_color = 3;  // axis ticks and tick labels
  bool autoscale = true;
  float scale_min = 0;
  float scale_max = 0;
  float scale_factor = 1;  // tick labels show value / factor
  float tick_interval = 0;
  std::int32_t tick_format = 1;  // 1: fixed decimals
  std::int32_t tick_decimals = 0;
};

struct ChartLegend {
  bool legend = true;
  std::int32_t place = 1;  // 1 right of the chart, 4 below it
  std::int32_t text_color = 3;
  bool autosize = true;
  ChartWindow window;
};

// A band filled between two series that share their x values (a range of
// ensemble results, say), drawn under every series line. Series are
// counted from 0.
struct ChartBand {
  bool show = false;
  std::int32_t lower_series = 0;
  std::int32_t upper_series = 0;
  std::int32_t color = 1;  // colour index
};

struct ChartEnv {
  std::int32_t chart_type = 4;   // 4: x-y chart
  std::int32_t chart_style = 1;  // 1: points joined by lines, 2: points only
  ChartWindow chart_window;
  ChartWindow data_window;
  ChartTitle main_title;
  ChartTitle sub_title;
  ChartAxis x_axis;
  ChartAxis y_axis;
  ChartLegend legend;
  ChartBand band;
};

struct ChartPaletteEntry {
  std::int32_t color = 0;  // colour index
  std::uint16_t line_style = 0xFFFF;
};
using ChartPalette = std::array<ChartPaletteEntry, 16>;

inline constexpr std::int32_t kChartTypeXY = 4;
inline constexpr std::int32_t kChartStyleLines = 1;
inline constexpr std::int32_t kLegendBelow = 4;

// Result codes: 0 drawn; any other value means the chart was not drawn.
enum ChartStatus : std::int32_t {
  kChartDrawn = 0,
  kChartBadType = 1,
  kChartBadCount = 2,
  kChartBadData = 3,
  kChartBadScale = 4,
  kChartTooManyTicks = 5,
};

class ChartLibrary {
 public:
  explicit ChartLibrary(Graphics& g) : g_(g) { ChartReset(); }

  // Palette entry i draws series i with colour index i.
  void ChartReset();
  ChartPalette ChartPaletteGet() const { return palette_; }
  void ChartPaletteSet(const ChartPalette& palette) { palette_ = palette; }

  std::int32_t ChartPrepare(ChartEnv& env, std::int32_t type, std::int32_t style) const;
  std::int32_t ChartXY(ChartEnv& env, const float* x, const float* y, std::int32_t n);
  // x and y hold `series` rows of `row_length` values; n points per series.
  std::int32_t ChartXYSeries(ChartEnv& env, const float* x, const float* y, std::int32_t series,
                             std::int32_t n, std::int32_t row_length,
                             const std::vector<std::string>& labels);

 private:
  std::int32_t Draw(ChartEnv& env, const float* x, const float* y, std::int32_t series,
                    std::int32_t n, std::int32_t row_length,
                    const std::vector<std::string>* labels);

  Graphics& g_;
  ChartPalette palette_{};
};

// The automatic scale of an axis holding values lo..hi: range, tick interval,
// a factor 1000^k with its scale title, and the tick decimals.
void AutoScaleAxis(float lo, float hi, ChartAxis& axis);

}  // namespace flumex
