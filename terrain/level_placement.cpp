// Optimal breakpoints of the width-depth curves by dynamic programming over
// candidate depths (Bellman 1961, on the approximation of curves by
// segments): the cost of a segment is the area between the true active and
// inactive widths and the straight lines the cards draw between the two
// ends, which is the flow area the levels lose, summed over the sections.
#include "terrain/level_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace flumex::terrain {
namespace {

constexpr int kEvenCandidates = 64;   // depths spread evenly from the invert to the top
constexpr int kMostCandidates = 128;  // with the profiles' ridges and hollows

}  // namespace

std::vector<double> PlaceLevelDepths(const std::vector<LevelGround>& sections, double height,
                                     int count, double bottom_allowance) {
  count = std::max(count, 2);
  std::vector<double> e;
  for (int k = 0; k <= kEvenCandidates; ++k) e.push_back(height * k / kEvenCandidates);
  // Ridges, hollows and bends of the profiles are where the widths change
  // their slope: the sharpest of them, of every section, are candidates too.
  std::vector<std::pair<double, double>> bends;  // sharpness, depth
  for (const LevelGround& section : sections) {
    const auto& z = section.profile->z;
    for (std::size_t k = 1; k + 1 < z.size(); ++k) {
      const double bend = std::abs(z[k + 1] - 2 * z[k] + z[k - 1]);
      const double depth = z[k] - section.invert;
      if (bend > 0 && depth > 0 && depth < height) bends.emplace_back(bend, depth);
    }
  }
  const std::size_t room = static_cast<std::size_t>(kMostCandidates - kEvenCandidates - 1);
  if (bends.size() > room) {
    std::nth_element(bends.begin(), bends.begin() + static_cast<std::ptrdiff_t>(room), bends.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    bends.resize(room);
  }
  for (const auto& bend : bends) e.push_back(bend.second);
  // Candidates closer than a thousandth of the range would give levels the
  // cards cannot tell apart.
  std::sort(e.begin(), e.end());
  const double apart = height * 1e-3;
  std::vector<double> kept{e.front()};
  for (double h : e) {
    if (h - kept.back() >= apart && height - h >= apart) kept.push_back(h);
  }
  if (kept.back() != height) kept.push_back(height);
  e = kept;
  const int m = static_cast<int>(e.size());
  if (count >= m) return e;

  auto idx = [m](int i, int j) {
    return static_cast<std::size_t>(i) * static_cast<std::size_t>(m) + static_cast<std::size_t>(j);
  };
  std::vector<double> cost(static_cast<std::size_t>(m) * static_cast<std::size_t>(m), 0.0);
  double top_width = 0;
  for (const LevelGround& section : sections) {
    std::vector<LevelWidth> w;
    for (double h : e) {
      w.push_back(WidthsAt(*section.profile, section.invert + (h == 0 ? bottom_allowance : h)));
    }
    top_width += w.back().active + w.back().inactive;
    for (int i = 0; i < m; ++i) {
      for (int j = i + 1; j < m; ++j) {
        double area = 0;
        const double span = e[static_cast<std::size_t>(j)] - e[static_cast<std::size_t>(i)];
        const LevelWidth& wi = w[static_cast<std::size_t>(i)];
        const LevelWidth& wj = w[static_cast<std::size_t>(j)];
        double previous = 0;
        for (int k = i; k <= j; ++k) {
          const double t = (e[static_cast<std::size_t>(k)] - e[static_cast<std::size_t>(i)]) / span;
          const LevelWidth& wk = w[static_cast<std::size_t>(k)];
          const double miss =
              std::abs(wk.active - (wi.active + t * (wj.active - wi.active))) +
              std::abs(wk.inactive - (wi.inactive + t * (wj.inactive - wi.inactive)));
          if (k > i) {
            area += 0.5 * (previous + miss) *
                    (e[static_cast<std::size_t>(k)] - e[static_cast<std::size_t>(k - 1)]);
          }
          previous = miss;
        }
        cost[idx(i, j)] += area;
      }
    }
  }
  // Where segments lose the same area, the more even spacing wins: a
  // tie-break far smaller than any loss that matters.
  const double tie_break = 1e-4 * top_width / std::max(height, 1e-12);
  for (int i = 0; i < m; ++i) {
    for (int j = i + 1; j < m; ++j) {
      const double span = e[static_cast<std::size_t>(j)] - e[static_cast<std::size_t>(i)];
      cost[idx(i, j)] += tie_break * span * span;
    }
  }
  // best[l][j]: the least loss with l segments from the invert to candidate j.
  const double none = std::numeric_limits<double>::infinity();
  const int segments = count - 1;
  std::vector<std::vector<double>> best(static_cast<std::size_t>(segments + 1),
                                        std::vector<double>(static_cast<std::size_t>(m), none));
  std::vector<std::vector<int>> from(static_cast<std::size_t>(segments + 1),
                                     std::vector<int>(static_cast<std::size_t>(m), -1));
  // Levels no closer than a quarter of an even spacing: a level is not spent
  // on the blur of a cell at the bottom or at a bend.
  const double least_span = height / (4.0 * segments);
  best[0][0] = 0;
  for (int l = 1; l <= segments; ++l) {
    for (int j = l; j < m; ++j) {
      for (int i = l - 1; i < j; ++i) {
        const double prior = best[static_cast<std::size_t>(l - 1)][static_cast<std::size_t>(i)];
        if (prior == none) continue;
        if (e[static_cast<std::size_t>(j)] - e[static_cast<std::size_t>(i)] < least_span) continue;
        const double total = prior + cost[idx(i, j)];
        if (total < best[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)]) {
          best[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)] = total;
          from[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)] = i;
        }
      }
    }
  }
  std::vector<double> levels(static_cast<std::size_t>(count));
  int j = m - 1;
  for (int l = segments; l >= 0; --l) {
    levels[static_cast<std::size_t>(l)] = e[static_cast<std::size_t>(j)];
    if (l > 0) j = from[static_cast<std::size_t>(l)][static_cast<std::size_t>(j)];
  }
  return levels;
}

}  // namespace flumex::terrain
