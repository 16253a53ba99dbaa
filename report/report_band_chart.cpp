// The breach peak QDM against the published relations' peaks and their
// 95 % bands, on a logarithmic axis of flow: one row per relation.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "report/html_text.h"
#include "report/report_sections.h"
#include "report/svg_writer.h"

namespace flumex {
namespace {

// Draws the chart in a fixed order from one BreachCheck. The usable flows first set the axis range
// in whole decades; a mapping from flow to horizontal position then places the grid, the bands,
// the dots and the QDM line. The height grows with the number of relations, and later elements lie
// over earlier ones. With no relations or no usable flow the result is an empty string, which
// WritePeaks takes as no figure.
constexpr double kWidth = 760;
constexpr double kLeft = 350;   // the relations' names stand left of it
constexpr double kRight = 712;  // room for the last tick label
constexpr double kTop = 56;
constexpr double kRow = 28;
constexpr double kCharWidth = 6.8;

// A tick label's width: 12 px sans-serif figures and group commas are at
// most 0.6 em wide each; labels keep a gap of at least kTickGap between them.
constexpr double kTickCharWidth = 7.2;
constexpr double kTickGap = 8;

// Only a finite flow above zero has a place on a logarithmic axis. The same test guards the range
// and the drawing, so each value that is drawn has also widened the axis.
bool Usable(double cfs) {
  return std::isfinite(cfs) && cfs > 0;
}

bool IsDecade(double v) {
  const double d = std::log10(v);
  return std::abs(d - std::round(d)) < 1e-9;
}

// A tick's figure: whole above 1, with the decimals a tenth or a hundredth
// needs below (metric flows of a small dam).
std::string TickText(double v) {
  const int decimals = v < 1 ? static_cast<int>(std::ceil(-std::log10(v) - 1e-9)) : 0;
  return FixedText(v, decimals, true);
}

// Whether labels centred on the marked ticks stay apart by the gap and
// inside the chart.
bool LabelsFit(const std::vector<double>& ticks, const std::vector<double>& px,
               const std::vector<bool>& marked) {
  double right = -std::numeric_limits<double>::infinity();
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    if (!marked[k]) continue;
    const double half = static_cast<double>(TickText(ticks[k]).size()) * kTickCharWidth / 2;
    if (px[k] - half < right + kTickGap || px[k] + half > kWidth) return false;
    right = px[k] + half;
  }
  return true;
}

// The densest labelling that fits: every tick (1, 2 and 5 of each decade),
// else the decades, else every second, third, ... decade, counted from the
// first; at worst the first decade alone.
std::vector<bool> FittingTickLabels(const std::vector<double>& ticks,
                                    const std::vector<double>& px) {
  std::vector<bool> marked(ticks.size(), true);
  if (LabelsFit(ticks, px, marked)) return marked;
  for (std::size_t every = 1; every <= ticks.size(); ++every) {
    std::size_t decade = 0;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      marked[k] = false;
      if (!IsDecade(ticks[k])) continue;
      marked[k] = decade % every == 0;
      ++decade;
    }
    if (LabelsFit(ticks, px, marked)) return marked;
  }
  return marked;
}

}  // namespace

std::string PeakBandChart(const BreachCheck& c, ExportUnits units) {
  // Every flow in the document's units.
  const auto q = [units](double cfs) { return InDocumentUnits(cfs, Quantity::kFlow, units); };
  const std::string unit(UnitLabel(Quantity::kFlow, units));
  double lo = std::numeric_limits<double>::infinity();
  double hi = 0;
  const auto take = [&](double v) {
    if (!Usable(v)) return;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  };
  take(q(c.QDM));
  for (const PeakEstimate& p : c.peaks) {
    take(q(p.peak_cfs));
    if (p.band_cfs) {
      take(q(p.band_cfs->low));
      take(q(p.band_cfs->high));
    }
  }
  if (c.peaks.empty() || !Usable(lo) || !Usable(hi)) return {};
  // Whole decades around the values.
  const double first = std::floor(std::log10(lo));
  double last = std::ceil(std::log10(hi));
  if (last <= first) last = first + 1;
  const auto x = [&](double v) {
    return kLeft + (std::log10(v) - first) / (last - first) * (kRight - kLeft);
  };
  const double bottom = kTop + kRow * static_cast<double>(c.peaks.size());
  const double height = bottom + 78;
  SvgWriter svg(kWidth, height, "The breach peak against the published relations", "chart");
  svg.Open("g", {{"style", "font-size:15px;font-weight:bold;fill:#111"}});
  svg.Label(12, 24, "Breach peak against the published relations (95 % bands)", "chart-title");
  svg.Close("g");

  // Grid and ticks at 1, 2 and 5 of every decade; labels on those that fit.
  std::vector<double> ticks;
  for (double d = first; d <= last; d += 1) {
    for (double m : {1.0, 2.0, 5.0}) {
      const double v = m * std::pow(10.0, d);
      if (std::log10(v) > last + 1e-9) break;
      ticks.push_back(v);
    }
  }
  std::vector<double> px(ticks.size());
  std::transform(ticks.begin(), ticks.end(), px.begin(), x);
  const std::vector<bool> labelled = FittingTickLabels(ticks, px);
  svg.Open("g", {{"class", "ticks"}, {"style", "font-size:12px;fill:#222"}});
  for (std::size_t k = 0; k < ticks.size(); ++k) {
    const bool decade = IsDecade(ticks[k]);
    svg.Empty("path",
              {{"d", "M" + SvgNumber(px[k]) + " " + SvgNumber(kTop - 6) + " V" + SvgNumber(bottom)},
               {"style", decade ? "stroke:#c8c8c8" : "stroke:#e6e6e6"}});
    if (labelled[k]) svg.Label(px[k], bottom + 17, TickText(ticks[k]), "tick", "middle");
  }
  svg.Close("g");
  svg.Open("g", {{"style", "font-size:13px;fill:#222"}});
  svg.Label((kLeft + kRight) / 2, bottom + 38, "Peak outflow (" + unit + ", logarithmic scale)",
            "axis-title", "middle");
  svg.Close("g");

  for (std::size_t k = 0; k < c.peaks.size(); ++k) {
    const PeakEstimate& p = c.peaks[k];
    const double y = kTop + kRow * (static_cast<double>(k) + 0.5);
    std::string name(RelationName(p.relation));
    const std::size_t room = static_cast<std::size_t>((kLeft - 20) / kCharWidth);
    if (name.size() > room) name = name.substr(0, room - 3) + "...";
    svg.Open("g", {{"style", "font-size:12px;fill:#222"}});
    svg.Label(kLeft - 10, y + 4, name, "relation", "end");
    svg.Close("g");
    if (p.band_cfs && Usable(p.band_cfs->low) && Usable(p.band_cfs->high)) {
      const double low = x(q(p.band_cfs->low));
      svg.Rect(low, y - 5, x(q(p.band_cfs->high)) - low, 10, "band",
               "fill:#56B4E9;fill-opacity:0.45;stroke:#0072B2;stroke-width:0.8");
    }
    if (Usable(p.peak_cfs)) {
      svg.Empty("circle", {{"cx", SvgNumber(x(q(p.peak_cfs)))},
                           {"cy", SvgNumber(y)},
                           {"r", "4.5"},
                           {"style", "fill:#0072B2"}});
    }
  }
  if (Usable(c.QDM)) {
    const double qx = x(q(c.QDM));
    svg.Empty("path",
              {{"d", "M" + SvgNumber(qx) + " " + SvgNumber(kTop - 12) + " V" + SvgNumber(bottom)},
               {"style", "stroke:#D55E00;stroke-width:2;stroke-dasharray:6 3"}});
    svg.Open("g", {{"style", "font-size:12px;font-weight:bold;fill:#A04000"}});
    svg.Label(qx < (kLeft + kRight) / 2 ? qx + 5 : qx - 5, kTop - 16,
              "QDM " + MeasureText(c.QDM, Quantity::kFlow, 0, units, true) + " " + unit,
              "marker-label", qx < (kLeft + kRight) / 2 ? "start" : "end");
    svg.Close("g");
  }
  svg.Rect(kLeft, kTop - 6, kRight - kLeft, bottom - kTop + 6, "frame",
           "fill:none;stroke:#222;stroke-width:1");

  // Legend.
  const double ly = bottom + 62;
  svg.Open("g", {{"class", "legend"}, {"style", "font-size:12px;fill:#222"}});
  svg.Rect(kLeft, ly - 5, 22, 10, "swatch",
           "fill:#56B4E9;fill-opacity:0.45;stroke:#0072B2;stroke-width:0.8");
  svg.Label(kLeft + 28, ly + 4, "95 % band (Wahl 2004)", "legend-label");
  svg.Empty("circle", {{"cx", SvgNumber(kLeft + 190)},
                       {"cy", SvgNumber(ly)},
                       {"r", "4.5"},
                       {"style", "fill:#0072B2"}});
  svg.Label(kLeft + 200, ly + 4, "peak of the relation", "legend-label");
  svg.Empty("path", {{"d", "M" + SvgNumber(kLeft + 330) + " " + SvgNumber(ly - 7) + " v14"},
                     {"style", "stroke:#D55E00;stroke-width:2;stroke-dasharray:6 3"}});
  svg.Label(kLeft + 338, ly + 4, "QDM", "legend-label");
  svg.Close("g");
  return svg.Finish();
}

}  // namespace flumex
