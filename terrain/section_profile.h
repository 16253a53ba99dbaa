// The ground along a cut line: sampled from the terrain, its channel and
// invert, and the top widths of water at a level split into the part
// connected to the channel and the parts cut off from it by higher ground.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "terrain/dem.h"
#include "terrain/valley_geometry.h"

namespace flumex::terrain {

struct Profile {
  std::vector<double> station;  // distance along the cut line, horizontal units
  std::vector<double> z;        // ground, the terrain's vertical units (NaN: no ground)
  std::vector<Point> where;     // the sampled points
  std::size_t channel = 0;      // index of the channel's lowest point
};

// Samples the ground along the line every step (its last point included),
// reading the terrain a window at a time. False when GDAL cannot read it.
bool SampleAlong(const Dem& dem, const std::vector<Point>& line, double step, Profile* profile,
                 std::string* error);

// The first sample without ground, or the sample count when every one has.
std::size_t FirstWithoutGround(const Profile& profile);

// The channel seen from the river line's crossing at river_station: the
// lowest point reached by going downhill from the crossing, on either side.
std::size_t ChannelIndex(const Profile& profile, double river_station);

struct LevelWidth {
  double active = 0;    // horizontal units, wetted and connected to the channel
  double inactive = 0;  // horizontal units, wetted but cut off by higher ground
};

// The top widths of water at level h (ground at or below h is wetted).
LevelWidth WidthsAt(const Profile& profile, double h);

// The wetted samples at level h, each with the length it stands for.
std::vector<std::pair<std::size_t, double>> WettedLengths(const Profile& profile, double h);

}  // namespace flumex::terrain
