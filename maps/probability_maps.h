// The probability of inundation of every terrain cell over the members of an
// ensemble, and the 50th and 95th percentiles of the depth, computed with one
// sorted table of the members' surfaces per band of relative positions and a
// binary search per cell.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "maps/flood_grids.h"

namespace flumex::maps {

// The probability percentages at which the ensemble's contours are drawn.
inline constexpr std::array<double, 4> kProbabilityContours = {1, 10, 50, 90};

struct ProbabilityOptions {
  bool si = false;                // depths in metres, feet otherwise
  double arrival_depth_ft = 1.0;  // ft, the depth above which a member floods a cell
  int bands = 64;                 // bands of relative position between two cut lines
};

// Whole grids on the terrain's frame; NaN outside the flood (probability 0).
struct ProbabilityGrids {
  terrain::GridFrame frame;
  std::vector<float> probability_percent;  // percent of members flooding the cell
  std::vector<float> depth_p50;            // ft or m, NaN where the percentile is dry
  std::vector<float> depth_p95;            // ft or m, NaN where the percentile is dry
  int members = 0;
};

// `member_surfaces_ft[m][i]` is the maximum water surface (ft-msl) of member
// m at cut line i. A member floods a cell where its interpolated surface
// stands above the ground by more than the arrival depth and above the cell's
// spill level: the lowest level at which water from the river line reaches
// the cell, found once by a priority flood (Barnes, Lehman & Mulla 2014)
// under the members' highest surface and applied to each member by its rise
// or fall against that surface. The percentiles interpolate between order
// statistics (Hyndman & Fan 1996, definition 7), a dry member counting as 0.
// nullopt with the reason in `error` when the inputs do not fit together or
// the terrain cannot be read.
std::optional<ProbabilityGrids> MapProbability(
    const terrain::ValleyGeometry& geometry,
    const std::vector<std::vector<double>>& member_surfaces_ft, const ProbabilityOptions& options,
    GroundSource& ground, std::string& error);

}  // namespace flumex::maps
