// Map figures drawn by the raster layer: the ramp where the map is wet, the
// outline at its edge, the cut lines, the legend; written to a scratch folder,
// or to FLUMEX_REVIEW_DIR when set, for review by eye.
#include "report/map_figure_image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>

#include "core/scratch_test_support.h"
#include "plots/display.h"
#include "report/html_report.h"

namespace flumex {
namespace {

// A valley 200 x 120 pixels running east, wet within 30 pixels of its axis,
// deepest in the middle, with three cut lines.
maps::MapFigure Valley() {
  maps::MapFigure fig;
  fig.width = 200;
  fig.height = 120;
  fig.metres_per_pixel = 10;
  fig.title = "Maximum depth, classic answer";
  fig.unit = "ft";
  fig.value_max = 30;
  for (int y = 0; y < fig.height; ++y) {
    for (int x = 0; x < fig.width; ++x) {
      const double across = std::abs(y - 60.0);
      fig.shade.push_back(static_cast<float>(0.5 + 0.4 * std::sin(x * 0.05) * (y < 60 ? 1 : -1)));
      fig.value.push_back(across < 30 ? static_cast<float>(30 - across) : std::nanf(""));
    }
  }
  for (int s = 0; s < 3; ++s) {
    fig.cut_lines.push_back({s + 1, {{20.0 + 80 * s, 15.0}, {20.0 + 80 * s, 105.0}}});
  }
  fig.river_line = {0, {{20.0, 60.0}, {180.0, 60.0}}};
  fig.has_poi = true;
  fig.poi = {100, 60};
  fig.poi_label = "TOWN";
  return fig;
}

TEST(DrawMapFigure, ColoursTheWetCellsOutlinesThemAndDrawsTheLines) {
  Frame frame;
  std::string error;
  ASSERT_TRUE(DrawMapFigureFrame(Valley(), frame, &error)) << error;
  EXPECT_EQ(frame.width, 640);
  EXPECT_EQ(frame.height, 350);
  EXPECT_EQ(frame.palette.size(), 256u);
  auto at = [&](int x, int y) {  // in the map's pixels (the map starts at 10, 26)
    return frame.pixels[static_cast<std::size_t>(y + 26) * 640 + static_cast<std::size_t>(x + 10)];
  };
  EXPECT_GE(at(50, 62), 64);  // wet: a ramp colour
  EXPECT_LT(at(50, 5), 64);   // dry: terrain grey
  EXPECT_GE(at(50, 5), 16);
  EXPECT_EQ(at(50, 31), 1);  // the extent's edge, black
  EXPECT_EQ(at(20, 40), 1);  // on the first cut line
  // Deeper water takes a later step of the ramp than shallow water.
  EXPECT_GT((at(50, 57) - 64) / 16, (at(50, 85) - 64) / 16);
  std::set<int> inks(frame.pixels.begin(), frame.pixels.end());
  EXPECT_TRUE(inks.count(3)) << "the point of interest in red";
  std::string png;
  ASSERT_TRUE(DrawMapFigurePng(Valley(), png, &error)) << error;
  EXPECT_EQ(png.substr(1, 3), "PNG");
  ScratchFolder scratch;
  const char* review = std::getenv("FLUMEX_REVIEW_DIR");
  const std::string file = review != nullptr && *review != '\0'
                               ? std::string(review) + "/map_figure_valley.png"
                               : scratch / "map_figure_valley.png";
  ASSERT_TRUE(WritePng(file, frame, error)) << error;
  std::ifstream written(file, std::ios::binary);
  std::string head(4, '\0');
  written.read(head.data(), 4);
  EXPECT_EQ(head.substr(1, 3), "PNG");
}

TEST(MapReportParts, DrawsEachFigureAndSaysWhatEachMapHolds) {
  maps::MapResult map;
  maps::MapAnswer a;
  a.answer = "dynamic";
  a.wet_cells = 4000;
  a.flooded_area_m2 = 404685.6422;  // 100 acres
  a.short_sections = {3, 4};
  a.has_people = true;
  a.people.total = 12;
  a.people.by_hazard[2] = 5;
  a.people.by_hazard[6] = 7;
  a.figures = {Valley()};
  map.answers = {a};
  std::vector<MapFigureImage> figures;
  std::vector<std::string> notes;
  std::string error;
  ASSERT_TRUE(MapReportParts(map, figures, notes, &error)) << error;
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(figures[0].caption, "Maximum depth, classic answer");
  EXPECT_EQ(figures[0].width, 640);
  EXPECT_EQ(figures[0].png.substr(1, 3), "PNG");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "Dynamic answer: 100.0 acres flooded (4000 cells of the terrain); the flood reaches "
            "the end of the cut lines of sections 3, 4; 12 people at risk, H2 5, H6 7.");
  // In metric units the same area in hectares.
  notes.clear();
  figures.clear();
  ASSERT_TRUE(MapReportParts(map, figures, notes, &error, ExportUnits::kSi)) << error;
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind("Dynamic answer: 40.5 ha flooded (4000 cells", 0), 0u) << notes[0];
}

}  // namespace
}  // namespace flumex
