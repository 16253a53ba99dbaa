// The levels of the cross sections: count depths above each section's
// invert, the same for every section, placed so that the widths the cards
// interpolate between them lose the least flow area against the widths of
// the whole profiles. The same depths everywhere because the reach averages
// of the cards' tables pair the levels of neighbouring sections by number:
// a level at another depth in one section would be averaged with widths of
// other depths in the next.
#pragma once

#include <vector>

#include "terrain/section_profile.h"

namespace flumex::terrain {

// One section's ground for the levels: its profile and its invert.
struct LevelGround {
  const Profile* profile = nullptr;
  double invert = 0;
};

// Depths (the terrain's vertical units) above each invert from 0 to height,
// both kept, count of them (2 or more), in increasing order, minimising the
// area lost summed over the sections. The widths at the invert are those
// bottom_allowance above it, as the cut reads them.
std::vector<double> PlaceLevelDepths(const std::vector<LevelGround>& sections, double height,
                                     int count, double bottom_allowance = 0);

}  // namespace flumex::terrain
