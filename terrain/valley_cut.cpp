// Cross sections and reservoir cut from the terrain along the river line.
#include "terrain/valley_cut.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "core/units.h"
#include "terrain/flow_path.h"
#include "terrain/land_cover.h"
#include "terrain/level_placement.h"
#include "terrain/polyline.h"
#include "terrain/section_profile.h"
#include "terrain/vector_lines.h"

namespace flumex::terrain {
namespace {

constexpr double kMostSideMetres = 5000;  // a default cut line reaches at most this far each side
constexpr double kSmoothingCells = 10;    // window of the drawn river line's smoothing, cells
constexpr double kTracedSmoothingCells = 30;  // of a traced one (D8 steps zig-zag)
constexpr double kDefaultTraceMiles = 10;     // traced length without a last station
constexpr int kSheetPoints = 400;             // profile points kept for the check sheet
// The bottom level's widths are measured this far above the invert: a flat
// bottom read between cells wobbles by a slope times a cell.
constexpr double kBottomAllowanceFt = 0.1;

std::string Figure(double value, int decimals = 2) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string SectionList(const std::vector<int>& sections) {
  std::string text;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == sections.size() ? " and " : ", ") + std::to_string(sections[i]);
  }
  return text;
}

struct Units {
  double h_m = 1;  // metres per horizontal unit
  double v_m = 1;  // metres per vertical unit
  double miles(double h) const { return h * h_m / kMetresPerMile; }
  double feet_h(double h) const { return h * h_m / kMetresPerFoot; }
  double feet_v(double v) const { return v * v_m / kMetresPerFoot; }
};

// One cut line: its centre on the river line, its direction to the left
// bank and its reach on each side, or the line as drawn.
struct Plan {
  double station = 0;  // along the river line, horizontal units
  Point centre;
  Point left;  // unit normal towards the left bank (looking downstream)
  double left_reach = 0;
  double right_reach = 0;
  std::vector<Point> drawn;   // a cut line given by the user, left bank first
  double drawn_crossing = 0;  // distance along it to the river line
  std::vector<Point> line() const {
    if (!drawn.empty()) return drawn;
    return {{centre.x + left.x * left_reach, centre.y + left.y * left_reach},
            centre,
            {centre.x - left.x * right_reach, centre.y - left.y * right_reach}};
  }
  double crossing() const { return drawn.empty() ? left_reach : drawn_crossing; }
};

// The ground at a point, read from a small window.
double GroundAt(const Dem& dem, Point p, std::string* error, bool* failed) {
  Grid grid;
  if (!dem.ReadBox(p.x, p.y, p.x, p.y, &grid, error)) {
    *failed = true;
    return std::nan("");
  }
  return SampleBilinear(grid, p);
}

// How far from centre, going along direction, the ground first rises to
// level; the last point with ground (or the cap) when it never does.
// *rose tells which. Reads the ray a piece at a time.
bool ReachToLevel(const Dem& dem, Point centre, Point direction, double level, double cap,
                  double* reach, bool* rose, std::string* error) {
  const double cell = std::min(dem.frame().dx, dem.frame().dy);
  const double piece = 256 * cell;
  double last_ground = 0;
  *rose = false;
  for (double start = 0; start < cap; start += piece) {
    const double end = std::min(cap, start + piece);
    Profile ray;
    if (!SampleAlong(dem,
                     {{centre.x + direction.x * start, centre.y + direction.y * start},
                      {centre.x + direction.x * end, centre.y + direction.y * end}},
                     0.5 * cell, &ray, error)) {
      return false;
    }
    for (std::size_t k = 0; k < ray.z.size(); ++k) {
      const double s = start + ray.station[k];
      if (std::isnan(ray.z[k])) {
        *reach = last_ground;
        return true;
      }
      last_ground = s;
      if (ray.z[k] >= level) {
        *reach = s;
        *rose = true;
        return true;
      }
    }
  }
  *reach = last_ground;
  return true;
}

bool RiverLineFromFile(const Dem& dem, const CutOptions& options, Polyline* river,
                       std::vector<Warning>* notices, std::string* error) {
  std::vector<std::vector<Point>> lines;
  if (!ReadVectorLines(options.centerline_path, dem.crs_wkt(), &lines, error)) return false;
  if (lines.size() > 1) {
    *error = options.centerline_path + ": the file holds " + std::to_string(lines.size()) +
             " lines; the river line must be one";
    return false;
  }
  *river = Polyline(lines[0]);
  if (river->points().size() < 2) {
    *error = options.centerline_path + ": the river line has fewer than two distinct points";
    return false;
  }
  bool failed = false;
  const double start = GroundAt(dem, river->points().front(), error, &failed);
  const double end = GroundAt(dem, river->points().back(), error, &failed);
  if (failed) return false;
  if (start < end) {
    *river = river->Reversed();
    notices->push_back({"river_line_reversed",
                        WarningLevel::kNotice,
                        {},
                        "The river line was drawn uphill (its end is higher than its start); it "
                        "is taken reversed, from the dam downstream.",
                        "",
                        ""});
  }
  return true;
}

// The stations of the sections along a river line length long.
bool Stations(const CutOptions& options, double length, const Units& u, std::vector<double>* s,
              std::vector<Warning>* notices, std::string* error) {
  const double length_mi = u.miles(length);
  if (options.every_m > 0) {
    const double every = options.every_m / u.h_m;
    const double count = std::floor(length / every * (1 + 1e-12)) + 1;
    if (count > kMostStations) {
      const double fits_mi = std::ceil(length_mi / (kMostStations - 1) * 1000) / 1000;
      *error = "--every " + Figure(options.every_m / kMetresPerMile, 3) + " mi gives " +
               Figure(count, 0) + " stations along the " + Figure(length_mi) +
               " miles of the river line; a data set holds at most 50: use --every " +
               Figure(fits_mi, 3) + " or more";
      return false;
    }
    for (int k = 0; k < static_cast<int>(count); ++k) s->push_back(k * every);
  } else {
    for (double m : options.stations_m) s->push_back(m / u.h_m);
    if (s->empty()) {
      *error = "give the stations of the sections: --every MILES or --stations LIST";
      return false;
    }
    if (s->front() > 0) {
      s->insert(s->begin(), 0.0);
      notices->push_back({"station_at_dam_added",
                          WarningLevel::kNotice,
                          {},
                          "Section 1 is the dam: a station at river mile 0 was added.",
                          "",
                          ""});
    }
    if (s->size() > static_cast<std::size_t>(kMostStations)) {
      *error = "--stations gives " + std::to_string(s->size()) +
               " stations; a data set holds at most 50";
      return false;
    }
    for (std::size_t k = 0; k < s->size(); ++k) {
      if ((*s)[k] < 0 || (k > 0 && (*s)[k] <= (*s)[k - 1])) {
        *error = "--stations: the river miles must start at 0 and increase: station " +
                 std::to_string(k + 1) + " is " + Figure(u.miles((*s)[k]), 3);
        return false;
      }
    }
  }
  if (s->back() > length * (1 + 1e-9)) {
    *error = "station " + Figure(u.miles(s->back()), 3) +
             " mi lies beyond the end of the river "
             "line at " +
             Figure(length_mi, 3) + " mi";
    return false;
  }
  return true;
}

// Cut lines drawn by the user: each crosses the river line once; ordered
// downstream; drawn left bank first (turned round when not).
bool DrawnPlans(const Dem& dem, const CutOptions& options, const Polyline& river,
                std::vector<Plan>* plans, std::string* error) {
  std::vector<std::vector<Point>> lines;
  if (!ReadVectorLines(options.cut_lines_path, dem.crs_wkt(), &lines, error)) return false;
  if (lines.size() > static_cast<std::size_t>(kMostStations)) {
    *error = options.cut_lines_path + ": " + std::to_string(lines.size()) +
             " cut lines; a data set holds at most 50 sections";
    return false;
  }
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::vector<Point>& line = lines[n];
    int crossings = 0;
    Plan plan;
    double along = 0;
    for (std::size_t a = 0; a + 1 < line.size(); ++a) {
      for (std::size_t b = 0; b + 1 < river.points().size(); ++b) {
        if (auto x =
                SegmentsCross(line[a], line[a + 1], river.points()[b], river.points()[b + 1])) {
          ++crossings;
          plan.station = river.along()[b] + x->tb * (river.along()[b + 1] - river.along()[b]);
          plan.drawn_crossing = along + x->ta * Distance(line[a], line[a + 1]);
        }
      }
      along += Distance(line[a], line[a + 1]);
    }
    if (crossings != 1) {
      *error = options.cut_lines_path + ": cut line " + std::to_string(n + 1) +
               " crosses the river line " + std::to_string(crossings) +
               " times; each must cross it once";
      return false;
    }
    const Point t = river.DirectionAt(plan.station);
    const Point start = line.front();
    const Point centre = river.PointAt(plan.station);
    // Left bank first: the start lies to the left of the downstream direction.
    if (t.x * (start.y - centre.y) - t.y * (start.x - centre.x) < 0) {
      std::reverse(line.begin(), line.end());
      plan.drawn_crossing = along - plan.drawn_crossing;
    }
    plan.drawn = line;
    plan.centre = centre;
    plan.left = {-t.y, t.x};
    plans->push_back(plan);
  }
  std::sort(plans->begin(), plans->end(),
            [](const Plan& a, const Plan& b) { return a.station < b.station; });
  for (std::size_t i = 0; i < plans->size(); ++i) {
    for (std::size_t j = i + 1; j < plans->size(); ++j) {
      const auto& a = (*plans)[i].drawn;
      const auto& b = (*plans)[j].drawn;
      for (std::size_t p = 0; p + 1 < a.size(); ++p) {
        for (std::size_t q = 0; q + 1 < b.size(); ++q) {
          if (SegmentsCross(a[p], a[p + 1], b[q], b[q + 1])) {
            *error = options.cut_lines_path + ": the cut lines of sections " +
                     std::to_string(i + 1) + " and " + std::to_string(j + 1) + " cross each other";
            return false;
          }
        }
      }
    }
  }
  return true;
}

// Shortens the halves of cut lines that reach the river line again (a tight
// meander coming back): such a half ends on the highest ground between the
// river and that second crossing, the divide between the two reaches, so a
// section never takes in the channel of another reach. Adds the sections
// shortened to *sections.
bool ShortenAtRiver(const Dem& dem, const Polyline& river, std::vector<Plan>* plans,
                    std::vector<int>* sections, std::string* error) {
  const double cell = std::min(dem.frame().dx, dem.frame().dy);
  const std::vector<Point>& r = river.points();
  for (std::size_t i = 0; i < plans->size(); ++i) {
    Plan& plan = (*plans)[i];
    bool shortened = false;
    for (int side : {1, -1}) {
      double& reach = side > 0 ? plan.left_reach : plan.right_reach;
      const Point d{side * plan.left.x, side * plan.left.y};
      const Point end{plan.centre.x + d.x * reach, plan.centre.y + d.y * reach};
      // The crossing at the centre itself is not a second one.
      double again = std::numeric_limits<double>::infinity();
      for (std::size_t b = 0; b + 1 < r.size(); ++b) {
        const auto x = SegmentsCross(plan.centre, end, r[b], r[b + 1]);
        if (x && x->ta * reach > 2 * cell) again = std::min(again, x->ta * reach);
      }
      if (!std::isfinite(again)) continue;
      Profile ray;
      if (!SampleAlong(dem,
                       {plan.centre, {plan.centre.x + d.x * again, plan.centre.y + d.y * again}},
                       0.5 * cell, &ray, error)) {
        return false;
      }
      std::size_t divide = 0;
      for (std::size_t k = 0; k < ray.z.size(); ++k) {
        if (std::isfinite(ray.z[k]) && !(ray.z[k] <= ray.z[divide])) divide = k;
      }
      reach = ray.station[divide];
      shortened = true;
    }
    if (shortened) sections->push_back(static_cast<int>(i) + 1);
  }
  return true;
}

// Shortens the halves of neighbouring cut lines that would cross (bends),
// each time the half that loses less. Returns the sections shortened.
std::vector<int> ShortenCrossings(std::vector<Plan>* plans) {
  std::vector<bool> shortened(plans->size(), false);
  for (int pass = 0; pass < 1000; ++pass) {
    bool any = false;
    for (std::size_t i = 0; i < plans->size(); ++i) {
      for (std::size_t j = i + 1; j < plans->size(); ++j) {
        Plan& a = (*plans)[i];
        Plan& b = (*plans)[j];
        for (int sa : {1, -1}) {
          for (int sb : {1, -1}) {
            double& ra = sa > 0 ? a.left_reach : a.right_reach;
            double& rb = sb > 0 ? b.left_reach : b.right_reach;
            const Point ea{a.centre.x + sa * a.left.x * ra, a.centre.y + sa * a.left.y * ra};
            const Point eb{b.centre.x + sb * b.left.x * rb, b.centre.y + sb * b.left.y * rb};
            const auto x = SegmentsCross(a.centre, ea, b.centre, eb);
            if (!x) continue;
            any = true;
            if ((1 - x->ta) * ra <= (1 - x->tb) * rb) {
              ra *= 0.98 * x->ta;
              shortened[i] = true;
            } else {
              rb *= 0.98 * x->tb;
              shortened[j] = true;
            }
          }
        }
      }
    }
    if (!any) break;
  }
  std::vector<int> sections;
  for (std::size_t i = 0; i < shortened.size(); ++i) {
    if (shortened[i]) sections.push_back(static_cast<int>(i) + 1);
  }
  return sections;
}

// The bottom level's widths. A flat bottom's edges blur over the cell
// between the last centre on the bottom and the first on the wall, so the
// walls just above the blur are followed down to the invert: a straight
// line through the active widths one and two blur heights up, kept between
// the width read at the allowance and the width one blur height up. The
// blur's height is the rise of the ground one cell beyond the bottom's edges;
// walls too steep for it (a blur above an eighth of the levels' range) keep
// the width read at the allowance.
LevelWidth BottomWidths(const Profile& p, double invert, double allowance, double top) {
  const LevelWidth at = WidthsAt(p, invert + allowance);
  constexpr std::size_t kCellSamples = 2;  // samples every half cell
  const std::size_t n = p.z.size();
  std::size_t left = p.channel, right = p.channel;
  while (left > 0 && p.z[left - 1] <= invert + allowance) --left;
  while (right + 1 < n && p.z[right + 1] <= invert + allowance) ++right;
  const double rise = std::max(p.z[left >= kCellSamples ? left - kCellSamples : 0],
                               p.z[std::min(n - 1, right + kCellSamples)]) -
                      invert;
  if (!(rise > allowance) || 8 * rise > top - invert) return at;
  const LevelWidth one = WidthsAt(p, invert + rise);
  const LevelWidth two = WidthsAt(p, invert + 2 * rise);
  LevelWidth bottom = at;
  bottom.active =
      std::clamp(2 * one.active - two.active, at.active, std::max(at.active, one.active));
  return bottom;
}

std::vector<double> Decimated(const std::vector<double>& values, std::size_t step) {
  std::vector<double> kept;
  for (std::size_t k = 0; k < values.size(); k += step) kept.push_back(values[k]);
  if (!values.empty() && (values.size() - 1) % step != 0) kept.push_back(values.back());
  return kept;
}

// What every step of a cut reads: the terrain, the options, their units and
// the terrain's smaller cell side (horizontal units).
struct CutInputs {
  const Dem& dem;
  const CutOptions& options;
  Units u;
  double cell;
};

// The options every cut needs, given and in range.
bool CheckCutOptions(const CutOptions& options, std::string* error) {
  if (std::isnan(options.pool_m)) {
    *error = "give the pool elevation at which the dam breaches: --pool ELEV";
    return false;
  }
  if (options.levels < 2 || options.levels > 8) {
    *error = "--levels " + std::to_string(options.levels) + ": a section has 2 to 8 levels";
    return false;
  }
  return true;
}

// The river line traced downhill from the dam point, as far as asked, or a
// little past the last station, or a default length.
bool TracedRiverLine(const CutInputs& in, Polyline* river, std::vector<Warning>* notices,
                     std::string* error) {
  const CutOptions& options = in.options;
  double length = options.trace_length_m / in.u.h_m;
  if (length <= 0) {
    length = !options.stations_m.empty() ? options.stations_m.back() / in.u.h_m * 1.02
                                         : kDefaultTraceMiles * kMetresPerMile / in.u.h_m;
  }
  std::vector<Point> path;
  if (!TraceFlowPath(in.dem, options.dam_point, length, &path, error, notices)) return false;
  if (path.size() < 3) {
    *error = "--from-dam: no path runs downhill from the dam";
    return false;
  }
  *river = Polyline(path);
  return true;
}

// The river line, traced or read from its file, smoothed, with ground under
// it all along.
bool RiverLine(const CutInputs& in, Polyline* river, std::vector<Warning>* notices,
               std::string* error) {
  double smoothing = kSmoothingCells;
  if (in.options.from_dam) {
    if (!TracedRiverLine(in, river, notices, error)) return false;
    smoothing = kTracedSmoothingCells;
  } else if (!RiverLineFromFile(in.dem, in.options, river, notices, error)) {
    return false;
  }
  *river = river->Smoothed(in.cell, smoothing * in.cell);
  Profile along;
  if (!SampleAlong(in.dem, river->points(), in.cell, &along, error)) return false;
  const std::size_t hole = FirstWithoutGround(along);
  if (hole < along.z.size()) {
    *error = "the river line leaves the terrain or crosses cells without ground at river mile " +
             Figure(in.u.miles(along.station[hole]), 3);
    return false;
  }
  return true;
}

// The plans of the cut lines: those drawn by the user, or one square to the
// river line at each station (its reaches still to find).
bool CutLinePlans(const CutInputs& in, const Polyline& river, std::vector<Plan>* plans,
                  std::vector<Warning>* notices, std::string* error) {
  if (!in.options.cut_lines_path.empty()) {
    if (!DrawnPlans(in.dem, in.options, river, plans, error)) return false;
  } else {
    std::vector<double> stations;
    if (!Stations(in.options, river.length(), in.u, &stations, notices, error)) return false;
    for (double s : stations) {
      Plan plan;
      plan.station = s;
      plan.centre = river.PointAt(s);
      const Point t = river.DirectionAt(s);
      plan.left = {-t.y, t.x};
      plans->push_back(plan);
    }
  }
  if (plans->empty()) {
    *error = "no cross section to cut";
    return false;
  }
  return true;
}

// The pool's height above the ground at the dam, which it must be above.
bool DamHeight(const CutInputs& in, const Plan& dam, double pool, double* height,
               std::string* error) {
  bool failed = false;
  const double dam_ground = GroundAt(in.dem, dam.centre, error, &failed);
  if (failed) return false;
  if (pool <= dam_ground) {
    *error = "--pool " + Figure(in.u.feet_v(pool)) + " ft is not above the ground at the dam (" +
             Figure(in.u.feet_v(dam_ground)) + " ft)";
    return false;
  }
  *height = pool - dam_ground;
  return true;
}

// How far one half of a default cut line reaches towards side (1: the left
// bank): twice as far as the ground takes to rise to rim (as far as it goes
// when it never does), and two cells past where it rises to top; never past
// the last ground met going out, nor the cap.
bool HalfReach(const CutInputs& in, const Plan& plan, int side, double rim, double top, double cap,
               double* chosen, std::string* error) {
  const Point d{side * plan.left.x, side * plan.left.y};
  double reach = 0, top_reach = 0;
  bool rose = false, rose_top = false;
  if (!ReachToLevel(in.dem, plan.centre, d, rim, cap, &reach, &rose, error) ||
      !ReachToLevel(in.dem, plan.centre, d, top, cap, &top_reach, &rose_top, error)) {
    return false;
  }
  *chosen = std::max(rose ? 2 * reach : reach, top_reach + 2 * in.cell);
  double last = 0;
  bool any = false;
  if (!ReachToLevel(in.dem, plan.centre, d, std::numeric_limits<double>::infinity(),
                    std::min(cap, *chosen), &last, &any, error)) {
    return false;
  }
  *chosen = std::min(*chosen, last);
  return true;
}

// The reaches of the default cut lines, for a dam height above the ground:
// half the width given each side, or read from the terrain.
bool ReachOut(const CutInputs& in, double height, std::vector<Plan>* plans, std::string* error) {
  const CutOptions& options = in.options;
  const double cap = kMostSideMetres / in.u.h_m;
  const double top_height = options.top_m > 0 ? options.top_m / in.u.v_m : 1.5 * height;
  for (Plan& plan : *plans) {
    if (options.width_m > 0) {
      plan.left_reach = plan.right_reach = 0.5 * options.width_m / in.u.h_m;
      continue;
    }
    bool failed = false;
    const double ground = GroundAt(in.dem, plan.centre, error, &failed);
    if (failed) return false;
    for (int side : {1, -1}) {
      double& reach = side > 0 ? plan.left_reach : plan.right_reach;
      if (!HalfReach(in, plan, side, ground + height, ground + top_height, cap, &reach, error)) {
        return false;
      }
    }
  }
  return true;
}

Warning ShortenedNotice(const std::vector<int>& sections, const std::string& where) {
  return {"cut_lines_shortened",
          WarningLevel::kNotice,
          {},
          "The cut lines of sections " + SectionList(sections) + " were shortened " + where + ".",
          "",
          ""};
}

// The default cut lines shortened where they would reach the river line
// again or cross a neighbour, with a notice of each.
bool ShortenCutLines(const CutInputs& in, const Polyline& river, std::vector<Plan>* plans,
                     std::vector<Warning>* notices, std::string* error) {
  std::vector<int> meanders;
  if (!ShortenAtRiver(in.dem, river, plans, &meanders, error)) return false;
  const std::vector<int> shortened = ShortenCrossings(plans);
  if (!shortened.empty()) {
    notices->push_back(ShortenedNotice(shortened, "where they would have crossed a neighbour"));
  }
  if (!meanders.empty()) {
    notices->push_back(ShortenedNotice(
        meanders, "at the divide before they would have crossed the river line again"));
  }
  return true;
}

// The ground along every cut line with its channel point; the top level's
// height above each invert; the sections whose lines end below it.
struct SectionGrounds {
  std::vector<Profile> profiles;
  double top_height = 0;  // vertical units
  std::vector<int> short_sections;
};

// The ground along the cut line of a section, with ground all along.
bool CutProfile(const CutInputs& in, const Plan& plan, const std::string& name, Profile* profile,
                std::string* error) {
  if (!SampleAlong(in.dem, plan.line(), 0.5 * in.cell, profile, error)) return false;
  const std::size_t hole = FirstWithoutGround(*profile);
  if (hole < profile->z.size()) {
    *error = name + ": the cut line leaves the terrain or crosses cells without ground " +
             Figure(in.u.feet_h(profile->station[hole]), 0) + " ft from its left end";
    return false;
  }
  profile->channel = ChannelIndex(*profile, plan.crossing());
  return true;
}

// The grounds of all sections, the pool above the dam's invert (in feet in
// *dam_invert_ft) and the top level the dam's height and a half unless given.
bool SectionProfiles(const CutInputs& in, const std::vector<Plan>& plans, double pool,
                     SectionGrounds* grounds, double* dam_invert_ft, std::string* error) {
  grounds->top_height = in.options.top_m / in.u.v_m;
  grounds->profiles.resize(plans.size());
  for (std::size_t i = 0; i < plans.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    Profile& profile = grounds->profiles[i];
    if (!CutProfile(in, plans[i], "section " + std::to_string(number), &profile, error)) {
      return false;
    }
    const double invert = profile.z[profile.channel];
    if (i == 0) {
      *dam_invert_ft = in.u.feet_v(invert);
      if (pool <= invert) {
        *error = "--pool " + Figure(in.u.feet_v(pool)) + " ft is not above the dam's invert (" +
                 Figure(in.u.feet_v(invert)) + " ft)";
        return false;
      }
      if (grounds->top_height <= 0) grounds->top_height = 1.5 * (pool - invert);
    }
    const double top = invert + grounds->top_height;
    if (profile.z.front() < top || profile.z.back() < top) {
      grounds->short_sections.push_back(number);
    }
  }
  return true;
}

// Manning n of the level measured at elevation measured: the mean of the
// land-cover classes' n (classes: one per profile point) over the wetted
// length, the channel's class when nothing is wet.
bool LevelManningN(const CutInputs& in, const Profile& profile, const std::vector<int>& classes,
                   double measured, const std::string& name, double* manning_n,
                   std::string* error) {
  const CutOptions& options = in.options;
  auto wetted = WettedLengths(profile, measured);
  if (wetted.empty()) wetted.emplace_back(profile.channel, 1.0);
  double sum = 0, length = 0;
  for (const auto& [k, wet] : wetted) {
    const auto n = options.n_table.find(classes[k]);
    if (n == options.n_table.end()) {
      *error = name + ": land-cover class " +
               (classes[k] < 0 ? std::string("(none: outside the land cover or NoData)")
                               : std::to_string(classes[k])) +
               " at " + Figure(in.u.feet_h(profile.station[k]), 0) +
               " ft from the left end is not in " + options.n_table_name;
      return false;
    }
    sum += n->second * wet;
    length += wet;
  }
  *manning_n = sum / length;
  return true;
}

// The levels every section is cut at, in the terrain's vertical units.
struct LevelPlan {
  std::vector<double> depths;  // above each invert; 0: the invert itself
  double top_height = 0;       // of the top level above each invert
  double allowance = 0;        // above the invert, where the bottom's widths are read
};

// A section at its levels: the widths of each (the bottom's read as
// BottomWidths reads them), Manning n from the land cover when there is one,
// and the ground for the check sheet.
bool CutSectionAt(const CutInputs& in, const Plan& plan, int number, const Profile& profile,
                  const LevelPlan& levels, const LandCover* cover, CutSection* section,
                  std::string* error) {
  const Units& u = in.u;
  const std::string name = "section " + std::to_string(number);
  const double invert = profile.z[profile.channel];
  const double top = invert + levels.top_height;
  const double allowance = levels.allowance;
  section->section = number;
  section->river_mile = u.miles(plan.station);
  section->invert_ft = u.feet_v(invert);
  std::vector<int> classes;
  if (cover != nullptr && !cover->ClassesAt(profile.where, &classes, error)) return false;
  for (double d : levels.depths) {
    const double h = d == 0 ? invert : invert + d;
    const double measured = h == invert ? h + allowance : h;
    const LevelWidth w =
        h == invert ? BottomWidths(profile, invert, allowance, top) : WidthsAt(profile, measured);
    CutLevel level{u.feet_v(h), u.feet_h(w.active), u.feet_h(w.inactive), in.options.manning_n};
    if (cover != nullptr &&
        !LevelManningN(in, profile, classes, measured, name, &level.manning_n, error)) {
      return false;
    }
    section->levels.push_back(level);
  }
  const std::size_t step = std::max<std::size_t>(1, profile.z.size() / kSheetPoints);
  for (double s : Decimated(profile.station, step)) section->station_ft.push_back(u.feet_h(s));
  for (double z : Decimated(profile.z, step)) section->ground_ft.push_back(u.feet_v(z));
  section->river_station_ft = u.feet_h(plan.crossing());
  return true;
}

// The cut line of a section for the geometry file.
CutLine CutLineOf(const CutSection& section, const Plan& plan) {
  CutLine line;
  line.section = section.section;
  line.river_mile = section.river_mile;
  line.line = plan.line();
  line.invert_ft = section.invert_ft;
  for (const CutLevel& level : section.levels) {
    line.level_elevations_ft.push_back(level.elevation_ft);
  }
  return line;
}

// Every section at the levels placed across all of them, and its cut line.
bool CutSections(const CutInputs& in, const std::vector<Plan>& plans, const SectionGrounds& grounds,
                 const LandCover* cover, ValleyCut* cut, std::string* error) {
  LevelPlan levels;
  levels.top_height = grounds.top_height;
  levels.allowance = kBottomAllowanceFt * kMetresPerFoot / in.u.v_m;
  std::vector<LevelGround> ground;
  for (const Profile& profile : grounds.profiles) {
    ground.push_back({&profile, profile.z[profile.channel]});
  }
  levels.depths = PlaceLevelDepths(ground, levels.top_height, in.options.levels, levels.allowance);
  for (std::size_t i = 0; i < plans.size(); ++i) {
    CutSection section;
    if (!CutSectionAt(in, plans[i], static_cast<int>(i) + 1, grounds.profiles[i], levels, cover,
                      &section, error)) {
      return false;
    }
    cut->sections.push_back(section);
    cut->geometry.cut_lines.push_back(CutLineOf(section, plans[i]));
  }
  if (!grounds.short_sections.empty()) {
    cut->notices.push_back(
        {"cut_lines_short",
         WarningLevel::kWarning,
         {},
         "The cut lines of sections " + SectionList(grounds.short_sections) +
             " end on ground below their top level: the widths stop at the lines' "
             "ends; give --width or a lower --top.",
         "",
         ""});
  }
  return true;
}

// The reservoir behind the dam's cut line at the pool; the water may not
// reach the river line below the dam, down to the next section.
bool CutReservoir(const CutInputs& in, const Polyline& river, const std::vector<Plan>& plans,
                  double pool, ValleyCut* cut, std::string* error) {
  std::vector<Point> downstream;
  const double below = plans.size() > 1 ? plans[1].station : river.length();
  for (double s = 3 * in.cell; s <= below; s += in.cell) downstream.push_back(river.PointAt(s));
  if (!MeasureReservoir(in.dem, plans[0].line(), plans[0].centre, river.DirectionAt(0), pool,
                        downstream, &cut->reservoir, error)) {
    return false;
  }
  for (const Warning& w : cut->reservoir.warnings) cut->notices.push_back(w);
  return true;
}

// What the geometry file holds besides the cut lines.
void FillGeometry(const CutInputs& in, const Polyline& river, double pool, ValleyCut* cut) {
  ValleyGeometry& g = cut->geometry;
  g.terrain_path = in.dem.path();
  g.crs_wkt = in.dem.crs_wkt();
  g.horizontal_unit_m = in.u.h_m;
  g.vertical_unit_m = in.u.v_m;
  g.river_line = river.points();
  for (double s : river.along()) g.river_line_miles.push_back(in.u.miles(s));
  g.pool_elevation_ft = in.u.feet_v(pool);
  if (cut->reservoir.held) {
    g.reservoir_outline = cut->reservoir.outline;
    g.stage_storage = cut->reservoir.stage_storage;
  }
}

}  // namespace

bool CutValley(const Dem& dem, const CutOptions& options, ValleyCut* cut, std::string* error) {
  *cut = ValleyCut();
  const CutInputs in{dem,
                     options,
                     {dem.horizontal_unit_m(), dem.vertical_unit_m()},
                     std::min(dem.frame().dx, dem.frame().dy)};
  if (!CheckCutOptions(options, error)) return false;
  const double pool = options.pool_m / in.u.v_m;
  Polyline river;
  std::vector<Plan> plans;
  double height = 0;
  if (!RiverLine(in, &river, &cut->notices, error) ||
      !CutLinePlans(in, river, &plans, &cut->notices, error) ||
      !DamHeight(in, plans[0], pool, &height, error)) {
    return false;
  }
  if (options.cut_lines_path.empty() &&
      (!ReachOut(in, height, &plans, error) ||
       !ShortenCutLines(in, river, &plans, &cut->notices, error))) {
    return false;
  }
  std::unique_ptr<LandCover> cover;
  if (!options.landcover_path.empty()) {
    cover = LandCover::Open(options.landcover_path, dem.crs_wkt(), error);
    if (cover == nullptr) return false;
  }
  SectionGrounds grounds;
  if (!SectionProfiles(in, plans, pool, &grounds, &cut->dam_invert_ft, error) ||
      !CutSections(in, plans, grounds, cover.get(), cut, error) ||
      !CutReservoir(in, river, plans, pool, cut, error)) {
    return false;
  }
  FillGeometry(in, river, pool, cut);
  return true;
}

}  // namespace flumex::terrain
