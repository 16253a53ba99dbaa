// Shaded relief of the terrain.
#include "terrain/hillshade.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "terrain/gdal_support.h"

namespace flumex::terrain {

// Cuts a box out of the terrain, coarsens it to a limited number of cells and computes how
// brightly each cell is lit. ReadOverview returns the ground as a Grid in the terrain's own frame,
// with NaN where no height is known. Hillshade takes such a grid and returns one of the same
// shape, passing NaN on where a slope cannot be formed. Neither keeps state between calls.
bool ReadOverview(const Dem& dem, double xmin, double ymin, double xmax, double ymax, int max_side,
                  Grid* grid, std::string* error) {
  const GridFrame& f = dem.frame();
  // Floor on the low side and ceil on the high side keep cells the box only partly covers. With x0
  // = 0 and dx = 10, x from 25 to 41 gives columns 2 up to but not including 5. A box beside the
  // terrain clamps to an empty range.
  const int c0 = std::clamp(static_cast<int>(std::floor((xmin - f.x0) / f.dx)), 0, f.cols);
  const int c1 = std::clamp(static_cast<int>(std::ceil((xmax - f.x0) / f.dx)), 0, f.cols);
  // Rows count southward from the top edge y0, so ymax gives the first row and ymin the last.
  const int r0 = std::clamp(static_cast<int>(std::floor((f.y0 - ymax) / f.dy)), 0, f.rows);
  const int r1 = std::clamp(static_cast<int>(std::ceil((f.y0 - ymin) / f.dy)), 0, f.rows);
  const int cols = c1 - c0, rows = r1 - r0;
  if (cols <= 0 || rows <= 0) {
    *grid = Grid();
    return true;
  }
  // For 1000 by 402 cells and max_side 250 the scale is 4, giving 250 by 100 cells. The lower
  // limit of 1 saves a very thin box from ending up with no rows or columns.
  const double scale = std::max(1.0, static_cast<double>(std::max(cols, rows)) / max_side);
  const int out_cols = std::max(1, static_cast<int>(cols / scale));
  const int out_rows = std::max(1, static_cast<int>(rows / scale));
  Grid full;
  // Read through the Dem for its NoData handling when no coarsening is needed.
  if (out_cols == cols && out_rows == rows) return dem.ReadWindow(c0, r0, cols, rows, grid, error);
  Grid coarse;
  // Cell sizes come from the truncated counts, so the grid still spans the whole box: 402 rows in
  // 100 make each cell 4.02 rows high.
  coarse.frame = {f.x0 + c0 * f.dx,       f.y0 - r0 * f.dy, f.dx * cols / out_cols,
                  f.dy * rows / out_rows, out_cols,         out_rows};
  coarse.values.assign(static_cast<std::size_t>(out_cols) * static_cast<std::size_t>(out_rows), 0);
  // A coarse cell is the mean of the fine cells it covers, read row band by row band.
  std::vector<double> sum(coarse.values.size(), 0);
  std::vector<int> count(coarse.values.size(), 0);
  // Bands need not line up with coarse rows, since sums and counts carry over from one band to the
  // next.
  const int band_rows = std::max(1, static_cast<int>(std::ceil(scale)));
  for (int r = r0; r < r1; r += band_rows) {
    Grid band;
    if (!dem.ReadWindow(c0, r, cols, std::min(band_rows, r1 - r), &band, error)) return false;
    for (int br = 0; br < band.frame.rows; ++br) {
      // The limit puts the remainder in the last row: row 401 at scale 4 would fall in row 100 of
      // 0 to 99.
      const int orow = std::min(out_rows - 1, static_cast<int>((r - r0 + br) / scale));
      for (int bc = 0; bc < band.frame.cols; ++bc) {
        const double z = band.at(bc, br);
        if (std::isnan(z)) continue;
        const int ocol = std::min(out_cols - 1, static_cast<int>(bc / scale));
        const std::size_t i = static_cast<std::size_t>(orow) * static_cast<std::size_t>(out_cols) +
                              static_cast<std::size_t>(ocol);
        sum[i] += z;
        ++count[i];
      }
    }
  }
  for (std::size_t i = 0; i < sum.size(); ++i) {
    coarse.values[i] = count[i] > 0 ? sum[i] / count[i] : std::numeric_limits<double>::quiet_NaN();
  }
  *grid = coarse;
  return true;
}

Grid Hillshade(const Grid& ground, double vertical_per_horizontal) {
  Grid shade;
  shade.frame = ground.frame;
  const int cols = ground.frame.cols, rows = ground.frame.rows;
  shade.values.assign(ground.values.size(), std::numeric_limits<double>::quiet_NaN());
  const double zenith = 45 * std::numbers::pi / 180;
  // 135 degrees counter-clockwise from east, which is north-west.
  const double azimuth = (360 - 315 + 90) * std::numbers::pi / 180;  // mathematical angle
  for (int r = 1; r + 1 < rows; ++r) {
    for (int c = 1; c + 1 < cols; ++c) {
      auto z = [&](int dc, int dr) { return ground.at(c + dc, r + dr) * vertical_per_horizontal; };
      // The weights add up to 4 on each side and the sides are two cells apart, hence 8 dx. Ground
      // rising 1 per column with dx = 10 gives (4 + 4) / 80 = 0.1.
      const double dzdx =
          ((z(1, -1) + 2 * z(1, 0) + z(1, 1)) - (z(-1, -1) + 2 * z(-1, 0) + z(-1, 1))) /
          (8 * ground.frame.dx);
      const double dzdy =
          ((z(-1, 1) + 2 * z(0, 1) + z(1, 1)) - (z(-1, -1) + 2 * z(0, -1) + z(1, -1))) /
          (8 * ground.frame.dy);
      // A neighbour without ground makes at least one of the sums NaN, and the cell keeps its
      // initial NaN.
      if (std::isnan(dzdx) || std::isnan(dzdy)) continue;
      const double slope = std::atan(std::hypot(dzdx, dzdy));
      // Rows run south: downhill points east by -dzdx and north by +dzdy.
      const double aspect = std::atan2(dzdy, -dzdx);
      // Flat ground gets cos 45 = 0.71. Slopes steeper than 45 degrees facing south-east come out
      // negative and are clamped to 0.
      const double light = std::cos(zenith) * std::cos(slope) +
                           std::sin(zenith) * std::sin(slope) * std::cos(azimuth - aspect);
      shade.at(c, r) = std::clamp(light, 0.0, 1.0);
    }
  }
  return shade;
}

}  // namespace flumex::terrain
