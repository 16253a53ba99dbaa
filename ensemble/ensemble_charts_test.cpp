// The ensemble charts: the band drawn in its colour between the lowest and
// highest percentiles, no band for a single percentile, nothing for results
// without values, and both charts written as PNG files.
#include "ensemble/ensemble_charts.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "core/scratch_test_support.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/ensemble_test_support.h"
#include "plots/display.h"

namespace flumex {
namespace {

// Four sections falling 20 ft a mile, the band 5 ft either side of the line.
EnsembleResult Profile(std::vector<double> percentiles = {5, 50, 95}) {
  EnsembleResult r;
  r.river_name = "TEST RIVER";
  r.percentiles = percentiles;
  for (int i = 0; i < 4; ++i) {
    SectionBand s;
    s.section = i + 1;
    s.river_mile = 3.0f * static_cast<float>(i);
    s.invert_ft = 1000.0f - 60.0f * static_cast<float>(i);
    const float line = s.invert_ft + 30.0f;
    const float flow = 50000.0f / static_cast<float>(i + 1);
    for (std::size_t k = 0; k < percentiles.size(); ++k) {
      const float offset = static_cast<float>(percentiles[k] - 50.0) / 9.0f;
      s.max_elevation_ft.push_back(line + offset);
      s.max_flow_cfs.push_back(flow * (1.0f + offset / 10.0f));
    }
    r.sections.push_back(s);
  }
  return r;
}

class EnsembleChartSurface : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(g.SelectMode(16), 0);
    g.LoadPalette(kPlotPalette);
  }
  std::int32_t Count(std::uint8_t colour) const {
    std::int32_t n = 0;
    for (std::uint8_t p : g.ShownFrame().pixels) n += p == colour;
    return n;
  }
  Graphics g{AdapterProfile::kEgaColour};
  ChartLibrary charts{g};
};

TEST_F(EnsembleChartSurface, ElevationBandInvertAndLine) {
  ASSERT_TRUE(DrawEnsembleElevationChart(charts, Profile()));
  EXPECT_GT(Count(1), 500);    // the band, blue
  EXPECT_GT(Count(14), 300);   // the invert, yellow
  EXPECT_GT(Count(11), 300);   // the median, light cyan
  EXPECT_GT(Count(9), 300);    // the band's edges, light blue
  EXPECT_GT(Count(15), 1000);  // titles, axes and labels, white
}

TEST_F(EnsembleChartSurface, PeakFlowBandAndLine) {
  ASSERT_TRUE(DrawEnsemblePeakFlowChart(charts, Profile()));
  EXPECT_GT(Count(2), 500);   // the band, green
  EXPECT_GT(Count(10), 300);  // its edges, light green
}

TEST_F(EnsembleChartSurface, SinglePercentileDrawsTheLineWithoutABand) {
  ASSERT_TRUE(DrawEnsembleElevationChart(charts, Profile({50})));
  EXPECT_EQ(Count(1), 0);
  EXPECT_GT(Count(11), 300);
}

TEST_F(EnsembleChartSurface, NothingToDrawSaysSo) {
  EnsembleResult none = Profile();
  none.sections.clear();
  EXPECT_FALSE(DrawEnsembleElevationChart(charts, none));
  EXPECT_FALSE(DrawEnsemblePeakFlowChart(charts, none));
  EnsembleResult missing = Profile();
  missing.sections[2].max_flow_cfs.clear();
  EXPECT_FALSE(DrawEnsemblePeakFlowChart(charts, missing));
}

TEST(EnsembleCharts, BothWrittenAsPngFiles) {
  ScratchFolder scratch;
  std::vector<std::string> written;
  std::string error;
  ASSERT_TRUE(WriteEnsembleCharts(Profile(), scratch / "charts", written, error)) << error;
  ASSERT_EQ(written.size(), 2u);
  for (const std::string& path : written) {
    Frame frame;
    ASSERT_TRUE(ReadPng(path, frame, error)) << error;
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 350);
  }
  // A folder that is a file cannot take them.
  std::ofstream(scratch / "file") << "x";
  written.clear();
  EXPECT_FALSE(WriteEnsembleCharts(Profile(), scratch / "file", written, error));
  EXPECT_NE(error.find("cannot make the folder (a file of that name is there)"), std::string::npos)
      << error;
}

// The two charts of 400 members of the earth dam example, pixel for pixel as
// the reviewed images (FLUMEX_UPDATE_GOLDEN=1 rewrites them), in the
// program's own units and in metric ones (the metric images' names begin
// with "metric-": elevations 270 to 370 m, flows to 25,000 m3/s, 64 km).
TEST(EnsembleCharts, EarthDamChartsMatchTheReviewedImages) {
  EnsembleRequest request;
  request.defaulted = testing::ReadSourceDataSet("examples/earthdam.dat");
  request.members = 400;
  EnsembleResult r = RunEnsemble(request);
  r.river_name = "CEDAR CREEK";
  struct Case {
    ChartUnits units;
    const char* prefix;  // of the reviewed images' names
  };
  // Factors from their definitions: the international foot and the statute
  // mile.
  const Case cases[] = {
      {{}, ""},
      {{0.3048, 0.3048 * 0.3048 * 0.3048, 1.609344, "metres", "m3/s", "km"}, "metric-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units.length);
    ScratchFolder scratch;
    std::vector<std::string> written;
    std::string error;
    ASSERT_TRUE(WriteEnsembleCharts(r, scratch / "charts", written, error, c.units)) << error;
    const char* update = std::getenv("FLUMEX_UPDATE_GOLDEN");
    for (const std::string& path : written) {
      const std::filesystem::path golden =
          std::filesystem::path(FLUMEX_SOURCE_DIR) / "ensemble/testdata" /
          (c.prefix + std::filesystem::path(path).filename().string());
      if (update != nullptr && std::string(update) == "1") {
        std::filesystem::copy_file(path, golden, std::filesystem::copy_options::overwrite_existing);
        continue;
      }
      Frame drawn, reviewed;
      ASSERT_TRUE(ReadPng(path, drawn, error)) << error;
      ASSERT_TRUE(ReadPng(golden.string(), reviewed, error)) << error;
      ASSERT_EQ(drawn.width, reviewed.width);
      ASSERT_EQ(drawn.height, reviewed.height);
      std::size_t differing = 0, first = 0;
      for (std::size_t k = 0; k < drawn.pixels.size(); ++k) {
        if (drawn.pixels[k] != reviewed.pixels[k] && differing++ == 0) first = k;
      }
      EXPECT_EQ(differing, 0u) << golden << ": first differing pixel at x "
                               << first % static_cast<std::size_t>(drawn.width) << ", y "
                               << first / static_cast<std::size_t>(drawn.width);
    }
  }
}

}  // namespace
}  // namespace flumex
