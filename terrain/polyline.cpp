// Lines measured along their length.
#include "terrain/polyline.h"

#include <algorithm>
#include <cmath>

namespace flumex::terrain {

double Distance(Point a, Point b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

// A repeated point is skipped before either vector grows, so points_ and along_ stay the same
// length and index together. Points (0,0), (3,4), (3,4), (3,10) leave three points at distances 0,
// 5 and 11.
Polyline::Polyline(std::vector<Point> points) {
  for (const Point& p : points) {
    if (!points_.empty() && Distance(points_.back(), p) == 0) continue;
    // The distance is pushed before the point, while points_.back() is still the previous point.
    along_.push_back(points_.empty() ? 0 : along_.back() + Distance(points_.back(), p));
    points_.push_back(p);
  }
}

namespace {

// The segment holding distance s and the fraction along it.
std::size_t SegmentAt(const std::vector<double>& along, double s, double* t) {
  if (along.size() < 2) {
    *t = 0;
    return 0;
  }
  // upper_bound finds the first point beyond s, and one step back is the segment's start. With
  // distances 0, 5, 11, s = 8 gives segment 1 and t = 0.5; s = 5 gives segment 1 and t = 0.
  const auto it = std::upper_bound(along.begin(), along.end(), s);
  std::size_t i = it == along.begin() ? 0 : static_cast<std::size_t>(it - along.begin()) - 1;
  // At or past the end the search lands on the last point, which starts no segment, so the last
  // segment is taken with t = 1.
  i = std::min(i, along.size() - 2);
  const double span = along[i + 1] - along[i];
  *t = std::clamp((s - along[i]) / span, 0.0, 1.0);
  return i;
}

}  // namespace

Point Polyline::PointAt(double s) const {
  if (points_.size() < 2) return points_.empty() ? Point{} : points_[0];
  double t = 0;
  const std::size_t i = SegmentAt(along_, s, &t);
  return {points_[i].x + t * (points_[i + 1].x - points_[i].x),
          points_[i].y + t * (points_[i + 1].y - points_[i].y)};
}

Point Polyline::DirectionAt(double s) const {
  // Without a segment there is no direction; the x axis stands in.
  if (points_.size() < 2) return {1, 0};
  double t = 0;
  const std::size_t i = SegmentAt(along_, s, &t);
  const double span = along_[i + 1] - along_[i];
  return {(points_[i + 1].x - points_[i].x) / span, (points_[i + 1].y - points_[i].y) / span};
}

double Polyline::Project(Point p, double* offset) const {
  double best_s = 0;
  // Starting from the first point gives a line of one point a sensible offset.
  double best_d = points_.empty() ? 0 : Distance(p, points_[0]);
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const Point a = points_[i], b = points_[i + 1];
    const double span = along_[i + 1] - along_[i];
    const double t = std::clamp(
        ((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (span * span), 0.0, 1.0);
    const Point q{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    const double d = Distance(p, q);
    // The strict test keeps the earlier place when two are equally near.
    if (d < best_d) {
      best_d = d;
      best_s = along_[i] + t * span;
    }
  }
  if (offset != nullptr) *offset = best_d;
  return best_s;
}

Polyline Polyline::Smoothed(double spacing, double window) const {
  // Written as !(spacing > 0), the test also turns away NaN.
  if (points_.size() < 3 || !(spacing > 0) || length() <= 2 * spacing) return *this;
  // Rounding up keeps the real step no longer than spacing: 10.5 at spacing 1 gives 11 equal
  // steps.
  const int n = static_cast<int>(std::ceil(length() / spacing));
  std::vector<Point> even;
  for (int k = 0; k <= n; ++k) even.push_back(PointAt(length() * k / n));
  const int half = std::max(1, static_cast<int>(std::lround(window / spacing / 2)));
  std::vector<Point> smooth(even.size());
  for (int k = 0; k <= n; ++k) {
    // The window shrinks towards the ends so that they stay in place.
    const int h = std::min({half, k, n - k});
    Point sum{0, 0};
    for (int j = k - h; j <= k + h; ++j) {
      sum.x += even[static_cast<std::size_t>(j)].x;
      sum.y += even[static_cast<std::size_t>(j)].y;
    }
    smooth[static_cast<std::size_t>(k)] = {sum.x / (2 * h + 1), sum.y / (2 * h + 1)};
  }
  return Polyline(smooth);
}

Polyline Polyline::Reversed() const {
  std::vector<Point> reversed(points_.rbegin(), points_.rend());
  return Polyline(reversed);
}

std::optional<Crossing> SegmentsCross(Point a0, Point a1, Point b0, Point b1) {
  const double rx = a1.x - a0.x, ry = a1.y - a0.y;
  const double sx = b1.x - b0.x, sy = b1.y - b0.y;
  // Zero for parallel segments, overlapping ones included, which count as not crossing.
  const double denominator = rx * sy - ry * sx;
  if (denominator == 0) return std::nullopt;
  const double qx = b0.x - a0.x, qy = b0.y - a0.y;
  const double ta = (qx * sy - qy * sx) / denominator;
  const double tb = (qx * ry - qy * rx) / denominator;
  // Touching at an end counts as crossing.
  if (ta < 0 || ta > 1 || tb < 0 || tb > 1) return std::nullopt;
  return Crossing{ta, tb};
}

}  // namespace flumex::terrain
