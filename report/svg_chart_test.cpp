// Chart scales and the SVG drawing of charts: round steps, ranges without
// width or values, gaps in a line, escaped labels, no non-finite figure.
#include "report/svg_chart.h"

#include <gtest/gtest.h>

#include <limits>

namespace flumex {
namespace {

// Scales are compared as numbers, while drawings are checked by searching the SVG text for
// fragments. LineChart supplies a small chart with one labelled line in the default colour, which
// the tests alter as needed. LinePathOf depends on that colour to tell the series from the grid
// and tick marks.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(NiceScale, RoundStepsCoverTheValues) {
  struct Case {
    double lo, hi;
    double want_lo, want_hi, want_step;
    int want_decimals;
  };
  // In the row for 0.04 to 0.27 a fifth of the range is 0.046, so the step is 0.05 and the top is
  // six steps, 0.3. In the row from -35 the dip is far more than a hundredth of the range, so the
  // axis does go down to -40; the dip of 50 below 512258 is under that limit.
  const Case cases[] = {
      {0, 18, 0, 20, 5, 0},
      {1880, 2319.06, 1800, 2400, 100, 0},
      {0, 1198709, 0, 1250000, 250000, 0},
      {0, 8.2, 0, 10, 2, 0},
      {0.04, 0.27, 0, 0.3, 0.05, 2},
      {0, 1.2, 0, 1.25, 0.25, 2},
      {0, 12, 0, 12.5, 2.5, 1},
      {-35, 12, -40, 20, 10, 0},
      // A dip just below zero stays at the axis.
      {-50, 512258, 0, 600000, 200000, 0},
      // A range without width is widened around its value.
      {7, 7, 6, 8, 0.5, 1},
      {0, 0, -1, 1, 0.5, 1},
      // No values at all.
      {kNaN, kNaN, 0, 1, 0.2, 1},
      {std::numeric_limits<double>::infinity(), 1, 0, 1, 0.2, 1},
  };
  for (const Case& c : cases) {
    const AxisScale s = NiceScale(c.lo, c.hi);
    // The ends are products of a step and a whole number, so the comparison allows a few units in
    // the last place.
    EXPECT_DOUBLE_EQ(s.lo, c.want_lo) << c.lo << ".." << c.hi;
    EXPECT_DOUBLE_EQ(s.hi, c.want_hi) << c.lo << ".." << c.hi;
    EXPECT_DOUBLE_EQ(s.step, c.want_step) << c.lo << ".." << c.hi;
    EXPECT_EQ(s.decimals, c.want_decimals) << c.lo << ".." << c.hi;
  }
}

TEST(NiceScale, TightRangesEndAtTheValuesWithTicksInside) {
  // A fifth of 17.5 is 3.5, so the step is 5; the ticks at 0 and 20 fall outside the range and
  // must not appear.
  const AxisScale s = NiceScale(0.5, 18, /*tight=*/true);
  EXPECT_DOUBLE_EQ(s.lo, 0.5);
  EXPECT_DOUBLE_EQ(s.hi, 18);
  std::vector<std::string> labels;
  for (const Tick& t : Ticks(s)) labels.push_back(t.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "10", "15"}));
}

TEST(Ticks, LabelsHaveTheDecimalsOfTheStepAndGroupLargeFigures) {
  std::vector<std::string> labels;
  for (const Tick& t : Ticks(NiceScale(0, 1.2))) labels.push_back(t.label);
  EXPECT_EQ(labels, (std::vector<std::string>{"0.00", "0.25", "0.50", "0.75", "1.00", "1.25"}));
  labels.clear();
  for (const Tick& t : Ticks(NiceScale(0, 1198709))) labels.push_back(t.label);
  EXPECT_EQ(labels.back(), "1,250,000");
  EXPECT_EQ(labels.front(), "0");
}

SvgChart LineChart(std::vector<double> x, std::vector<double> y) {
  SvgChart c;
  c.id = "test";
  c.title = "Test";
  c.x_axis.title = "x";
  c.y_axis.title = "y";
  SvgSeries s;
  s.label = "line";
  s.x = std::move(x);
  s.y = std::move(y);
  c.series.push_back(s);
  return c;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  // The search moves on by one character, so overlapping matches would count too.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The d attribute of the first path whose style strokes the series colour.
std::string LinePathOf(const std::string& svg) {
  // DrawSeries writes d before style, so the path data is the nearest d attribute before the
  // colour. The space in the pattern keeps an id attribute from matching. The legend swatch has
  // the same stroke but comes later in the text.
  const std::size_t style = svg.find("stroke:#0072B2;");
  const std::size_t d = svg.rfind(" d=\"", style);
  return svg.substr(d + 4, svg.find('"', d + 4) - d - 4);
}

TEST(ChartSvg, AValueMissingBreaksTheLine) {
  const std::string whole = ChartSvg(LineChart({0, 1, 2, 3}, {1, 2, 3, 4}));
  // The gap leaves points 0 and 1 joined and point 3 alone: two moves and one line command.
  const std::string gap = ChartSvg(LineChart({0, 1, 2, 3}, {1, 2, kNaN, 4}));
  EXPECT_EQ(Count(LinePathOf(whole), "M"), 1u) << LinePathOf(whole);
  EXPECT_EQ(Count(LinePathOf(gap), "M"), 2u) << LinePathOf(gap);
  EXPECT_EQ(Count(LinePathOf(gap), "L"), 1u) << LinePathOf(gap);
}

TEST(ChartSvg, NoNonFiniteFigureReachesTheDrawing) {
  // Each of the three points lacks a finite x or y, so the line has nothing to draw.
  SvgChart c = LineChart({0, kNaN, 2}, {kNaN, std::numeric_limits<double>::infinity(), kNaN});
  SvgSeries band;
  band.kind = SvgSeriesKind::kBand;
  band.label = "band";
  band.x = {0, 1};
  // At each x only one edge of the band is finite. These points still set the axis ranges, but no
  // stretch can be filled.
  band.y = {kNaN, 1};
  band.y_high = {2, kNaN};
  c.series.push_back(band);
  c.markers.push_back({kNaN, "nowhere"});
  const std::string svg = ChartSvg(c);
  for (const char* bad : {"nan", "inf", "NaN"}) EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
  EXPECT_EQ(svg.find("nowhere"), std::string::npos);
}

TEST(ChartSvg, BandsAndGroundAreClosedAreas) {
  SvgChart c = LineChart({0, 1, 2}, {1, 2, 3});
  SvgSeries band;
  band.kind = SvgSeriesKind::kBand;
  band.x = {0, 1, 2};
  band.y = {0, 1, 2};
  band.y_high = {2, 3, 4};
  band.colour = "#E69F00";
  SvgSeries ground = band;
  ground.kind = SvgSeriesKind::kGround;
  ground.colour = "#8C6D46";
  c.series = {band, ground};
  const std::string svg = ChartSvg(c);
  // Z followed by the closing quote ends an area's path data. The ground's own line is an open
  // path, so two areas give two matches.
  EXPECT_EQ(Count(svg, " Z\""), 2u) << svg;
  // Neither series has a label, so there is no legend swatch, and this style can only come from
  // the area itself.
  EXPECT_NE(svg.find("fill:#E69F00;fill-opacity"), std::string::npos);
  EXPECT_NE(svg.find("fill:#8C6D46;fill-opacity"), std::string::npos);
}

TEST(ChartSvg, TitlesLabelsAndMarkersAreEscaped) {
  SvgChart c = LineChart({0, 1}, {0, 1});
  c.title = "Flow <at> \"A&B\"";
  // The label becomes element text in the legend, where an unescaped tag would be live markup in
  // the page.
  c.series[0].label = "<script>alert(1)</script>";
  c.markers.push_back({0.5, "O'Brien & Sons"});
  const std::string svg = ChartSvg(c);
  EXPECT_EQ(svg.find("<script"), std::string::npos);
  EXPECT_NE(svg.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
  EXPECT_NE(svg.find("Flow &lt;at&gt; &quot;A&amp;B&quot;"), std::string::npos);
  EXPECT_NE(svg.find("O&#39;Brien &amp; Sons"), std::string::npos);
}

TEST(ChartSvg, TheLegendWrapsIntoRowsAndTheDrawingGrows) {
  SvgChart one = LineChart({0, 1}, {0, 1});
  SvgChart many = one;
  // A long entry of 35 characters takes 238 + 50 = 288 units and "line" takes 77.2. From the left
  // edge at 59.4 the first row reaches 712.6, and a third long entry would pass the right edge at
  // 742.
  for (int k = 0; k < 6; ++k) {
    SvgSeries s = one.series[0];
    s.label = "a rather long legend entry number " + std::to_string(k);
    many.series.push_back(s);
  }
  const auto height = [](const std::string& svg) {
    // The 17 skips the searched text itself, so the number read is the view box height.
    const std::size_t at = svg.find("viewBox=\"0 0 760 ") + 17;
    return std::stod(svg.substr(at, svg.find('"', at) - at));
  };
  // The short entry and two long ones fill the first row; four long ones take two more.
  EXPECT_DOUBLE_EQ(height(ChartSvg(many)), height(ChartSvg(one)) + 2 * 20);
}

}  // namespace
}  // namespace flumex
