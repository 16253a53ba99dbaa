// The dynamic routing's four charts and their PNG files.
#include "plots/dynamic_charts.h"

#include <algorithm>
#include <cmath>

#include "core/units.h"
#include "plots/chart_files.h"
#include "plots/profile_charts.h"

namespace flumex {
namespace {

// Colour indices of the plot screens' palette.
constexpr std::int32_t kYellow = 14;
constexpr std::int32_t kLightCyan = 11;
constexpr std::int32_t kLightRed = 12;
constexpr std::int32_t kWhite = 15;
constexpr std::int32_t kTextEntry = 15;  // palette entry of titles and axes

constexpr const char* kTimeTitle = "TIME - hours";
constexpr std::size_t kMaxPoints = 500;  // hydrograph points drawn at most
constexpr double kShownFraction = 0.02;  // of the flood's rise: the hydrograph's tail not shown

// ChartPrepare resets env, so this must run before a caller sets its own scales. Both titles are
// cut to 70 characters.
void Prepare(ChartLibrary& charts, ChartEnv& env, const std::string& title,
             const std::string& sub_title, const std::string& x_title, const std::string& y_title) {
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  env.main_title.title = title.substr(0, 70);
  env.main_title.justify = 2;
  env.sub_title.title = sub_title.substr(0, 70);
  env.sub_title.justify = 2;
  ColourChartText(env, kTextEntry);
  env.x_axis.axis_title.title = x_title;
  env.y_axis.axis_title.title = y_title;
  env.legend.place = kLegendBelow;
  env.legend.autosize = true;
}

// Series colours start at entry 1, where the library looks for series 0. Give at most 14, as entry
// 15 is then set to white for the text that Prepare assigns to it. The reset drops the colours of
// an earlier chart.
void Colours(ChartLibrary& charts, std::initializer_list<std::int32_t> series) {
  charts.ChartReset();
  ChartPalette palette = charts.ChartPaletteGet();
  std::size_t k = 1;
  for (const std::int32_t c : series) palette[k++].color = c;
  palette[kTextEntry].color = kWhite;
  charts.ChartPaletteSet(palette);
}

// The smaller count keeps an index valid in both runs, and the cap keeps it inside the fixed rows
// of the profile charts.
std::int32_t SectionCount(const FloodResult& classic, const dynamic::DynamicResult& d) {
  return static_cast<std::int32_t>(
      std::min({classic.sections.size(), d.sections.size(), std::size_t{kMaxSections}}));
}

// One NaN or infinity would make the library refuse the whole chart, so it becomes 0. The clamp
// keeps large values within what a float can hold.
float Finite(double v) {
  return std::isfinite(v) ? static_cast<float>(std::clamp(v, -1.0e30, 1.0e30)) : 0.0f;
}

// A value in the chart's unit, one factor from the program's own.
float In(double value, double factor) {
  return Finite(value * factor);
}

// The classic run's hydrograph at the dam: from QO to QDM over TFM, back to
// QO when it holds VOL.
double ClassicTriangle(const FloodResult& c, double t_h) {
  const double QO = c.ds.QO, rise = c.ds.TFM / kMinutesPerHour, peak = c.QDM - QO;
  if (!(peak > 0) || t_h <= 0) return QO;
  // The triangle's area equals the volume, so its base is twice the volume over the peak. With VOL
  // at 1000 acre-feet and a peak 10000 cfs above QO, the base is 2 x 1000 x 43560 / 10000 / 3600 =
  // 2.42 hours.
  const double base = 2.0 * c.ds.VOL * kSquareFeetPerAcre / peak / kSecondsPerHour;
  // A rise of 0.5 hours then leaves 1.92 for the fall. A rise longer than the base leaves none,
  // and the flow drops straight back to QO.
  const double fall = std::max(0.0, base - rise);
  if (t_h < rise) return QO + peak * t_h / rise;
  if (t_h < rise + fall) return QO + peak * (1 - (t_h - rise) / fall);
  return QO;
}

bool DrawHydrograph(ChartLibrary& charts, const FloodResult& classic,
                    const dynamic::DynamicResult& d, std::size_t section, bool with_triangle,
                    const std::string& title, const ChartUnits& u) {
  if (section >= d.hydrographs.size()) return false;
  const dynamic::SectionHydrograph& h = d.hydrographs[section];
  if (h.flow_cfs.empty()) return false;
  // The time axis ends a little after the flood has passed the section (and
  // after the classic triangle at the dam).
  const auto [low, high] = std::minmax_element(h.flow_cfs.begin(), h.flow_cfs.end());
  std::size_t end = 0;
  for (std::size_t j = 0; j < h.flow_cfs.size(); ++j) {
    // end becomes the last point still more than 2 percent of the rise above the lowest flow, not
    // the first one below it, so a dip between two peaks does not cut the chart short.
    const bool flood = h.flow_cfs[j] - *low > kShownFraction * (*high - *low);
    const bool triangle = with_triangle && ClassicTriangle(classic, h.time_h[j]) > classic.ds.QO;
    if (flood || triangle) end = j;
  }
  // From here end is a count of points, a quarter longer than the flood: a last point of 400 gives
  // 502. A flat hydrograph without the triangle leaves end at 0 and still gets two points if it
  // has them.
  end = std::min(h.time_h.size(), end + end / 4 + 2);
  // Rounds up so that at most kMaxPoints remain: of 502 points every second one is taken, giving
  // 251.
  const std::size_t every = std::max<std::size_t>(1, (end + kMaxPoints - 1) / kMaxPoints);
  std::vector<float> x, y;
  for (std::size_t j = 0; j < end; j += every) {
    x.push_back(Finite(h.time_h[j]));
    y.push_back(In(h.flow_cfs[j], u.per_cfs));
  }
  const auto n = static_cast<std::int32_t>(x.size());
  if (n < 2) return false;
  std::vector<std::string> labels = {"Dynamic"};
  if (with_triangle) {
    // The triangle becomes a second row at the same times. n was taken before this loop and stays
    // the length of one row, which is why it also serves as row_length.
    for (std::int32_t j = 0; j < n; ++j) {
      x.push_back(x[static_cast<std::size_t>(j)]);
      y.push_back(In(ClassicTriangle(classic, x[static_cast<std::size_t>(j)]), u.per_cfs));
    }
    labels.push_back("Classic");
  }
  Colours(charts, {kLightCyan, kYellow});
  ChartEnv env;
  Prepare(charts, env, title, classic.plots.river_name, kTimeTitle, FlowTitle(u));
  return charts.ChartXYSeries(env, x.data(), y.data(), with_triangle ? 2 : 1, n, n, labels) ==
         kChartDrawn;
}

}  // namespace

bool DrawBothWaterSurfaceChart(ChartLibrary& charts, const FloodResult& classic,
                               const dynamic::DynamicResult& d, const ChartUnits& u) {
  const std::int32_t NS = SectionCount(classic, d);
  if (NS < 1) return false;
  // Rows are kMaxSections apart however few sections there are, so ChartXYSeries gets that as
  // row_length and NS as the count.
  std::array<float, 3 * kMaxSections> x{}, y{};  // invert, classic, dynamic
  for (std::int32_t i = 0; i < NS; ++i) {
    const auto s = static_cast<std::size_t>(i);
    for (std::size_t row = 0; row < 3; ++row) {
      // Both runs are drawn at the classic run's river miles, so section s must mean the same
      // place in each.
      x[row * kMaxSections + s] = In(classic.sections[s].river_mile, u.per_mile);
    }
    y[s] = In(classic.sections[s].invert_ft, u.per_foot);
    y[kMaxSections + s] = In(classic.sections[s].max_elevation_ft, u.per_foot);
    y[2 * kMaxSections + s] = In(d.sections[s].max_elevation_ft, u.per_foot);
  }
  Colours(charts, {kYellow, kLightCyan, kLightRed});
  ChartEnv env;
  Prepare(charts, env, "WATER SURFACE PROFILE, CLASSIC AND DYNAMIC", classic.plots.river_name,
          DistanceTitle(u), ElevationTitle(u));
  // The scales of the water surface screen, from the highest surface and the
  // lowest invert.
  env.x_axis.autoscale = false;
  // The first and last sections are taken as the ends of the axis, so the sections must be in
  // order of distance.
  env.x_axis.scale_min = x[0];
  env.x_axis.scale_factor = 1.0f;
  const DistanceScale ds = WaterSurfaceDistanceScale(x[static_cast<std::size_t>(NS - 1)]);
  env.x_axis.scale_max = ds.maximum;
  env.x_axis.tick_interval = ds.tick_interval;
  env.x_axis.tick_decimals = ds.decimals;
  // Only the two water surfaces can raise the top, and only the inverts can lower the bottom.
  float top = y[kMaxSections], bottom = y[0];
  for (std::int32_t i = 0; i < NS; ++i) {
    const auto s = static_cast<std::size_t>(i);
    top = std::max({top, y[kMaxSections + s], y[2 * kMaxSections + s]});
    bottom = std::min(bottom, y[s]);
  }
  const ElevationScale es = WaterSurfaceElevationScale(top, bottom);
  env.y_axis.autoscale = false;
  env.y_axis.scale_factor = 1.0f;
  env.y_axis.scale_min = es.minimum;
  env.y_axis.scale_max = es.maximum;
  env.y_axis.tick_interval = es.tick_interval;
  env.y_axis.tick_decimals = 0;
  return charts.ChartXYSeries(env, x.data(), y.data(), 3, NS, kMaxSections,
                              {"Invert", "Classic", "Dynamic"}) == kChartDrawn;
}

bool DrawBothPeakFlowChart(ChartLibrary& charts, const FloodResult& classic,
                           const dynamic::DynamicResult& d, const ChartUnits& u) {
  const std::int32_t NS = SectionCount(classic, d);
  if (NS < 1) return false;
  std::array<float, 2 * kMaxSections> x{}, y{};  // classic, dynamic
  for (std::int32_t i = 0; i < NS; ++i) {
    const auto s = static_cast<std::size_t>(i);
    x[s] = x[kMaxSections + s] = In(classic.sections[s].river_mile, u.per_mile);
    y[s] = In(classic.sections[s].max_flow_cfs, u.per_cfs);
    y[kMaxSections + s] = In(d.sections[s].max_flow_cfs, u.per_cfs);
  }
  Colours(charts, {kLightCyan, kLightRed});
  ChartEnv env;
  Prepare(charts, env, "PEAK FLOW PROFILE, CLASSIC AND DYNAMIC", classic.plots.river_name,
          DistanceTitle(u), PeakFlowTitle(u));
  return charts.ChartXYSeries(env, x.data(), y.data(), 2, NS, kMaxSections,
                              {"Classic", "Dynamic"}) == kChartDrawn;
}

bool DrawDamHydrographChart(ChartLibrary& charts, const FloodResult& classic,
                            const dynamic::DynamicResult& d, const ChartUnits& u) {
  return DrawHydrograph(charts, classic, d, 0, true, "FLOW HYDROGRAPH AT THE DAM", u);
}

bool DrawPoiHydrographChart(ChartLibrary& charts, const FloodResult& classic,
                            const dynamic::DynamicResult& d, const ChartUnits& u) {
  // NPOI counts from 1. A value below 1 falls back to the first section, and one past the last
  // makes DrawHydrograph return false.
  const std::size_t poi = classic.ds.NPOI >= 1 ? static_cast<std::size_t>(classic.ds.NPOI - 1) : 0;
  std::string name =
      classic.plots.poi_name.empty() ? "THE POINT OF INTEREST" : classic.plots.poi_name;
  return DrawHydrograph(charts, classic, d, poi, false, "FLOW HYDROGRAPH AT " + name, u);
}

bool WriteDynamicCharts(const FloodResult& classic, const dynamic::DynamicResult& d,
                        const std::string& dir, std::vector<std::string>& written,
                        std::string& error, const ChartUnits& units) {
  // Binds the run to a drawing function so that it fits ChartFile's one-argument call. The run and
  // units are held by reference, which is enough because WriteChartFiles calls the functions
  // before this method returns; draw is copied, as the parameter ends with of_run.
  auto of_run = [&](bool (*draw)(ChartLibrary&, const FloodResult&, const dynamic::DynamicResult&,
                                 const ChartUnits&)) {
    return [&classic, &d, &units, draw](ChartLibrary& charts) {
      return draw(charts, classic, d, units);
    };
  };
  // Written in this order, so a failure in the last chart still leaves the first three files.
  const ChartFile charts[] = {
      {"flumex-dynamic-water-surface.png", of_run(DrawBothWaterSurfaceChart)},
      {"flumex-dynamic-peak-flow.png", of_run(DrawBothPeakFlowChart)},
      {"flumex-dynamic-dam-hydrograph.png", of_run(DrawDamHydrographChart)},
      {"flumex-dynamic-poi-hydrograph.png", of_run(DrawPoiHydrographChart)},
  };
  return WriteChartFiles(dir, charts, written, error);
}

}  // namespace flumex
