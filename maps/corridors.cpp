// Corridors between neighbouring cut lines: scanline spans and relative
// positions of cells.
#include "maps/corridors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace flumex::maps {

// Measures where points and grid cells lie among a valley's cut lines. The constructor joins each
// pair of neighbouring lines into a closed polygon. RowRange then bounds the grid rows a polygon
// can touch, RowSpans cuts one row into runs of cells by corridor, and RelativePosition places a
// point between the two lines by its distances to them. Rows count downward from the frame's top
// edge y0, so a larger y means a smaller row.
double DistanceToPolyline(const std::vector<terrain::Point>& line, terrain::Point p) {
  double best = std::numeric_limits<double>::infinity();
  if (line.size() == 1) return std::hypot(p.x - line[0].x, p.y - line[0].y);
  for (std::size_t k = 0; k + 1 < line.size(); ++k) {
    const terrain::Point a = line[k];
    const terrain::Point b = line[k + 1];
    const double ex = b.x - a.x;
    const double ey = b.y - a.y;
    const double len2 = ex * ex + ey * ey;
    double s = 0;
    // Clamping keeps the nearest point on the segment: from (0,0) to (10,0), the point (13,4)
    // gives 1.3, held to 1, and a distance of 5. A segment of no length keeps s = 0 and is
    // measured from its start.
    if (len2 > 0) s = std::clamp(((p.x - a.x) * ex + (p.y - a.y) * ey) / len2, 0.0, 1.0);
    const double qx = a.x + s * ex - p.x;
    const double qy = a.y + s * ey - p.y;
    best = std::min(best, qx * qx + qy * qy);
  }
  return std::sqrt(best);
}

terrain::Point RiverCrossing(const std::vector<terrain::Point>& cut,
                             const std::vector<terrain::Point>& river) {
  for (std::size_t i = 0; i + 1 < cut.size(); ++i) {
    const terrain::Point a = cut[i];
    const terrain::Point b = cut[i + 1];
    for (std::size_t k = 0; k + 1 < river.size(); ++k) {
      const terrain::Point c = river[k];
      const terrain::Point d = river[k + 1];
      const double den = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
      // Parallel segments, overlapping ones included, and segments of no length have no single
      // crossing.
      if (den == 0) continue;
      const double s = ((c.x - a.x) * (d.y - c.y) - (c.y - a.y) * (d.x - c.x)) / den;
      const double u = ((c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x)) / den;
      // The ends count as inside, so a crossing exactly at a vertex is not lost between two
      // segments.
      if (s >= 0 && s <= 1 && u >= 0 && u <= 1)
        return {a.x + s * (b.x - a.x), a.y + s * (b.y - a.y)};
    }
  }
  return {(cut.front().x + cut.back().x) / 2, (cut.front().y + cut.back().y) / 2};
}

Corridors::Corridors(const std::vector<terrain::CutLine>& cut_lines) {
  for (const terrain::CutLine& c : cut_lines) lines_.push_back(c.line);
  for (std::size_t i = 0; i + 1 < lines_.size(); ++i) {
    std::vector<terrain::Point> polygon = lines_[i];
    // Both lines run from left to right bank, so the second must be reversed for the outline to go
    // round the corridor instead of crossing itself.
    polygon.insert(polygon.end(), lines_[i + 1].rbegin(), lines_[i + 1].rend());
    polygons_.push_back(std::move(polygon));
  }
}

double Corridors::RelativePosition(int pair, terrain::Point p) const {
  const double d1 = DistanceToPolyline(lines_[static_cast<std::size_t>(pair)], p);
  const double d2 = DistanceToPolyline(lines_[static_cast<std::size_t>(pair) + 1], p);
  const double sum = d1 + d2;
  // The sum is zero only where the point lies on both lines. Distances of 30 and 90 give 0.25.
  return sum > 0 ? d1 / sum : 0.0;
}

void Corridors::RowRange(const terrain::GridFrame& frame, int pair, int& first, int& last) const {
  double ymin = std::numeric_limits<double>::infinity();
  double ymax = -ymin;
  for (const terrain::Point& q : polygons_[static_cast<std::size_t>(pair)]) {
    ymin = std::min(ymin, q.y);
    ymax = std::max(ymax, q.y);
  }
  // Rows whose centre y = y0 - (row + 0.5) dy lies in [ymin, ymax].
  const double r_first = std::ceil((frame.y0 - ymax) / frame.dy - 0.5);
  // One past the last row: with y0 = 100, dy = 10 and y from 40 to 80, the range is [2, 6), whose
  // centres run from 75 down to 45.
  const double r_last = std::floor((frame.y0 - ymin) / frame.dy - 0.5) + 1;
  // Clamped while still a double, since casting a value outside the range of int is undefined.
  first = static_cast<int>(std::clamp(r_first, 0.0, static_cast<double>(frame.rows)));
  last = static_cast<int>(std::clamp(r_last, 0.0, static_cast<double>(frame.rows)));
  if (last < first) last = first;
}

void Corridors::RowSpans(const terrain::GridFrame& frame, int row, std::vector<CorridorSpan>& spans,
                         std::vector<int>& owner) const {
  spans.clear();
  if (polygons_.empty() || frame.cols <= 0) return;
  owner.assign(static_cast<std::size_t>(frame.cols), -1);
  const double y = frame.y0 - (row + 0.5) * frame.dy;
  std::vector<double> xs;
  bool any = false;
  for (std::size_t pair = 0; pair < polygons_.size(); ++pair) {
    const std::vector<terrain::Point>& poly = polygons_[pair];
    xs.clear();
    // Even-odd crossings of the row's centre line, each edge half-open in y.
    for (std::size_t k = 0; k < poly.size(); ++k) {
      const terrain::Point a = poly[k];
      const terrain::Point b = poly[(k + 1) % poly.size()];
      // A horizontal edge is skipped and a vertex on the centre line counts for one side only, so
      // the crossings come in pairs.
      if ((a.y <= y) == (b.y <= y)) continue;
      xs.push_back(a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y));
    }
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      // Cells whose centre x0 + (col + 0.5) dx lies in [xs[k], xs[k+1]).
      const double c0 = std::ceil((xs[k] - frame.x0) / frame.dx - 0.5);
      // Both ends round up, so spans sharing a crossing meet without gap or overlap. With x0 = 0
      // and dx = 10, crossings at 12 and 47 give columns 1 to 4.
      const double c1 = std::ceil((xs[k + 1] - frame.x0) / frame.dx - 0.5);
      const int col0 = static_cast<int>(std::clamp(c0, 0.0, static_cast<double>(frame.cols)));
      const int col1 = static_cast<int>(std::clamp(c1, 0.0, static_cast<double>(frame.cols)));
      for (int col = col0; col < col1; ++col) {
        int& o = owner[static_cast<std::size_t>(col)];
        // Pairs are visited from upstream down, so the first claim on a cell stands.
        if (o < 0) {
          o = static_cast<int>(pair);
          any = true;
        }
      }
    }
  }
  if (!any) return;
  for (int col = 0; col < frame.cols;) {
    const int o = owner[static_cast<std::size_t>(col)];
    int end = col + 1;
    while (end < frame.cols && owner[static_cast<std::size_t>(end)] == o) ++end;
    if (o >= 0) spans.push_back({o, col, end});
    col = end;
  }
}

}  // namespace flumex::maps
