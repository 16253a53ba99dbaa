// The ensemble's two profile charts and their PNG files.
#include "ensemble/ensemble_charts.h"

#include <algorithm>
#include <array>
#include <span>

#include "ensemble/percentiles.h"
#include "plots/chart_files.h"
#include "plots/profile_charts.h"

namespace flumex {
namespace {

// Colour indices of the plot screens' palette.
constexpr std::int32_t kYellow = 14;
constexpr std::int32_t kLightCyan = 11;
constexpr std::int32_t kLightBlue = 9;
constexpr std::int32_t kBlue = 1;
constexpr std::int32_t kLightGreen = 10;
constexpr std::int32_t kGreen = 2;
constexpr std::int32_t kWhite = 15;

// Titles, axes and borders in white, from a palette entry no series uses.
constexpr std::int32_t kTextEntry = 15;

// A value in the chart's unit, one factor from the program's own.
float In(float value, double factor) {
  return static_cast<float>(static_cast<double>(value) * factor);
}

// Series rows of 50 points: the percentile bands of one quantity of every
// section, times the factor of its unit; false when a section has no value.
bool FillRow(const EnsembleResult& r, const PercentileValues SectionBand::*values,
             std::size_t which, double factor, float* row) {
  for (std::size_t s = 0; s < r.sections.size(); ++s) {
    const PercentileValues& p = r.sections[s].*values;
    if (p.size() <= which) return false;
    row[s] = In(p[which], factor);
  }
  return true;
}

// Three series rows from `rows` on: the line, the band's low edge and its
// high edge of one quantity; false when a section has no value.
bool FillBandRows(const EnsembleResult& r, const PercentileValues SectionBand::*values,
                  const EnsembleBandIndex& b, double factor, float* rows) {
  return FillRow(r, values, b.line, factor, rows) &&
         FillRow(r, values, b.low, factor, rows + kMaxSections) &&
         FillRow(r, values, b.high, factor, rows + 2 * kMaxSections);
}

// Every row of x holds the sections' distances from the dam.
void FillDistances(const EnsembleResult& r, std::int32_t NS, double per_mile, std::span<float> x) {
  for (std::size_t row = 0; row < x.size() / kMaxSections; ++row) {
    for (std::size_t s = 0; s < static_cast<std::size_t>(NS); ++s) {
      x[row * kMaxSections + s] = In(r.sections[s].river_mile, per_mile);
    }
  }
}

// The legend of the line and, when there is a band, of its edges.
void AddBandLabels(const EnsembleResult& r, const EnsembleBandIndex& b,
                   std::vector<std::string>& labels) {
  labels.push_back(PercentileLabel(r.percentiles[b.line]));
  if (b.band) {
    labels.push_back(PercentileLabel(r.percentiles[b.low]));
    labels.push_back(PercentileLabel(r.percentiles[b.high]));
  }
}

std::int32_t SectionCount(const EnsembleResult& r) {
  return static_cast<std::int32_t>(std::min<std::size_t>(r.sections.size(), kMaxSections));
}

void PrepareChart(ChartLibrary& charts, ChartEnv& env, const char* title, const EnsembleResult& r,
                  const ChartUnits& u) {
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  env.main_title.title = title;
  env.main_title.justify = 2;
  env.sub_title.title = r.river_name.substr(0, 70);
  env.sub_title.justify = 2;
  ColourChartText(env, kTextEntry);
  env.x_axis.axis_title.title = DistanceTitle(u);
  env.legend.place = kLegendBelow;
  env.legend.autosize = true;
}

}  // namespace

bool DrawEnsembleElevationChart(ChartLibrary& charts, const EnsembleResult& r,
                                const ChartUnits& u) {
  const std::int32_t NS = SectionCount(r);
  if (NS < 1 || r.percentiles.empty()) return false;
  const EnsembleBandIndex b = BandIndexOf(r.percentiles);
  std::array<float, 4 * kMaxSections> x{}, y{};  // invert, line, low, high
  FillDistances(r, NS, u.per_mile, x);
  for (std::size_t s = 0; s < static_cast<std::size_t>(NS); ++s) {
    y[s] = In(r.sections[s].invert_ft, u.per_foot);
  }
  if (!FillBandRows(r, &SectionBand::max_elevation_ft, b, u.per_foot, &y[kMaxSections])) {
    return false;
  }
  charts.ChartReset();
  ChartPalette palette = charts.ChartPaletteGet();
  palette[1].color = kYellow;
  palette[2].color = kLightCyan;
  palette[3].color = kLightBlue;
  palette[4].color = kLightBlue;
  palette[kTextEntry].color = kWhite;
  charts.ChartPaletteSet(palette);
  ChartEnv env;
  PrepareChart(charts, env, "MAXIMUM WATER SURFACE PROFILE", r, u);
  if (b.band) env.band = {true, 2, 3, kBlue};

  // The scales of the water surface screen, from the highest band value and
  // the lowest invert.
  env.x_axis.autoscale = false;
  env.x_axis.scale_min = x[0];
  env.x_axis.scale_factor = 1.0f;
  const DistanceScale ds = WaterSurfaceDistanceScale(x[static_cast<std::size_t>(NS - 1)]);
  env.x_axis.scale_max = ds.maximum;
  env.x_axis.tick_interval = ds.tick_interval;
  env.x_axis.tick_decimals = ds.decimals;
  const float top =
      *std::max_element(y.begin() + 3 * kMaxSections, y.begin() + 3 * kMaxSections + NS);
  const float bottom = *std::min_element(y.begin(), y.begin() + NS);
  const ElevationScale es = WaterSurfaceElevationScale(top, bottom);
  env.y_axis.axis_title.title = ElevationTitle(u);
  env.y_axis.autoscale = false;
  env.y_axis.scale_factor = 1.0f;
  env.y_axis.scale_min = es.minimum;
  env.y_axis.scale_max = es.maximum;
  env.y_axis.tick_interval = es.tick_interval;
  env.y_axis.tick_decimals = 0;
  std::vector<std::string> labels = {"Invert"};
  AddBandLabels(r, b, labels);
  return charts.ChartXYSeries(env, x.data(), y.data(), b.band ? 4 : 2, NS, kMaxSections, labels) ==
         kChartDrawn;
}

bool DrawEnsemblePeakFlowChart(ChartLibrary& charts, const EnsembleResult& r, const ChartUnits& u) {
  const std::int32_t NS = SectionCount(r);
  if (NS < 1 || r.percentiles.empty()) return false;
  const EnsembleBandIndex b = BandIndexOf(r.percentiles);
  std::array<float, 3 * kMaxSections> x{}, y{};  // line, low, high
  FillDistances(r, NS, u.per_mile, x);
  if (!FillBandRows(r, &SectionBand::max_flow_cfs, b, u.per_cfs, &y[0])) return false;
  charts.ChartReset();
  ChartPalette palette = charts.ChartPaletteGet();
  palette[1].color = kWhite;
  palette[2].color = kLightGreen;
  palette[3].color = kLightGreen;
  palette[kTextEntry].color = kWhite;
  charts.ChartPaletteSet(palette);
  ChartEnv env;
  PrepareChart(charts, env, "PEAK FLOW PROFILE", r, u);
  if (b.band) env.band = {true, 1, 2, kGreen};
  env.y_axis.axis_title.title = PeakFlowTitle(u);
  std::vector<std::string> labels;
  AddBandLabels(r, b, labels);
  return charts.ChartXYSeries(env, x.data(), y.data(), b.band ? 3 : 1, NS, kMaxSections, labels) ==
         kChartDrawn;
}

bool WriteEnsembleCharts(const EnsembleResult& r, const std::string& dir,
                         std::vector<std::string>& written, std::string& error,
                         const ChartUnits& units) {
  const ChartFile charts[] = {
      {"flumex-ensemble-elevation.png",
       [&r, &units](ChartLibrary& c) { return DrawEnsembleElevationChart(c, r, units); }},
      {"flumex-ensemble-peak-flow.png",
       [&r, &units](ChartLibrary& c) { return DrawEnsemblePeakFlowChart(c, r, units); }},
  };
  return WriteChartFiles(dir, charts, written, error);
}

}  // namespace flumex
