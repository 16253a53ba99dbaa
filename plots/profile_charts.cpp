// The two profile charts: series, palette entries, titles and scales.
#include "plots/profile_charts.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace flumex {
namespace {

// ELEVATION, a blank, the code page 437 vertical bar, a blank, feet.
constexpr const char* kElevationTitle = "ELEVATION \xB3 feet";
constexpr const char* kDischargeTitle = "DISCHARGE \xB3 cfs";
constexpr const char* kDistanceTitle = "DISTANCE - miles";

std::int32_t Sections(const RunResults& r) {
  return std::clamp(r.NS, 0, 50);
}

void TitleColours(ChartEnv& env) {
  env.main_title.color = 3;
  env.sub_title.color = 3;
  env.chart_window.border_color = 3;
  env.data_window.border_color = 3;
  env.x_axis.axis_title.color = 3;
  env.y_axis.axis_title.color = 3;
  env.x_axis.scale_title.color = 3;
  env.y_axis.scale_title.color = 3;
}

}  // namespace

// The first row whose threshold L exceeds; the thresholds are compared in
// 64-bit precision, the steps are the 32-bit decimals.
DistanceScale WaterSurfaceDistanceScale(float L) {
  struct Row {
    double threshold;
    float step;
    std::int32_t decimals;
  };
  static constexpr std::array<Row, 6> kRows = {{
      {10, 10.0f, 0},
      {1, 1.0f, 1},
      {0.1, 0.1f, 2},
      {0.05, 0.1f, 3},
      {0.01, 0.01f, 3},
      {0.005, 0.01f, 4},
  }};
  float step = 0.001f;
  std::int32_t decimals = 4;
  for (const Row& row : kRows) {
    if (static_cast<double>(L) > row.threshold) {
      step = row.step;
      decimals = row.decimals;
      break;
    }
  }
  // L / step + 1 is taken in more than 32 bits, as the original arithmetic
  // unit did: for L = 0.5 the quotient by the 32-bit 0.1 stays just below 5.
  const auto steps = std::trunc(static_cast<double>(L) / static_cast<double>(step) + 1.0);
  const auto maximum = static_cast<float>(static_cast<double>(step) * steps);
  return {maximum, maximum * 0.1f, decimals};
}

ElevationScale WaterSurfaceElevationScale(float ELMX1, float HBOTN) {
  // As for the distances, the products by the 32-bit 0.01 keep their extra
  // precision: 900 x 0.01 lies just below 9, so the maximum stays 900.
  constexpr auto kHundredth = static_cast<double>(0.01f);
  const auto maximum =
      static_cast<float>(100.0 * std::trunc(static_cast<double>(ELMX1) * kHundredth + 1.0));
  const auto minimum =
      static_cast<float>(100.0 * std::trunc(static_cast<double>(HBOTN) * kHundredth));
  return {minimum, maximum, (maximum - minimum) * 0.1f};
}

bool DrawWaterSurfaceChart(ChartLibrary& charts, const RunResults& r) {
  const std::int32_t NS = Sections(r);
  std::array<float, 100> x{}, y{};  // two rows of 50
  for (std::int32_t i = 1; i <= NS; ++i) {
    const auto a = static_cast<std::size_t>(i - 1);
    x[a] = r.D(i);
    y[a] = r.HBOT(i);
    x[50 + a] = r.D(i);
    y[50 + a] = r.ELMX(i);
  }
  charts.ChartReset();
  ChartPalette palette = charts.ChartPaletteGet();
  palette[1].color = 14;
  palette[2].color = 11;
  palette[3].color = 15;
  charts.ChartPaletteSet(palette);
  ChartEnv env;
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  env.main_title.title = "WATER SURFACE PROFILE";
  env.main_title.justify = 2;
  env.sub_title.title = r.river_name.substr(0, 70);
  env.sub_title.justify = 2;
  TitleColours(env);
  env.legend.text_color = 3;
  env.legend.window.border_color = 3;

  env.x_axis.axis_title.title = kDistanceTitle;
  env.x_axis.autoscale = false;
  env.x_axis.scale_min = NS >= 1 ? r.D(1) : 0.0f;
  env.x_axis.scale_factor = 1.0f;
  env.x_axis.tick_format = 1;
  const DistanceScale ds = WaterSurfaceDistanceScale(NS >= 1 ? r.D(NS) : 0.0f);
  env.x_axis.scale_max = ds.maximum;
  env.x_axis.tick_interval = ds.tick_interval;
  env.x_axis.tick_decimals = ds.decimals;

  env.y_axis.axis_title.title = kElevationTitle;
  env.y_axis.autoscale = false;
  env.y_axis.scale_factor = 1.0f;
  env.y_axis.tick_format = 1;
  env.y_axis.tick_decimals = 0;
  const ElevationScale es =
      WaterSurfaceElevationScale(NS >= 1 ? r.ELMX(1) : 0.0f, NS >= 1 ? r.HBOT(NS) : 0.0f);
  env.y_axis.scale_max = es.maximum;
  env.y_axis.scale_min = es.minimum;
  env.y_axis.tick_interval = es.tick_interval;

  env.legend.place = kLegendBelow;
  env.legend.autosize = true;
  return charts.ChartXYSeries(env, x.data(), y.data(), 2, NS, 50, {"Invert", "Water Surface"}) ==
         kChartDrawn;
}

bool DrawPeakDischargeChart(ChartLibrary& charts, const RunResults& r) {
  const std::int32_t NS = Sections(r);
  charts.ChartReset();
  ChartPalette palette = charts.ChartPaletteGet();
  palette[1].color = 10;
  palette[3].color = 15;
  charts.ChartPaletteSet(palette);
  ChartEnv env;
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  env.main_title.title = "PEAK DISCHARGE PROFILE";
  env.main_title.justify = 2;
  env.sub_title.title = r.river_name.substr(0, 70);
  env.sub_title.justify = 2;
  env.x_axis.axis_title.title = kDistanceTitle;
  env.y_axis.axis_title.title = kDischargeTitle;
  TitleColours(env);
  return charts.ChartXY(env, r.D.data(), r.QMX.data(), NS) == kChartDrawn;
}

}  // namespace flumex
