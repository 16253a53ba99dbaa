// The people at risk of an ensemble: each structure given the probability of
// inundation and the median depth of its cell, the people counted by the
// probability contours' levels and by the median depth's class.
#pragma once

#include <array>
#include <vector>

#include "maps/depth_classes.h"
#include "maps/probability_maps.h"
#include "maps/structures.h"

namespace flumex::maps {

struct EnsemblePeople {
  double total = 0;  // people in structures some member floods
  // People flooded by at least kProbabilityContours[k] percent of the members.
  std::array<double, kProbabilityContours.size()> at_least_percent{};
  // People where the median member floods, by the class (DepthRange) of its
  // depth; index 0 is class 1.
  std::array<double, kDepthClassCount> by_depth_p50{};
  bool si = false;  // the depth classes in metres
};

// Counts the people of the structures (in the terrain's coordinate system)
// on the ensemble's grids; a structure outside the grids is never flooded.
EnsemblePeople CountEnsemblePeople(const ProbabilityGrids& grids,
                                   const std::vector<Structure>& structures, bool si);

}  // namespace flumex::maps
