// The figure of a map: the grid read back at the figure's size, the ground
// sampled at the figure's pixels and shaded.
#include "maps/map_figure.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "maps/corridors.h"
#include "maps/flood_map_files.h"
#include "terrain/gdal_support.h"
#include "terrain/hillshade.h"

namespace flumex::maps {

// Reduces a written map grid and the terrain to one pixel raster and places the lines and the
// point of interest over it. The figure's size comes first, from the terrain's frame; the cells
// per pixel it gives then drive the ground sampling, the scale and the line coordinates, so the
// layers line up. A failed read returns nullopt with the reason in error.
std::optional<MapFigure> MakeMapFigure(const FigureRequest& request,
                                       const terrain::ValleyGeometry& geometry,
                                       GroundSource& ground, std::string& error) {
  const terrain::GridFrame frame = ground.frame();
  if (frame.cols <= 0 || frame.rows <= 0) {
    error = "the terrain's grid is empty";
    return std::nullopt;
  }
  // The larger ratio governs so that both limits hold, and the 1 keeps a small terrain from being
  // enlarged: 4700 by 1450 cells within 470 by 290 pixels give max(1, 10, 5) = 10, hence 470 by
  // 145 pixels.
  const double factor = std::max({1.0, static_cast<double>(frame.cols) / request.max_width,
                                  static_cast<double>(frame.rows) / request.max_height});
  MapFigure fig;
  fig.width = std::max(1, static_cast<int>(std::floor(frame.cols / factor)));
  // Without the lower bound a long thin terrain would get no pixels: 10 rows at a factor of 20
  // round down to 0.
  fig.height = std::max(1, static_cast<int>(std::floor(frame.rows / factor)));
  // Taken from the whole-pixel size, not from factor, so the last pixel ends at the frame's edge;
  // fx and fy may differ slightly.
  const double fx = static_cast<double>(frame.cols) / fig.width;  // cells per pixel
  const double fy = static_cast<double>(frame.rows) / fig.height;
  fig.metres_per_pixel = fx * frame.dx * geometry.horizontal_unit_m;
  fig.grid = std::filesystem::path(request.grid_path).stem().string();
  fig.title = request.title;
  fig.unit = request.unit;
  fig.si = request.si;

  // The ground at each pixel's centre cell, read a row at a time.
  const std::size_t n = static_cast<std::size_t>(fig.width) * static_cast<std::size_t>(fig.height);
  terrain::Grid z;
  z.frame = {frame.x0, frame.y0, fx * frame.dx, fy * frame.dy, fig.width, fig.height};
  z.values.resize(n);
  std::vector<double> row;
  for (int y = 0; y < fig.height; ++y) {
    const int r = std::min(frame.rows - 1, static_cast<int>((y + 0.5) * fy));
    if (!ground.ReadRows(r, 1, row, error)) return std::nullopt;
    for (int x = 0; x < fig.width; ++x) {
      const int c = std::min(frame.cols - 1, static_cast<int>((x + 0.5) * fx));
      z.at(x, y) = row[static_cast<std::size_t>(c)];
    }
  }
  // Heights and distances may be in different units; the ratio makes the slopes true, 0.3048 for
  // feet over metres.
  const terrain::Grid shade =
      terrain::Hillshade(z, geometry.vertical_unit_m / geometry.horizontal_unit_m);
  fig.shade.assign(shade.values.begin(), shade.values.end());

  // The grid at the figure's size (GDAL takes the nearest cells, from an
  // overview where one fits).
  terrain::RegisterGdalDrivers();
  terrain::QuietGdalErrors quiet;
  terrain::GdalDatasetPtr grid(GDALDataset::FromHandle(
      GDALOpenEx(request.grid_path.c_str(), GDAL_OF_RASTER, nullptr, nullptr, nullptr)));
  fig.value.resize(n);
  // The window is the terrain's frame, so the grid must share that frame for value and shade to
  // match.
  if (grid == nullptr || grid->GetRasterBand(1)->RasterIO(GF_Read, 0, 0, frame.cols, frame.rows,
                                                          fig.value.data(), fig.width, fig.height,
                                                          GDT_Float32, 0, 0, nullptr) != CE_None) {
    error = request.grid_path + ": cannot be read back for the figure" + terrain::GdalCause();
    return std::nullopt;
  }
  double largest = 0;
  for (float& v : fig.value) {
    if (v == kGridNoData) v = std::numeric_limits<float>::quiet_NaN();
    if (!std::isnan(v)) largest = std::max(largest, static_cast<double>(v));
  }
  fig.value_max = request.value_max > 0 ? request.value_max : largest;

  // Gives fractional pixels from the top-left corner, y turned downward. Points outside the frame
  // are not clipped and may come out negative.
  auto to_pixel = [&](terrain::Point p) {
    return std::pair<double, double>{(p.x - frame.x0) / frame.dx / fx,
                                     (frame.y0 - p.y) / frame.dy / fy};
  };
  for (const terrain::CutLine& cut : geometry.cut_lines) {
    FigureLine line;
    line.section = cut.section;
    for (const terrain::Point& p : cut.line) line.pixels.push_back(to_pixel(p));
    fig.cut_lines.push_back(std::move(line));
    if (cut.section == request.poi_section) {
      fig.has_poi = true;
      fig.poi = to_pixel(RiverCrossing(cut.line, geometry.river_line));
      fig.poi_label = request.poi_label;
    }
  }
  for (const terrain::Point& p : geometry.river_line) fig.river_line.pixels.push_back(to_pixel(p));
  return fig;
}

}  // namespace flumex::maps
