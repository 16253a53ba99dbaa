// The reservoir measured on the terrain: a flood fill from the dam below the
// pool, held back by the dam line, in a window grown until it holds it.
#include "terrain/reservoir.h"

#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/units.h"
#include "terrain/gdal_support.h"

namespace flumex::terrain {
namespace {

// The first window is 2 * 512 + 1 = 1025 cells a side; the next is 2049.
constexpr int kFirstRadiusCells = 512;  // half the side of the first window
constexpr int kStorageLevels = 20;      // rows of the stage-storage table
// A share of the water surface lying flat at one elevation that suggests the
// terrain was flown over the water, not its bed.
constexpr double kFlatShare = 0.25;

// The fill enters kOpen cells only, so wet cells and the dam line both stop it.
enum Fill : std::uint8_t { kOpen = 0, kWet = 1, kDamLine = 2 };

// The result of one fill. Only touches_window can be cured by reading a larger window; the other
// two flags mean that the terrain itself gives out.
struct Flood {
  std::vector<std::uint8_t> state;
  std::vector<std::size_t> cells;  // the wet cells
  bool touches_window = false;     // edge of a window inside the terrain
  bool touches_terrain_edge = false;
  bool touches_nodata = false;
};

// Fills through the four side neighbours, with its own stack instead of recursion. The seed must
// lie inside the grid with its ground below the pool, as neither is tested here.
Flood FloodFrom(const Grid& grid, const GridFrame& whole, const std::vector<Point>& dam_line,
                int seed_col, int seed_row, double pool) {
  const GridFrame& f = grid.frame;
  Flood flood;
  flood.state.assign(grid.values.size(), kOpen);
  // The dam line closes the valley: every cell it passes through is dry.
  const Polyline line(dam_line);
  // At a quarter of a cell per step, successive samples fall in the same cell or in touching ones.
  // Dam cells that meet only at a corner still hold the water, because the fill never moves
  // diagonally.
  const double step = 0.25 * std::min(f.dx, f.dy);
  // Going one step past the length and capping s makes sure the line's far end is marked: length
  // 10 with step 3 samples 0, 3, 6, 9 and 10.
  for (double s = 0; s <= line.length() + step; s += step) {
    const Point p = line.PointAt(std::min(s, line.length()));
    // floor, not a plain cast, which would round -0.3 to 0 and put a point outside the window into
    // its first column.
    const int c = static_cast<int>(std::floor((p.x - f.x0) / f.dx));
    const int r = static_cast<int>(std::floor((f.y0 - p.y) / f.dy));
    if (c >= 0 && r >= 0 && c < f.cols && r < f.rows) {
      flood.state[static_cast<std::size_t>(r) * static_cast<std::size_t>(f.cols) +
                  static_cast<std::size_t>(c)] = kDamLine;
    }
  }
  // Where the window's side coincides with the terrain's, growing the window brings no more
  // ground. Half a cell of tolerance absorbs rounding in the origins.
  const bool west_is_edge = std::abs(f.x0 - whole.x0) < 0.5 * f.dx;
  const bool north_is_edge = std::abs(f.y0 - whole.y0) < 0.5 * f.dy;
  const bool east_is_edge =
      std::abs((f.x0 + f.cols * f.dx) - (whole.x0 + whole.cols * whole.dx)) < 0.5 * f.dx;
  const bool south_is_edge =
      std::abs((f.y0 - f.rows * f.dy) - (whole.y0 - whole.rows * whole.dy)) < 0.5 * f.dy;
  const auto cols = static_cast<std::size_t>(f.cols);
  std::vector<std::size_t> stack;
  const std::size_t seed =
      static_cast<std::size_t>(seed_row) * cols + static_cast<std::size_t>(seed_col);
  if (flood.state[seed] != kOpen) return flood;
  // Cells are marked when pushed, not when popped, so that none is stacked and later counted
  // twice.
  flood.state[seed] = kWet;
  stack.push_back(seed);
  while (!stack.empty()) {
    const std::size_t i = stack.back();
    stack.pop_back();
    flood.cells.push_back(i);
    const int c = static_cast<int>(i % cols), r = static_cast<int>(i / cols);
    // The conditional picks which flag to set. A corner cell can set both flags when only one of
    // its sides is the terrain's edge.
    if (c == 0) (west_is_edge ? flood.touches_terrain_edge : flood.touches_window) = true;
    if (r == 0) (north_is_edge ? flood.touches_terrain_edge : flood.touches_window) = true;
    if (c == f.cols - 1) (east_is_edge ? flood.touches_terrain_edge : flood.touches_window) = true;
    if (r == f.rows - 1) (south_is_edge ? flood.touches_terrain_edge : flood.touches_window) = true;
    const int neighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : neighbours) {
      const int nc = c + d[0], nr = r + d[1];
      if (nc < 0 || nr < 0 || nc >= f.cols || nr >= f.rows) continue;
      const std::size_t n = static_cast<std::size_t>(nr) * cols + static_cast<std::size_t>(nc);
      if (flood.state[n] != kOpen) continue;
      const double z = grid.values[n];
      // A cell without ground is noted but not entered, so no NaN gets into the sums over the wet
      // cells.
      if (std::isnan(z)) {
        flood.touches_nodata = true;
        continue;
      }
      // Ground exactly at the pool stays dry, so every cell entered here has a depth above zero.
      if (z >= pool) continue;
      flood.state[n] = kWet;
      stack.push_back(n);
    }
  }
  return flood;
}

// The outline of the wet cells: GDAL's polygons of the mask, the largest
// kept, simplified to about a cell.
std::vector<Point> Outline(const Grid& grid, const Flood& flood) {
  const GridFrame& f = grid.frame;
  GDALDriver* raster_driver = GetGDALDriverManager()->GetDriverByName("MEM");
  GDALDriver* vector_driver = GetGDALDriverManager()->GetDriverByName("Memory");
  // Failures in this function give an empty outline and no error; the caller still reports the
  // volume and area.
  if (raster_driver == nullptr || vector_driver == nullptr) return {};
  GdalDatasetPtr mask(raster_driver->Create("", f.cols, f.rows, 1, GDT_Byte, nullptr));
  GdalDatasetPtr shapes(vector_driver->Create("", 0, 0, 0, GDT_Unknown, nullptr));
  if (mask == nullptr || shapes == nullptr) return {};
  // Rows run south from the top edge, hence the negative row height. With this transform the
  // polygons come out in the terrain's coordinates.
  double gt[6] = {f.x0, f.dx, 0, f.y0, 0, -f.dy};
  mask->SetGeoTransform(gt);
  std::vector<std::uint8_t> wet(flood.state.size());
  for (std::size_t i = 0; i < wet.size(); ++i) wet[i] = flood.state[i] == kWet ? 1 : 0;
  GDALRasterBand* band = mask->GetRasterBand(1);
  if (band->RasterIO(GF_Write, 0, 0, f.cols, f.rows, wet.data(), f.cols, f.rows, GDT_Byte, 0, 0,
                     nullptr) != CE_None) {
    return {};
  }
  OGRLayer* layer = shapes->CreateLayer("outline", nullptr, wkbPolygon, nullptr);
  OGRFieldDefn value("wet", OFTInteger);
  if (layer == nullptr || layer->CreateField(&value) != OGRERR_NONE) return {};
  // The band serves as its own mask, so cells of value 0 make no polygon. Without options GDAL
  // joins cells by their sides only, as the fill does.
  if (GDALPolygonize(GDALRasterBand::ToHandle(band), GDALRasterBand::ToHandle(band),
                     OGRLayer::ToHandle(layer), 0, nullptr, nullptr, nullptr) != CE_None) {
    return {};
  }
  std::unique_ptr<OGRGeometry> largest;
  double largest_area = 0;
  for (auto& feature : *layer) {
    const OGRGeometry* shape = feature->GetGeometryRef();
    if (shape == nullptr || wkbFlatten(shape->getGeometryType()) != wkbPolygon) continue;
    const double area = shape->toPolygon()->get_Area();
    if (area > largest_area) {
      largest_area = area;
      // The feature owns its geometry and goes away as the loop moves on, so the largest is
      // cloned.
      largest.reset(shape->clone());
    }
  }
  if (largest == nullptr) return {};
  std::unique_ptr<OGRGeometry> simple(largest->SimplifyPreserveTopology(std::min(f.dx, f.dy)));
  // The unsimplified polygon is used when simplifying fails or gives another kind of geometry.
  const OGRGeometry* kept = simple != nullptr && wkbFlatten(simple->getGeometryType()) == wkbPolygon
                                ? simple.get()
                                : largest.get();
  // Only the outer ring is taken; islands in the reservoir do not show in the outline.
  const OGRLinearRing* ring = kept->toPolygon()->getExteriorRing();
  std::vector<Point> outline;
  // A ring repeats its first point at the end; stopping one short leaves that repeat out.
  for (int i = 0; ring != nullptr && i + 1 < ring->getNumPoints(); ++i) {
    outline.push_back({ring->getX(i), ring->getY(i)});
  }
  return outline;
}

}  // namespace

// Each pass reads a window around the seed point, floods it and either grows the window or
// decides. A reservoir that cannot be measured still returns true, with held false and the reason
// in why_not.
bool MeasureReservoir(const Dem& dem, const std::vector<Point>& dam_line, Point at_dam,
                      Point direction, double pool, const std::vector<Point>& downstream,
                      Reservoir* reservoir, std::string* error) {
  RegisterGdalDrivers();
  QuietGdalErrors quiet;
  *reservoir = Reservoir();
  const GridFrame& whole = dem.frame();
  const double cell = std::max(whole.dx, whole.dy);
  // A point two cells upstream of the dam line.
  const Point seed_point{at_dam.x - 2 * cell * direction.x, at_dam.y - 2 * cell * direction.y};
  // Horizontal and vertical units are converted separately, since the terrain may use different
  // ones for each.
  const double cell_m2 = whole.dx * whole.dy * dem.horizontal_unit_m() * dem.horizontal_unit_m();
  const double m2_per_acre = kSquareFeetPerAcre * kMetresPerFoot * kMetresPerFoot;
  const double ft_per_unit = dem.vertical_unit_m() / kMetresPerFoot;
  const double acres_per_cell = cell_m2 / m2_per_acre;

  // The loop has no end test: it goes round again only through the continue below, and otherwise
  // returns.
  for (int radius = kFirstRadiusCells;; radius *= 2) {
    const int cc = static_cast<int>(std::floor((seed_point.x - whole.x0) / whole.dx));
    const int cr = static_cast<int>(std::floor((whole.y0 - seed_point.y) / whole.dy));
    Grid grid;
    if (!dem.ReadWindow(cc - radius, cr - radius, 2 * radius + 1, 2 * radius + 1, &grid, error)) {
      return false;
    }
    const GridFrame& f = grid.frame;
    // The lowest ground near the seed point, a few cells across.
    int seed_col = -1, seed_row = -1;
    // Starting at the pool with a strict test means that ground at or above it is never chosen,
    // and seed_col stays -1 when all nine cells fail.
    double lowest = pool;
    // The seed's cell is worked out again in the window's own frame, whose origin can differ from
    // the whole terrain's.
    const int sc = static_cast<int>(std::floor((seed_point.x - f.x0) / f.dx));
    const int sr = static_cast<int>(std::floor((f.y0 - seed_point.y) / f.dy));
    for (int r = sr - 1; r <= sr + 1; ++r) {
      for (int c = sc - 1; c <= sc + 1; ++c) {
        if (c < 0 || r < 0 || c >= f.cols || r >= f.rows) continue;
        const double z = grid.at(c, r);
        if (!std::isnan(z) && z < lowest) lowest = z, seed_col = c, seed_row = r;
      }
    }
    if (seed_col < 0) {
      reservoir->why_not = "the ground just upstream of the dam is not below the pool elevation";
      return true;
    }
    const Flood flood = FloodFrom(grid, whole, dam_line, seed_col, seed_row, pool);
    // A larger window is worth reading only when its own edge was the sole obstacle and the
    // terrain extends beyond it.
    if (flood.touches_window && !flood.touches_terrain_edge && !flood.touches_nodata &&
        (f.cols < whole.cols || f.rows < whole.rows)) {
      continue;  // a larger window
    }
    // This comes before the test of the terrain's edge: water that has gone round the dam may also
    // run on to that edge, and the short dam line is the more useful reason.
    for (const Point& p : downstream) {
      const int c = static_cast<int>(std::floor((p.x - f.x0) / f.dx));
      const int r = static_cast<int>(std::floor((f.y0 - p.y) / f.dy));
      if (c < 0 || r < 0 || c >= f.cols || r >= f.rows) continue;
      if (flood.state[static_cast<std::size_t>(r) * static_cast<std::size_t>(f.cols) +
                      static_cast<std::size_t>(c)] == kWet) {
        reservoir->why_not =
            "at the pool elevation the water goes round an end of the dam line into the valley "
            "below it (the dam line is too short)";
        return true;
      }
    }
    if (flood.touches_terrain_edge || flood.touches_nodata) {
      // When both happened, the cells without ground are the reason given.
      reservoir->why_not =
          flood.touches_nodata
              ? "at the pool elevation the reservoir reaches cells without ground"
              : "at the pool elevation the reservoir reaches the edge of the terrain";
      return true;
    }
    double zmin = pool;
    std::map<long long, int> flat;  // cells by hundredth of a unit of ground
    // Each wet cell is a column of water from its ground to the pool. A cell of 100 square metres
    // with ground 3 m down adds about 0.0247 acres and 0.243 acre-feet.
    for (std::size_t i : flood.cells) {
      const double z = grid.values[i];
      zmin = std::min(zmin, z);
      reservoir->area_acres += acres_per_cell;
      reservoir->volume_acre_ft += (pool - z) * ft_per_unit * acres_per_cell;
      // Rounding groups nearly equal ground: 251.237 and 251.241 both count under 25124.
      ++flat[std::llround(z * 100)];
    }
    for (int k = 0; k < kStorageLevels; ++k) {
      // Dividing by one less than the number of levels puts the first at the lowest ground and the
      // last at the pool.
      const double e = zmin + (pool - zmin) * k / (kStorageLevels - 1);
      StorageLevel level{e * ft_per_unit, 0, 0};
      for (std::size_t i : flood.cells) {
        const double z = grid.values[i];
        // The strict test leaves the first level with no area or volume. Every wet cell below e
        // counts, even in a hollow that higher ground cuts off at that level.
        if (z < e) {
          level.area_acres += acres_per_cell;
          level.volume_acre_ft += (e - z) * ft_per_unit * acres_per_cell;
        }
      }
      reservoir->stage_storage.push_back(level);
    }
    int most = 0;
    long long at = 0;
    // The map runs from low to high, so the lowest elevation wins a tie.
    for (const auto& [hundredths, count] : flat) {
      if (count > most) most = count, at = hundredths;
    }
    // Both limits must be met: of 1000 wet cells 250 must be flat, but of 40 it takes 16, not 10,
    // so a small reservoir does not warn over a handful of cells.
    if (most >= 16 && most >= kFlatShare * static_cast<double>(flood.cells.size())) {
      Warning warning;
      warning.code = "reservoir_flat_surface";
      warning.values = {{"flat_area_acres", most * acres_per_cell},
                        {"elevation_ft", static_cast<double>(at) / 100 * ft_per_unit}};
      char text[200];
      std::snprintf(text, sizeof text,
                    "%.0f acres of the reservoir lie flat at %.2f ft: the terrain may have been "
                    "flown over the water, not its bed; give --volume and --surface-area.",
                    most * acres_per_cell, static_cast<double>(at) / 100 * ft_per_unit);
      warning.sentence = text;
      reservoir->warnings.push_back(warning);
    }
    reservoir->outline = Outline(grid, flood);
    reservoir->held = true;
    return true;
  }
}

}  // namespace flumex::terrain
