// Priority-flood depression filling and the D8 path from the dam.
#include "terrain/flow_path.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <queue>
#include <unordered_set>
#include <utility>

#include "core/units.h"

namespace flumex::terrain {
namespace {

// Traces a line downhill across a terrain that may be too large to fill at once. TraceFlowPath
// reads a window around the current cell, lets FillDepressions raise the pits in that copy, and
// steps to the steepest lower neighbour until the path nears a side of the window, when it reads
// the next one. The position is kept as a column and row of the whole terrain, so it outlives each
// window, and c0 and r0 convert it to the window's own cells.
constexpr int kWindowCells = 1024;  // side of the window filled at a time
// Must stay well below half of kWindowCells. A new window puts the path 512 cells in, which leaves
// 448 before the margin; with a margin above half, the inner loop would break at once and the same
// window be read without end.
constexpr int kMarginCells = 64;    // the window moves on when the path comes this near its edge

// Column and row steps, starting east and turning towards growing rows, which is south.
constexpr int kNeighbours[8][2] = {{1, 0},  {1, 1},   {0, 1},  {-1, 1},
                                   {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

}  // namespace

// Works inwards from the outlets, lowest first, so a cell is reached over its lowest spill. A pit
// at 5 behind a rim at 7 ends a hair above 7.
void FillDepressions(Grid* grid) {
  const int cols = grid->frame.cols, rows = grid->frame.rows;
  if (cols < 1 || rows < 1) return;
  auto index = [cols](int c, int r) {
    return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols) +
           static_cast<std::size_t>(c);
  };
  // A cell is closed when it is queued, not when it is taken out, so it enters a queue once. NaN
  // cells are closed from the start and are never raised.
  std::vector<std::uint8_t> closed(grid->values.size(), 0);
  using Entry = std::pair<double, std::size_t>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  std::queue<std::size_t> pit;
  // The grid's edge and the cells next to NoData drain the grid.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::size_t i = index(c, r);
      if (std::isnan(grid->values[i])) {
        closed[i] = 1;
        continue;
      }
      bool outlet = c == 0 || r == 0 || c == cols - 1 || r == rows - 1;
      // The loop runs for inner cells alone, which is what keeps the neighbour indices within the
      // grid.
      for (int k = 0; k < 8 && !outlet; ++k) {
        outlet = std::isnan(grid->values[index(c + kNeighbours[k][0], r + kNeighbours[k][1])]);
      }
      if (outlet) {
        closed[i] = 1;
        open.emplace(grid->values[i], i);
      }
    }
  }
  const double up = std::numeric_limits<double>::infinity();
  while (!open.empty() || !pit.empty()) {
    std::size_t i = 0;
    // Raised cells go first. They stand one step above the cell they drain to, so a plain queue
    // serves and the heap is spared the sorting.
    if (!pit.empty()) {
      i = pit.front();
      pit.pop();
    } else {
      i = open.top().second;
      open.pop();
    }
    const int c = static_cast<int>(i % static_cast<std::size_t>(cols));
    const int r = static_cast<int>(i / static_cast<std::size_t>(cols));
    const double z = grid->values[i];
    for (const auto& d : kNeighbours) {
      const int nc = c + d[0], nr = r + d[1];
      if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
      const std::size_t n = index(nc, nr);
      if (closed[n]) continue;
      closed[n] = 1;
      // The smallest double above z. It gives flats and filled pits a strict fall towards their
      // outlet, which the steepest-descent step relies on.
      const double raised = std::nextafter(z, up);
      if (grid->values[n] <= raised) {
        grid->values[n] = raised;
        pit.push(n);
      } else {
        open.emplace(grid->values[n], n);
      }
    }
  }
}

bool TraceFlowPath(const Dem& dem, Point dam, double length, std::vector<Point>* path,
                   std::string* error, std::vector<Warning>* notices) {
  const GridFrame& whole = dem.frame();
  path->clear();
  // Rounding down matters west or north of the terrain: 3 m outside with 10 m cells gives -0.3 and
  // so -1, where a plain cast would give 0 and accept the dam.
  long long col = static_cast<long long>(std::floor((dam.x - whole.x0) / whole.dx));
  long long row = static_cast<long long>(std::floor((whole.y0 - dam.y) / whole.dy));
  if (col < 0 || row < 0 || col >= whole.cols || row >= whole.rows) {
    *error = "--from-dam: the dam lies outside the terrain";
    return false;
  }
  std::unordered_set<long long> visited;
  double travelled = 0;
  std::string stopped;
  auto centre = [&](long long c, long long r) {
    return Point{whole.x0 + (static_cast<double>(c) + 0.5) * whole.dx,
                 whole.y0 - (static_cast<double>(r) + 0.5) * whole.dy};
  };
  path->push_back(centre(col, row));
  visited.insert(row * whole.cols + col);
  while (travelled < length && stopped.empty()) {
    Grid grid;
    if (!dem.ReadWindow(static_cast<int>(col) - kWindowCells / 2,
                        static_cast<int>(row) - kWindowCells / 2, kWindowCells, kWindowCells, &grid,
                        error)) {
      return false;
    }
    // The window may have been clipped, so its origin is taken from the frame that came back. For
    // column 100 the request starts at -412 but c0 is 0. Rounding absorbs a quotient just short of
    // a whole number.
    const long long c0 =
        static_cast<long long>(std::llround((grid.frame.x0 - whole.x0) / whole.dx));
    const long long r0 =
        static_cast<long long>(std::llround((whole.y0 - grid.frame.y0) / whole.dy));
    if (std::isnan(grid.at(static_cast<int>(col - c0), static_cast<int>(row - r0)))) {
      *error = "--from-dam: the terrain has no ground at the dam";
      return false;
    }
    FillDepressions(&grid);
    const int cols = grid.frame.cols, rows = grid.frame.rows;
    while (travelled < length) {
      const int c = static_cast<int>(col - c0), r = static_cast<int>(row - r0);
      // A side counts only where the terrain goes on beyond it; at the terrain's own edge the path
      // may run right up to the last cell.
      const bool near_edge = (c < kMarginCells && c0 > 0) || (r < kMarginCells && r0 > 0) ||
                             (c >= cols - kMarginCells && c0 + cols < whole.cols) ||
                             (r >= rows - kMarginCells && r0 + rows < whole.rows);
      if (near_edge) break;  // the window moves on with the path
      const double z = grid.at(c, r);
      double steepest = 0;
      int best = -1;
      for (int k = 0; k < 8; ++k) {
        const int nc = c + kNeighbours[k][0], nr = r + kNeighbours[k][1];
        if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
        const double zn = grid.at(nc, nr);
        if (std::isnan(zn)) continue;
        const double run = std::hypot(kNeighbours[k][0] * whole.dx, kNeighbours[k][1] * whole.dy);
        const double slope = (z - zn) / run;
        // The strict comparison accepts lower neighbours only, and on a tie keeps the earlier
        // direction in kNeighbours.
        if (slope > steepest) steepest = slope, best = k;
      }
      if (best < 0) {
        stopped = "reaches the edge of the terrain or cells without ground";
        break;
      }
      col += kNeighbours[best][0];
      row += kNeighbours[best][1];
      // Within one window the path falls strictly and cannot meet itself. The next window is
      // filled afresh and may stand at other levels, so the visited cells are kept across windows
      // to prevent an endless loop.
      if (!visited.insert(row * whole.cols + col).second) {
        stopped = "turns back on itself";
        break;
      }
      travelled += std::hypot(kNeighbours[best][0] * whole.dx, kNeighbours[best][1] * whole.dy);
      path->push_back(centre(col, row));
    }
  }
  // A short path is still a success; the caller learns of it through the notice, if it passed a
  // list.
  if (!stopped.empty() && notices != nullptr) {
    const double miles = travelled * dem.horizontal_unit_m() / kMetresPerMile;
    char text[200];
    std::snprintf(text, sizeof text,
                  "The path traced from the dam %s after %.2f miles; the river line ends there.",
                  stopped.c_str(), miles);
    notices->push_back(
        {"flow_path_short", WarningLevel::kNotice, {{"length_mi", miles}}, text, "", ""});
  }
  return true;
}

}  // namespace flumex::terrain
