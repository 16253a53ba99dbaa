// Ground profiles along cut lines and their widths at a level.
#include "terrain/section_profile.h"

#include <algorithm>
#include <cmath>

#include "terrain/polyline.h"

namespace flumex::terrain {
namespace {

// Cells along one read window: long lines are read in pieces so that only
// the cells near the line are read, never the whole box of a diagonal.
constexpr double kCellsPerPiece = 256;

// The wetted length of the segment from a (ground za) to b (ground zb) at h.
double WetLength(double za, double zb, double length, double h) {
  if (za <= h && zb <= h) return length;
  if (za > h && zb > h) return 0;
  const double low = std::min(za, zb), high = std::max(za, zb);
  return length * (h - low) / (high - low);
}

// Ground within a billionth of the level counts as at the level: a flat
// bottom interpolated between cells wobbles by the last bits of a double.
double AtLevel(double h) {
  return h + 1e-9 * std::max(1.0, std::abs(h));
}

}  // namespace

bool SampleAlong(const Dem& dem, const std::vector<Point>& line, double step, Profile* profile,
                 std::string* error) {
  *profile = Profile();
  const Polyline path(line);
  const double length = path.length();
  const int count = std::max(1, static_cast<int>(std::ceil(length / step)));
  const double cell = std::max(dem.frame().dx, dem.frame().dy);
  const int per_piece = std::max(1, static_cast<int>(kCellsPerPiece * cell / (length / count)));
  for (int first = 0; first <= count; first += per_piece) {
    const int last = std::min(count, first + per_piece);
    std::vector<Point> points;
    double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
    for (int k = first; k <= last; ++k) {
      const Point p = path.PointAt(length * k / count);
      points.push_back(p);
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
    Grid grid;
    if (!dem.ReadBox(xmin, ymin, xmax, ymax, &grid, error)) return false;
    // The last point of a piece is the first of the next.
    const std::size_t take = last == count ? points.size() : points.size() - 1;
    for (std::size_t k = 0; k < take; ++k) {
      profile->station.push_back(length * (first + static_cast<double>(k)) / count);
      profile->z.push_back(SampleBilinear(grid, points[k]));
      profile->where.push_back(points[k]);
    }
    if (last == count) break;
  }
  return true;
}

std::size_t FirstWithoutGround(const Profile& profile) {
  for (std::size_t k = 0; k < profile.z.size(); ++k) {
    if (std::isnan(profile.z[k])) return k;
  }
  return profile.z.size();
}

std::size_t ChannelIndex(const Profile& profile, double river_station) {
  const auto& s = profile.station;
  const auto& z = profile.z;
  if (s.empty()) return 0;
  std::size_t start =
      static_cast<std::size_t>(std::lower_bound(s.begin(), s.end(), river_station) - s.begin());
  start = std::min(start, s.size() - 1);
  auto descend = [&](std::ptrdiff_t direction) {
    std::size_t k = start;
    std::size_t lowest = start;
    // Down the slope, across flats, until the ground rises again.
    while (true) {
      const std::ptrdiff_t next = static_cast<std::ptrdiff_t>(k) + direction;
      if (next < 0 || next >= static_cast<std::ptrdiff_t>(z.size())) break;
      const auto n = static_cast<std::size_t>(next);
      if (z[n] > z[k]) break;
      k = n;
      if (z[k] < z[lowest]) lowest = k;
    }
    return lowest;
  };
  const std::size_t left = descend(-1), right = descend(+1);
  return z[left] < z[right] ? left : right;
}

LevelWidth WidthsAt(const Profile& profile, double level) {
  const double h = AtLevel(level);
  const auto& s = profile.station;
  const auto& z = profile.z;
  LevelWidth width;
  double total = 0;
  for (std::size_t k = 0; k + 1 < z.size(); ++k)
    total += WetLength(z[k], z[k + 1], s[k + 1] - s[k], h);
  const std::size_t c = profile.channel;
  if (c < z.size() && z[c] <= h) {
    for (std::size_t k = c; k > 0; --k) {
      width.active += WetLength(z[k - 1], z[k], s[k] - s[k - 1], h);
      if (z[k - 1] > h) break;
    }
    for (std::size_t k = c; k + 1 < z.size(); ++k) {
      width.active += WetLength(z[k], z[k + 1], s[k + 1] - s[k], h);
      if (z[k + 1] > h) break;
    }
  }
  width.inactive = std::max(0.0, total - width.active);
  return width;
}

std::vector<std::pair<std::size_t, double>> WettedLengths(const Profile& profile, double level) {
  const double h = AtLevel(level);
  std::vector<std::pair<std::size_t, double>> wetted;
  const auto& s = profile.station;
  const auto& z = profile.z;
  for (std::size_t k = 0; k + 1 < z.size(); ++k) {
    const double wet = WetLength(z[k], z[k + 1], s[k + 1] - s[k], h);
    if (wet > 0) wetted.emplace_back(z[k] <= z[k + 1] ? k : k + 1, wet);
  }
  return wetted;
}

}  // namespace flumex::terrain
