// The corridors of a valley's cut lines: the area between each pair of
// neighbouring cut lines, and where a terrain cell lies along its corridor.
#pragma once

#include <vector>

#include "terrain/valley_geometry.h"

namespace flumex::maps {

// One run of cells of a grid row inside the corridor between cut lines
// `pair` and `pair + 1` (0-based indices of the geometry's cut lines).
struct CorridorSpan {
  int pair = 0;
  int col_begin = 0;  // first cell of the run
  int col_end = 0;    // one past the last cell
};

class Corridors {
 public:
  // The cut lines in order from the dam downstream, each drawn from the left
  // bank to the right bank; fewer than two give no corridor.
  explicit Corridors(const std::vector<terrain::CutLine>& cut_lines);

  int pair_count() const { return static_cast<int>(polygons_.size()); }

  // The runs of cells of `row` whose centres lie inside a corridor, in column
  // order; a cell inside two corridors (where neighbouring corridors overlap
  // at a bend) goes to the upstream one. `owner` is scratch space.
  void RowSpans(const terrain::GridFrame& frame, int row, std::vector<CorridorSpan>& spans,
                std::vector<int>& owner) const;

  // The relative position t = d1 / (d1 + d2) of point p between cut line
  // `pair` (t = 0) and cut line `pair + 1` (t = 1), d1 and d2 its distances
  // to the two lines.
  double RelativePosition(int pair, terrain::Point p) const;

  // The rows of the frame a corridor can touch, [first, last); empty when
  // the corridor lies outside the frame.
  void RowRange(const terrain::GridFrame& frame, int pair, int& first, int& last) const;

 private:
  std::vector<std::vector<terrain::Point>> lines_;     // the cut lines
  std::vector<std::vector<terrain::Point>> polygons_;  // line i, then line i+1 reversed
};

// The distance from p to the polyline `line` (at least one point).
double DistanceToPolyline(const std::vector<terrain::Point>& line, terrain::Point p);

// Where the polyline `cut` first crosses the polyline `river`, or the middle
// of the cut line's ends when they do not cross.
terrain::Point RiverCrossing(const std::vector<terrain::Point>& cut,
                             const std::vector<terrain::Point>& river);

// The centre of cell (col, row).
inline terrain::Point CellCentre(const terrain::GridFrame& frame, int col, int row) {
  return {frame.x0 + (col + 0.5) * frame.dx, frame.y0 - (row + 0.5) * frame.dy};
}

}  // namespace flumex::maps
