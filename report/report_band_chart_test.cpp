// The tick labels of the breach chart's logarithmic flow axis, for a table
// of flow ranges from one decade to many: no two label boxes overlap, none
// leaves the chart, and the decades that fit are labelled.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "breach/breach_check.h"
#include "report/report_sections.h"

namespace flumex {
namespace {

struct TickLabel {
  double x = 0;
  std::string text;
};

std::vector<TickLabel> TickLabels(const std::string& svg) {
  static const std::regex kTick(
      R"re(<text x="([-0-9.]+)" y="[-0-9.]+" class="tick"[^>]*>([^<]*)</text>)re");
  std::vector<TickLabel> labels;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), kTick); it != std::sregex_iterator();
       ++it) {
    labels.push_back({std::stod((*it)[1].str()), (*it)[2].str()});
  }
  return labels;
}

BreachCheck Spanning(double low_cfs, double high_cfs) {
  BreachCheck c;
  c.QDM = static_cast<float>(low_cfs);
  PeakEstimate p;
  p.peak_cfs = high_cfs;
  p.band_cfs = Band{low_cfs, high_cfs};
  c.peaks = {p, p};
  return c;
}

TEST(PeakBandChart, TickLabelsNeverOverlap) {
  // The widest a figure or comma of 12 px sans-serif is drawn: 0.6 em.
  constexpr double kCharWidth = 0.6 * 12;
  constexpr double kChartWidth = 760;
  struct Range {
    double low_cfs, high_cfs;
    std::size_t least_labels;
  };
  const Range ranges[] = {
      {2000, 9000, 3},                        // one decade: 1, 2, 5 and 10 thousand fit
      {1500, 800000, 4}, {150000, 2.5e6, 3},  // "500,000" beside "1,000,000" once ran together
      {900, 3e6, 3},                          // three decades
      {50, 9e8, 3},                           // seven decades
      {1, 1e11, 4},                           // eleven decades: a solid run of digits before
      {10, 5e14, 2},
  };
  for (const Range& r : ranges) {
    const std::string svg = PeakBandChart(Spanning(r.low_cfs, r.high_cfs));
    const std::vector<TickLabel> labels = TickLabels(svg);
    ASSERT_GE(labels.size(), r.least_labels) << r.low_cfs << " to " << r.high_cfs << "\n" << svg;
    double right = 0;
    for (const TickLabel& l : labels) {
      const double half = static_cast<double>(l.text.size()) * kCharWidth / 2;
      EXPECT_GT(l.x - half, right)
          << l.text << " overlaps the label before it, " << r.low_cfs << " to " << r.high_cfs;
      EXPECT_LE(l.x + half, kChartWidth) << l.text;
      right = l.x + half;
    }
  }
}

}  // namespace
}  // namespace flumex
