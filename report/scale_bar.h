// The length a map's scale bar shows: a round length near a quarter of the
// map's width.
#pragma once

#include <string>

namespace flumex {

// 1, 2 or 5 times a power of ten, in metres (si) or in feet and miles, for a
// map width pixels across at metres_per_pixel: the bar's length in pixels
// and its label ("500 ft", "2 mi", "1 km").
void ScaleBar(double metres_per_pixel, double width, bool si, double& pixels, std::string& label);

}  // namespace flumex
