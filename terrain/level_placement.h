// The levels of a cross section: count elevations from the invert to the top
// placed so that the widths the cards interpolate between them lose the
// least flow area against the widths of the whole profile.
#pragma once

#include <vector>

#include "terrain/section_profile.h"

namespace flumex::terrain {

// Elevations (the terrain's vertical units) from invert to top, both kept,
// count of them (2 or more), in increasing order. The widths at the invert
// are those bottom_allowance above it, as the cut reads them.
std::vector<double> PlaceLevels(const Profile& profile, double invert, double top, int count,
                                double bottom_allowance = 0);

}  // namespace flumex::terrain
