// A line of points measured along its length: positions and directions at a
// distance from its start, the nearest point to a point, smoothing, and the
// crossing of two segments.
#pragma once

#include <optional>
#include <vector>

#include "terrain/valley_geometry.h"

namespace flumex::terrain {

class Polyline {
 public:
  Polyline() = default;
  // Repeated points are dropped.
  explicit Polyline(std::vector<Point> points);

  const std::vector<Point>& points() const { return points_; }
  // Distance from the start at each point.
  const std::vector<double>& along() const { return along_; }
  double length() const { return along_.empty() ? 0 : along_.back(); }

  Point PointAt(double s) const;
  // Unit direction of the line at s (of the segment s falls on).
  Point DirectionAt(double s) const;
  // Distance along the line of the point nearest to p; *offset gets the
  // distance from p to it when not null.
  double Project(Point p, double* offset = nullptr) const;
  // The line resampled every spacing and averaged over a window of about
  // window length, the ends kept where they are.
  Polyline Smoothed(double spacing, double window) const;
  Polyline Reversed() const;

 private:
  std::vector<Point> points_;
  std::vector<double> along_;
};

// Where segments a0-a1 and b0-b1 cross: the fractions along each, or nothing.
struct Crossing {
  double ta = 0;
  double tb = 0;
};
std::optional<Crossing> SegmentsCross(Point a0, Point a1, Point b0, Point b1);

double Distance(Point a, Point b);

}  // namespace flumex::terrain
