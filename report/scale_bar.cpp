// The scale bar's round length.
#include "report/scale_bar.h"

#include <cmath>
#include <cstdio>

namespace flumex {

// Takes a quarter of the map's width as ground length, picks the largest round length that fits in
// it, and converts that back to pixels. Width and metres_per_pixel must be above zero, for the
// logarithm and the last division.
void ScaleBar(double metres_per_pixel, double width, bool si, double& pixels, std::string& label) {
  const double unit_m = si ? 1.0 : 0.3048;
  const double target = width / 4.0 * metres_per_pixel / unit_m;  // in m or ft
  // Miles start at half a mile: 2640 ft gives t = 0.5, a decade of 0.1 and the label "0.5 mi".
  const bool miles = !si && target >= 2640;
  const double per = miles ? 5280.0 : (si && target >= 1000 ? 1000.0 : 1.0);
  const double t = target / per;
  const double decade = std::pow(10.0, std::floor(std::log10(t)));
  double nice = decade;
  // At 1 m per pixel and 960 px in feet, t is 787.4 and decade 100: 200 and 500 fit, 1000 does
  // not, so 500 ft is 152.4 px. The factor 10 matters when log10 rounds to just below a whole
  // number and decade comes out ten times too small.
  for (double m : {2.0, 5.0, 10.0}) {
    if (m * decade <= t) nice = m * decade;
  }
  pixels = nice * per * unit_m / metres_per_pixel;
  char text[32];
  std::snprintf(text, sizeof text, "%g %s", nice,
                miles ? "mi"
                : si  ? (per > 1 ? "km" : "m")
                      : "ft");
  label = text;
}

}  // namespace flumex
