// The round trip of a terrain: the example earth dam's valley carved into a
// synthetic terrain, cut back by flumex sections, run, and mapped by flumex
// map; the mapped wet width along each cut line is the run's own top width
// at its maximum water surface.
#include <gdal_priv.h>
#include <gdal_utils.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/carved_valley_test_support.h"
#include "app/run_command_test_support.h"
#include "core/units.h"
#include "terrain/gdal_support.h"
#include "terrain/geometry_file.h"
#include "terrain/polyline.h"

namespace flumex {
namespace {

using terrain::Point;

// A depth grid read whole: wet where it holds a value.
struct DepthGrid {
  double x0 = 0, y0 = 0, dx = 1, dy = 1;
  int cols = 0, rows = 0;
  std::vector<float> depth;
  float nodata = 0;

  bool Wet(Point p) const {
    const auto col = static_cast<int>(std::floor((p.x - x0) / dx));
    const auto row = static_cast<int>(std::floor((y0 - p.y) / dy));
    if (col < 0 || row < 0 || col >= cols || row >= rows) return false;
    const float d = depth[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                          static_cast<std::size_t>(col)];
    return d != nodata && d > 0;
  }
};

DepthGrid ReadDepth(const std::string& path) {
  DepthGrid g;
  terrain::GdalDatasetPtr ds(GDALDataset::Open(path.c_str(), GDAL_OF_RASTER));
  EXPECT_TRUE(ds);
  if (!ds) return g;
  double t[6];
  ds->GetGeoTransform(t);
  g.x0 = t[0];
  g.y0 = t[3];
  g.dx = t[1];
  g.dy = -t[5];
  g.cols = ds->GetRasterXSize();
  g.rows = ds->GetRasterYSize();
  GDALRasterBand* band = ds->GetRasterBand(1);
  g.nodata = static_cast<float>(band->GetNoDataValue());
  g.depth.resize(static_cast<std::size_t>(g.cols) * static_cast<std::size_t>(g.rows));
  EXPECT_EQ(band->RasterIO(GF_Read, 0, 0, g.cols, g.rows, g.depth.data(), g.cols, g.rows,
                           GDT_Float32, 0, 0),
            CE_None);
  return g;
}

// The width of the wet run through the river line along a cut line: its
// points every `step` along the line, walked out from where the river line
// crosses it to the last wet one on each side.
double WetWidthAlong(const DepthGrid& grid, const std::vector<Point>& cut,
                     const std::vector<Point>& river, double step) {
  std::vector<Point> samples;
  std::vector<double> along;
  double crossing = -1;
  double length = 0;
  for (std::size_t k = 0; k + 1 < cut.size(); ++k) {
    const Point a = cut[k], b = cut[k + 1];
    const double segment = terrain::Distance(a, b);
    for (std::size_t j = 0; j + 1 < river.size(); ++j) {
      if (auto c = terrain::SegmentsCross(a, b, river[j], river[j + 1])) {
        crossing = length + c->ta * segment;
      }
    }
    for (double s = 0; s < segment; s += step) {
      samples.push_back({a.x + (b.x - a.x) * s / segment, a.y + (b.y - a.y) * s / segment});
      along.push_back(length + s);
    }
    length += segment;
  }
  EXPECT_GE(crossing, 0) << "the river line does not cross the cut line";
  std::size_t mid = 0;
  while (mid + 1 < along.size() && along[mid + 1] <= crossing) ++mid;
  if (!grid.Wet(samples[mid])) return 0;
  std::size_t left = mid, right = mid;
  while (left > 0 && grid.Wet(samples[left - 1])) --left;
  while (right + 1 < samples.size() && grid.Wet(samples[right + 1])) ++right;
  return along[right] - along[left] + step;
}

// The line moved by `distance` square to its ends' chord, towards the line
// `toward`.
std::vector<Point> Shifted(const std::vector<Point>& line, const std::vector<Point>& toward,
                           double distance) {
  const Point a = line.front(), b = line.back();
  const double length = terrain::Distance(a, b);
  Point normal = {-(b.y - a.y) / length, (b.x - a.x) / length};
  const Point to = toward[toward.size() / 2];
  if ((to.x - a.x) * normal.x + (to.y - a.y) * normal.y < 0) normal = {-normal.x, -normal.y};
  std::vector<Point> moved;
  for (const Point& p : line)
    moved.push_back({p.x + distance * normal.x, p.y + distance * normal.y});
  return moved;
}

TEST(SectionsMap, MappedWetWidthAlongEachCutLineIsTheRunsTopWidth) {
  ScratchFolder dir;
  const testing::CarvedValley v = testing::Carve(dir);
  const auto cut = testing::RunFlumex(testing::SectionsWords(v, dir / "cut.dat"));
  ASSERT_EQ(cut.status, 0) << cut.err;
  const auto ran = testing::RunFlumex(
      {"run", dir / "cut.dat", "--json", dir / "cut.json", "--report", dir / "cut.txt"});
  ASSERT_EQ(ran.status, 0) << ran.err;
  const auto mapped = testing::RunFlumex(
      {"map", dir / "cut.json", "--geometry", dir / "cut.geo.gpkg", "--out", dir / "maps"});
  ASSERT_EQ(mapped.status, 0) << mapped.err;

  terrain::ValleyGeometry geometry;
  std::string error;
  ASSERT_TRUE(terrain::ReadValleyGeometry(dir / "cut.geo.gpkg", &geometry, &error)) << error;
  std::ifstream in(dir / "cut.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  const DepthGrid depth = ReadDepth(dir / "maps/classic/depth.tif");
  ASSERT_EQ(doc["sections"].size(), geometry.cut_lines.size());
  // One cell of the terrain, ft.
  const double cell_ft = testing::kCell / kMetresPerFoot;
  std::printf("section top_width_ft mapped_width_ft\n");
  const std::size_t n = geometry.cut_lines.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The first and last lines bound the mapped corridors: half their cells
    // have their centres outside, so their widths are read one cell inside.
    std::vector<Point> line = geometry.cut_lines[i].line;
    if (i == 0) line = Shifted(line, geometry.cut_lines[1].line, testing::kCell);
    if (i + 1 == n) line = Shifted(line, geometry.cut_lines[n - 2].line, testing::kCell);
    const double width_ft = WetWidthAlong(depth, line, geometry.river_line, 0.25) / kMetresPerFoot;
    const double top_width_ft = doc["sections"][i]["top_width_ft"].get<double>();
    std::printf("%2zu %8.1f %8.1f\n", i + 1, top_width_ft, width_ft);
    EXPECT_NEAR(width_ft, top_width_ft, cell_ft) << "section " << i + 1;
  }

  // FLUMEX_KEEP_MAPS=DIR draws the pictures of docs/maps.md from this cut
  // valley, each the program's own map figure, on a window of its terrain
  // (the whole valley, 40 miles long and a few hundred yards wide, would be a
  // line): the classic depth and the dynamic arrival time mapped from the
  // dynamic run's saved results, and an ensemble's probability of inundation.
  const char* keep = std::getenv("FLUMEX_KEEP_MAPS");
  if (keep == nullptr) return;
  ASSERT_GE(n, 9u);
  const std::string window = dir / "window.vrt";
  {
    // From cut line 7 to cut line 9, about 10 km of the valley, 1.62 times as
    // wide as high (the figure's frame), centred on the river line.
    double x0 = 1e300, x1 = -1e300, ylow = 1e300, yhigh = -1e300;
    for (std::size_t i = 6; i <= 8; ++i) {
      for (const Point& p : geometry.cut_lines[i].line) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
      }
    }
    x0 -= 300;
    x1 += 300;
    for (const Point& p : geometry.river_line) {
      if (p.x < x0 || p.x > x1) continue;
      ylow = std::min(ylow, p.y);
      yhigh = std::max(yhigh, p.y);
    }
    const double half = (x1 - x0) / 1.62 / 2, mid = (ylow + yhigh) / 2;
    const std::string te[] = {std::to_string(x0), std::to_string(mid - half), std::to_string(x1),
                              std::to_string(mid + half)};
    const char* words[] = {"-te",         te[0].c_str(), te[1].c_str(),
                           te[2].c_str(), te[3].c_str(), nullptr};
    GDALBuildVRTOptions* options = GDALBuildVRTOptionsNew(const_cast<char**>(words), nullptr);
    const std::string source = dir / "valley.tif";
    const char* sources[] = {source.c_str()};
    GDALDatasetH vrt = GDALBuildVRT(window.c_str(), 1, nullptr, sources, options, nullptr);
    GDALBuildVRTOptionsFree(options);
    ASSERT_NE(vrt, nullptr);
    GDALClose(vrt);
  }
  const auto routed = testing::RunFlumex({"run", dir / "cut.dat", "--dynamic", "--json",
                                          dir / "dynamic.json", "--report", dir / "dynamic.txt"});
  ASSERT_EQ(routed.status, 0) << routed.err;
  const auto close_up =
      testing::RunFlumex({"map", dir / "dynamic.json", "--geometry", dir / "cut.geo.gpkg", "--dem",
                          window, "--out", dir / "close"});
  ASSERT_EQ(close_up.status, 0) << close_up.err;
  const auto members = testing::RunFlumex(
      {"ensemble", dir / "cut.dat", "--members", "200", "--bw-sigma", "0.3", "--vol-sigma", "0.15",
       "--map", dir / "ensemble", "--dem", window, "--report", dir / "ensemble.txt"});
  ASSERT_EQ(members.status, 0) << members.err;
  const std::pair<std::string, std::string> pictures[] = {
      {dir / "close/classic/depth.png", "maps-depth.png"},
      {dir / "close/dynamic/arrival_h.png", "maps-arrival.png"},
      {dir / "ensemble/ensemble/probability.png", "maps-probability.png"},
  };
  for (const auto& [from, name] : pictures) {
    std::filesystem::copy_file(from, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

}  // namespace
}  // namespace flumex
