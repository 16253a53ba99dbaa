// Scales of the profile charts, the automatic scale with its scale title,
// and charts that cannot be drawn.
#include "plots/profile_charts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plots/plot_test_fixture.h"

namespace flumex {
namespace {

// The table covers each row of the step table and the fallback below it. For L = 16 the step is 10
// and 16 / 10 + 1 truncates to 2, so the axis ends at 20; for L = 0 one step of 0.001 remains,
// which keeps the axis from having no length.
TEST(ProfileCharts, DistanceScaleByLength) {
  const struct {
    float L;
    float maximum;
    float tick;
    std::int32_t decimals;
  } cases[] = {
      {40.0f, 50.0f, 5.0f, 0},
      {16.0f, 20.0f, 2.0f, 0},
      {5.0f, 6.0f, 0.6f, 1},
      // 0.5 / 0.1f lies just below 5: five steps of the 32-bit 0.1.
      {0.5f, 5 * 0.1f, 5 * 0.1f * 0.1f, 2},
      {0.07f, 0.1f * std::trunc(0.07f / 0.1f + 1.0f), 0.0f, 3},
      {0.02f, 0.03f, 0.0f, 3},
      {0.008f, 0.01f, 0.0f, 4},
      {0.004f, 0.005f, 0.0f, 4},
      {0.0f, 0.001f, 0.0f, 4},
  };
  for (const auto& c : cases) {
    const DistanceScale s = WaterSurfaceDistanceScale(c.L);
    EXPECT_NEAR(s.maximum, c.maximum, 1e-6f) << c.L;
    // A zero in the tick column means that no separate figure is given; the tenth-of-maximum rule
    // below is still checked for that row.
    if (c.tick > 0) {
      EXPECT_FLOAT_EQ(s.tick_interval, c.tick) << c.L;
    }
    EXPECT_FLOAT_EQ(s.tick_interval, s.maximum * 0.1f) << c.L;
    EXPECT_EQ(s.decimals, c.decimals) << c.L;
  }
  // The loop allows a small tolerance; here the result must be the exact 32-bit product.
  EXPECT_EQ(WaterSurfaceDistanceScale(0.5f).maximum, 0.1f * 5.0f);
}

// Maximum and minimum are whole hundreds: 950 goes up to 1000 and 780 down to 700. For -50 the
// truncation yields a negative zero, which still compares equal to 0.
TEST(ProfileCharts, ElevationScale) {
  const struct {
    float ELMX1, HBOTN, minimum, maximum;
  } cases[] = {
      {950, 780, 700, 1000},
      {900, 780, 700, 900},  // 900 x the 32-bit 0.01 lies just below 9
      {1218.5f, 1046, 1000, 1300},
      {120, -50, 0, 200},  // a negative invert truncates toward zero
  };
  for (const auto& c : cases) {
    const ElevationScale s = WaterSurfaceElevationScale(c.ELMX1, c.HBOTN);
    EXPECT_EQ(s.minimum, c.minimum) << c.ELMX1;
    EXPECT_EQ(s.maximum, c.maximum) << c.ELMX1;
    EXPECT_FLOAT_EQ(s.tick_interval, (c.maximum - c.minimum) * 0.1f);
  }
}

// The limits move outward to whole ticks: 41020 to 152400 with ticks of 20000 becomes 40000 to
// 160000. Ticks are in data units, but decimals apply after division by the factor: 5e14 over 1e15
// is 0.5 and needs one decimal.
TEST(ChartAutoScale, RangeTicksAndScaleTitle) {
  const struct {
    float lo, hi;
    float min, max, factor, tick;
    std::int32_t decimals;
    const char* title;
  } cases[] = {
      {41020, 152400, 40000, 160000, 1000, 20000, 0, "Thousands"},
      {0, 16, 0, 16, 1, 2, 0, ""},
      {0.2f, 0.9f, 0.2f, 0.9f, 1, 0.1f, 1, ""},
      {2.5e6f, 9.1e6f, 2e6f, 1e7f, 1e6f, 1e6f, 0, "Millions"},
      {5e15f, 9e15f, 5e15f, 9e15f, 1e15f, 5e14f, 1, "10^15"},
      {3, 3, 2.7f, 3.3f, 1, 0.1f, 1, ""},  // a single value gets a range about it
  };
  for (const auto& c : cases) {
    ChartAxis a;
    AutoScaleAxis(c.lo, c.hi, a);
    EXPECT_FLOAT_EQ(a.scale_min, c.min) << c.lo;
    EXPECT_FLOAT_EQ(a.scale_max, c.max) << c.lo;
    EXPECT_FLOAT_EQ(a.scale_factor, c.factor) << c.lo;
    EXPECT_FLOAT_EQ(a.tick_interval, c.tick) << c.lo;
    EXPECT_EQ(a.tick_decimals, c.decimals) << c.lo;
    EXPECT_EQ(a.scale_title.title, c.title) << c.lo;
  }
}

class ChartSurface : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no chart is drawn without a graphics
  // mode.
  void SetUp() override { ASSERT_NE(g.SelectMode(16), 0); }
  // Counts the pixels that are not colour 0, so zero means a blank screen.
  std::int32_t Lit() const {
    std::int32_t n = 0;
    for (std::uint8_t p : g.ShownFrame().pixels) n += p != 0;
    return n;
  }
  // The surface must be declared before the chart library that is built on it, since members are
  // constructed in this order and destroyed in reverse.
  Graphics g{AdapterProfile::kEgaColour};
  ChartLibrary charts{g};
};

TEST_F(ChartSurface, ChartsThatCannotBeDrawnSayNoAndDrawNothing) {
  RunResults none = testing::EarthDamValley();
  none.NS = 0;
  EXPECT_FALSE(DrawWaterSurfaceChart(charts, none));
  EXPECT_FALSE(DrawPeakDischargeChart(charts, none));
  RunResults nan = testing::EarthDamValley();
  // One bad discharge among the points is enough to refuse the whole chart.
  nan.QMX(5) = std::nanf("");
  EXPECT_FALSE(DrawPeakDischargeChart(charts, nan));
  RunResults level = testing::EarthDamValley();
  for (int i = 1; i <= 12; ++i) level.D(i) = 0;  // x axis of no length still gets a step
  EXPECT_TRUE(DrawWaterSurfaceChart(charts, level));
  // The level chart just drawn has lit pixels. Clearing them lets the count further down show that
  // the refused calls after this point left nothing behind.
  g.ClearArea(ClearWhat::kScreen);
  ChartEnv env;
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  const float x[3] = {0, 1, 2}, y[3] = {1, 2, 3};
  // The row length is 2 and 3 points are asked for, so reading them would run from one series into
  // the next.
  EXPECT_NE(charts.ChartXYSeries(env, x, y, 1, 3, 2, {"a"}), 0);  // more points than a row
  EXPECT_NE(charts.ChartXYSeries(env, x, y, 0, 3, 3, {}), 0);
  env.x_axis.autoscale = false;
  env.x_axis.scale_min = 0;
  env.x_axis.scale_max = 10;
  env.x_axis.tick_interval = 0.01f;  // a thousand ticks
  EXPECT_NE(charts.ChartXY(env, x, y, 3), 0);
  env.x_axis.tick_interval = 0;
  EXPECT_NE(charts.ChartXY(env, x, y, 3), 0);
  EXPECT_EQ(Lit(), 0);
  // When the preparation is refused, drawing with the same environment must be refused too.
  ChartEnv pie;
  EXPECT_NE(charts.ChartPrepare(pie, 1, 1), 0);
  EXPECT_NE(charts.ChartXY(pie, x, y, 3), 0);
}

// The pixels are counted by the colours the chart assigns to palette entries 1, 2 and 3. The
// limits are loose lower bounds, so small layout changes do not break the test, and the last check
// shows that drawing leaves the palette as it was set.
TEST_F(ChartSurface, SeriesDrawInTheirPaletteEntries) {
  const RunResults r = testing::EarthDamValley();
  ASSERT_TRUE(DrawWaterSurfaceChart(charts, r));
  std::int32_t yellow = 0, cyan = 0, white = 0;
  for (std::uint8_t p : g.ShownFrame().pixels) {
    yellow += p == 14;
    cyan += p == 11;
    white += p == 15;
  }
  EXPECT_GT(yellow, 300);  // the invert
  EXPECT_GT(cyan, 300);    // the water surface
  EXPECT_GT(white, 1000);  // titles, borders, ticks and labels
  EXPECT_EQ(charts.ChartPaletteGet()[1].color, 14);
}

// A band fills every pixel between its two series and nothing outside them,
// and the series lines stay on top of it.
TEST_F(ChartSurface, BandFillsBetweenItsSeriesUnderTheLines) {
  charts.ChartReset();  // solid lines now that the mode has 16 colours
  ChartEnv env;
  charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
  // Without a legend, the columns scanned below hold no sample lines in the series colours that
  // could be taken for the series themselves.
  env.legend.legend = false;
  // The band lies between series 0 and 1 in colour 5; the series lines appear in colours 1 and 2,
  // so the three can be told apart by pixel value.
  env.band = {true, 0, 1, 5};
  env.y_axis.autoscale = false;
  env.y_axis.scale_min = 0;
  env.y_axis.scale_max = 10;
  env.y_axis.tick_interval = 1;
  // Two rows of two points, one per series, both level, so the band's edges are the same in each
  // column.
  const float x[4] = {0, 10, 0, 10};
  const float y[4] = {2, 2, 6, 6};  // lower series at 2, upper at 6
  ASSERT_EQ(charts.ChartXYSeries(env, x, y, 2, 2, 2, {}), kChartDrawn);
  const Frame f = g.ShownFrame();
  auto at = [&](std::int32_t px, std::int32_t py) {
    return f.pixels[static_cast<std::size_t>(py * f.width + px)];
  };
  std::int32_t band_pixels = 0;
  // Three columns well inside the plot are checked from top to bottom. Rows grow downward, so the
  // lower series has the larger row number.
  for (std::int32_t px : {f.width / 3, f.width / 2, 2 * f.width / 3}) {
    std::int32_t lower_row = -1, upper_row = -1;
    for (std::int32_t py = 0; py < f.height; ++py) {
      if (at(px, py) == 1) lower_row = py;
      if (at(px, py) == 2) upper_row = py;
    }
    // At least one row must lie between the lines, or the comparison below would pass without a
    // band.
    ASSERT_GT(lower_row, upper_row + 1) << px;
    for (std::int32_t py = 0; py < f.height; ++py) {
      const bool inside = py > upper_row && py < lower_row;
      // The equality works both ways: a gap inside the band fails, and so does colour 5 on a line
      // or outside.
      EXPECT_EQ(at(px, py) == 5, inside) << px << "," << py;
      band_pixels += at(px, py) == 5;
    }
  }
  EXPECT_GT(band_pixels, 30);
}

}  // namespace
}  // namespace flumex
