// The people at risk on the probability and median depth grids.
#include "maps/ensemble_people.h"

#include <cmath>

namespace flumex::maps {

// Finds the grid cell under each structure and adds its population to the totals by flooding
// probability and by median depth class.
EnsemblePeople CountEnsemblePeople(const ProbabilityGrids& grids,
                                   const std::vector<Structure>& structures, bool si) {
  EnsemblePeople people;
  people.si = si;
  const terrain::GridFrame& frame = grids.frame;
  for (const Structure& s : structures) {
    const double col = std::floor((s.at.x - frame.x0) / frame.dx);
    const double row = std::floor((frame.y0 - s.at.y) / frame.dy);
    // Tested as doubles before the casts, and negated so that NaN coordinates are skipped too.
    if (!(col >= 0 && col < frame.cols && row >= 0 && row < frame.rows)) continue;
    const std::size_t k = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.cols) +
                          static_cast<std::size_t>(col);
    const float percent = grids.probability_percent[k];
    // Such a structure is left out of the total as well.
    if (std::isnan(percent)) continue;
    people.total += s.population;
    for (std::size_t level = 0; level < kProbabilityContours.size(); ++level) {
      // The counts are cumulative: a structure adds to every contour its percentage reaches.
      if (static_cast<double>(percent) >= kProbabilityContours[level]) {
        people.at_least_percent[level] += s.population;
      }
    }
    const float median = grids.depth_p50[k];
    // Without a median depth, people stay in the total but enter no depth class.
    if (!std::isnan(median)) {
      const int cls = DepthClassOf(static_cast<double>(median), si);
      people.by_depth_p50[static_cast<std::size_t>(cls - 1)] += s.population;
    }
  }
  return people;
}

}  // namespace flumex::maps
