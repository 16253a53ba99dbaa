// The flood map of one answer: two passes over the terrain by blocks of rows,
// the first marking the cells under the interpolated water surface, the
// second writing the layers of the cells connected to the river line.
#include "maps/flood_grids.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "core/units.h"
#include "maps/corridors.h"
#include "maps/hazard.h"

namespace flumex::maps {
namespace {

// Turns the water levels at the cut lines into map layers by visiting the grid cells between
// neighbouring cut lines, each with a position t that weighs the first line by 1 - t and the
// second by t. MapFlood checks the inputs, marks the cells under water in a mask of one byte per
// cell, runs FillConnected over it from the river line, then reads the ground again and hands the
// layers of the connected cells to the sink. The mask carries the result from one pass to the
// next. The fill must stand between them, because a cell can connect through rows further down the
// grid.
constexpr std::uint8_t kDry = 0;
constexpr std::uint8_t kWet = 1;        // under the water surface
constexpr std::uint8_t kConnected = 2;  // under it and reached from the river line

// NaN marks a cell without a value in the float layers; WriteBlock of a sink can test for it with
// isnan, since no computed depth of a wet cell is NaN.
float NoData() {
  return std::numeric_limits<float>::quiet_NaN();
}

// The stage hydrographs interpolated to one cell: arrival, duration and the
// time of the highest stage.
struct CellTimes {
  // The three times start at kNoValue, which the code below recognises with isnan; a time that is
  // never found keeps it.
  double arrival_h = kNoValue;
  double duration_h = kNoValue;
  double time_max_h = kNoValue;
};

// Walks the samples once, with `prev` holding how far the previous stage stood above the arrival
// level (ground plus arrival depth). Arrival is the first upward crossing, while the duration adds
// up separate periods above that level; a period still open at the last sample counts up to that
// sample. The stages of b are read by the index of a's times, which CheckInputs makes valid.
CellTimes TimesFromHydrographs(const SectionWater& a, const SectionWater& b, double t,
                               double ground_ft, double arrival_depth_ft) {
  CellTimes out;
  const std::vector<double>& time = a.time_h;
  double best = -std::numeric_limits<double>::infinity();
  double duration = 0;
  double prev = 0;
  for (std::size_t k = 0; k < time.size(); ++k) {
    const double stage = (1 - t) * a.stage_ft[k] + t * b.stage_ft[k];
    // The strict comparison keeps the earliest time when the highest stage occurs more than once.
    // The ground plays no part in it.
    if (stage > best) {
      best = stage;
      out.time_max_h = time[k];
    }
    const double over = stage - ground_ft - arrival_depth_ft;
    if (k == 0) {
      // Water already above the level at the first sample has no crossing to interpolate, so it
      // arrives at that sample's time.
      if (over > 0) out.arrival_h = time[0];
    } else {
      const double dt = time[k] - time[k - 1];
      if (prev > 0 && over > 0) {
        duration += dt;
      } else if (prev <= 0 && over > 0) {
        // The crossing is linear within the step: with prev = -1 ft, over = 3 ft and dt = 0.5 h it
        // lies 0.5 * 1 / 4 = 0.125 h after the earlier sample. Since prev <= 0 < over, the divisor
        // is above zero.
        const double crossing = time[k - 1] + dt * (-prev) / (over - prev);
        // A second rise after a dry spell adds to the duration but must not move the arrival.
        if (std::isnan(out.arrival_h)) out.arrival_h = crossing;
        duration += time[k] - crossing;
      } else if (prev > 0 && over <= 0) {
        // Falling from prev = 3 ft to over = -1 ft in 0.5 h, the water stays above the level for
        // 0.5 * 3 / 4 = 0.375 h of the step.
        duration += dt * prev / (prev - over);
      }
    }
    prev = over;
  }
  // A cell that never gets deeper than the arrival depth keeps kNoValue for the duration, not 0.
  if (!std::isnan(out.arrival_h)) out.duration_h = duration;
  return out;
}

// Establishes what the interpolation indexes by: one section per cut line, at least one pair of
// lines, and one shared time axis. It stops at the first failure, so `error` names one reason.
bool CheckInputs(const terrain::ValleyGeometry& geometry, const ValleyWater& water,
                 std::string& error) {
  const std::size_t n = geometry.cut_lines.size();
  if (n < 2) {
    error = "the geometry has " + std::to_string(n) + " cut lines; a map needs at least 2";
    return false;
  }
  if (water.sections.size() != n) {
    error = "the answer has " + std::to_string(water.sections.size()) +
            " sections but the geometry has " + std::to_string(n) + " cut lines";
    return false;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const std::string where = "section " + std::to_string(geometry.cut_lines[i].section);
    if (geometry.cut_lines[i].line.size() < 2) {
      error = where + ": the cut line has fewer than 2 points";
      return false;
    }
    const SectionWater& s = water.sections[i];
    // The negated comparisons also refuse a NaN slope or Manning n. A NaN water surface passes,
    // and the cells interpolated from it then stay dry, because the comparison with the ground in
    // pass 1 is false.
    if (!(s.friction_slope >= 0) || !(s.manning_n > 0) || std::isinf(s.water_surface_ft)) {
      error = where + ": the friction slope, Manning n or water surface is not usable";
      return false;
    }
    if (water.has_hydrographs) {
      const SectionWater& first = water.sections[0];
      // The times must be equal value for value with those of the first section;
      // TimesFromHydrographs pairs the stages of two sections by index alone.
      if (s.time_h != first.time_h || s.stage_ft.size() != s.time_h.size() || s.time_h.empty()) {
        error = where + ": the stage hydrograph is not on the times of the others";
        return false;
      }
    }
  }
  return true;
}

// The terrain's values in feet.
double FeetPerVerticalUnit(const terrain::ValleyGeometry& geometry) {
  // A terrain in metres gives 1 / 0.3048, about 3.281; one in feet gives 1.
  return geometry.vertical_unit_m / kMetresPerFoot;
}

// Calls cell(row_in_block, col, pair, t) for every corridor cell of a block.
template <typename CellFn>
void ForEachCorridorCell(const Corridors& corridors, const terrain::GridFrame& frame, int row0,
                         int rows, CellFn&& cell) {
  std::vector<CorridorSpan> spans;
  std::vector<int> owner;
  for (int r = 0; r < rows; ++r) {
    // The two vectors live outside the loop so that their storage can be reused from row to row.
    corridors.RowSpans(frame, row0 + r, spans, owner);
    for (const CorridorSpan& span : spans) {
      for (int col = span.col_begin; col < span.col_end; ++col) {
        // The position is taken at the cell's centre, and the row is that of the whole frame,
        // while the callback gets the row within the block.
        const double t = corridors.RelativePosition(span.pair, CellCentre(frame, col, row0 + r));
        cell(r, col, span.pair, t);
      }
    }
  }
}

std::string SectionList(const std::vector<int>& sections) {
  std::ostringstream out;
  for (std::size_t k = 0; k < sections.size(); ++k) out << (k ? ", " : "") << sections[k];
  return out.str();
}

}  // namespace

bool GridGroundSource::ReadRows(int row0, int rows, std::vector<double>& values,
                                std::string& error) {
  const terrain::GridFrame& f = grid_.frame;
  // The size of the values is checked too, because the iterators below would run past the end of a
  // vector that does not match the frame.
  if (row0 < 0 || rows < 0 || row0 + rows > f.rows ||
      grid_.values.size() != static_cast<std::size_t>(f.rows) * static_cast<std::size_t>(f.cols)) {
    error = "rows " + std::to_string(row0) + " to " + std::to_string(row0 + rows) +
            " lie outside the terrain";
    return false;
  }
  const auto begin = grid_.values.begin() + static_cast<std::ptrdiff_t>(row0) * f.cols;
  values.assign(begin, begin + static_cast<std::ptrdiff_t>(rows) * f.cols);
  return true;
}

std::vector<std::int64_t> RiverLineCells(const terrain::GridFrame& frame,
                                         const std::vector<terrain::Point>& river_line) {
  std::vector<std::int64_t> cells;
  // Half the shorter cell side keeps successive samples close enough that none jumps over a whole
  // cell: with 10 ft cells the step is 5 ft, and a 12 ft segment gets n = 3 parts of 4 ft.
  const double step = 0.5 * std::min(frame.dx, frame.dy);
  auto add = [&](terrain::Point p) {
    const double c = std::floor((p.x - frame.x0) / frame.dx);
    const double r = std::floor((frame.y0 - p.y) / frame.dy);
    // The range is tested on the doubles, before the casts, so a point far outside the frame is
    // dropped without overflowing an integer.
    if (c < 0 || r < 0 || c >= frame.cols || r >= frame.rows) return;
    const std::int64_t k = static_cast<std::int64_t>(r) * frame.cols + static_cast<std::int64_t>(c);
    // Dropping immediate repeats keeps the list short; the sort and unique at the end remove the
    // cells met again later along the line.
    if (cells.empty() || cells.back() != k) cells.push_back(k);
  };
  for (std::size_t k = 0; k + 1 < river_line.size(); ++k) {
    const terrain::Point a = river_line[k];
    const terrain::Point b = river_line[k + 1];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const int n = std::max(1, static_cast<int>(std::ceil(len / step)));
    for (int s = 0; s <= n; ++s) {
      const double f = static_cast<double>(s) / n;
      add({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)});
    }
  }
  if (river_line.size() == 1) add(river_line[0]);
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  return cells;
}

// Needs `from` and `to` to differ, since a filled cell is recognised by no longer holding `from`,
// and seeds that lie inside the frame. A seed that does not hold `from` is skipped, so a dry river
// cell starts nothing.
void FillConnected(const terrain::GridFrame& frame, const std::vector<std::int64_t>& seeds,
                   std::uint8_t from, std::uint8_t to, std::vector<std::uint8_t>& mask) {
  // Span filling: a run of a row is filled at once, then the rows above and
  // below are searched from one cell left of the run to one cell right.
  const int cols = frame.cols;
  auto at = [&](int col, int row) -> std::uint8_t& {
    return mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                static_cast<std::size_t>(col)];
  };
  std::vector<std::pair<int, int>> stack;
  for (std::int64_t k : seeds) {
    stack.emplace_back(static_cast<int>(k % cols), static_cast<int>(k / cols));
  }
  while (!stack.empty()) {
    const auto [col, row] = stack.back();
    stack.pop_back();
    // A cell can be stacked more than once before it is filled; the later entries end here.
    if (at(col, row) != from) continue;
    int left = col;
    int right = col;
    while (left > 0 && at(left - 1, row) == from) --left;
    while (right + 1 < cols && at(right + 1, row) == from) ++right;
    for (int c = left; c <= right; ++c) at(c, row) = to;
    for (int r : {row - 1, row + 1}) {
      if (r < 0 || r >= frame.rows) continue;
      const int c0 = std::max(0, left - 1);
      const int c1 = std::min(cols - 1, right + 1);
      for (int c = c0; c <= c1; ++c) {
        // One entry for each run of `from` cells is enough, as the run is widened when popped. For
        // columns 2 to 6 holding from, from, other, from, from, columns 2 and 5 are stacked.
        if (at(c, r) == from && (c == c0 || at(c - 1, r) != from)) stack.emplace_back(c, r);
      }
    }
  }
}

std::optional<FloodMapSummary> MapFlood(const terrain::ValleyGeometry& geometry,
                                        const ValleyWater& water, const MapOptions& options,
                                        GroundSource& ground, MapSink& sink, std::string& error) {
  if (!CheckInputs(geometry, water, error)) return std::nullopt;
  const terrain::GridFrame frame = ground.frame();
  if (frame.cols <= 0 || frame.rows <= 0 || !(frame.dx > 0) || !(frame.dy > 0)) {
    error = "the terrain's grid is empty";
    return std::nullopt;
  }
  const Corridors corridors(geometry.cut_lines);
  const double to_ft = FeetPerVerticalUnit(geometry);
  // A block of zero or fewer rows would keep the loops from advancing.
  const int block_rows = std::max(1, options.block_rows);
  const std::vector<SectionWater>& sections = water.sections;
  // With surfaces of 100 and 96 ft and t = 0.25 the result is 99 ft. Both passes use this one
  // expression, so a cell marked wet has a positive depth in pass 2.
  auto surface_at = [&](int pair, double t) {
    const std::size_t i = static_cast<std::size_t>(pair);
    return (1 - t) * sections[i].water_surface_ft + t * sections[i + 1].water_surface_ft;
  };

  // Pass 1: the cells under the water surface.
  std::vector<std::uint8_t> mask(
      static_cast<std::size_t>(frame.rows) * static_cast<std::size_t>(frame.cols), kDry);
  std::vector<double> g;
  for (int row0 = 0; row0 < frame.rows; row0 += block_rows) {
    const int rows = std::min(block_rows, frame.rows - row0);
    if (!ground.ReadRows(row0, rows, g, error)) return std::nullopt;
    const std::size_t base = static_cast<std::size_t>(row0) * static_cast<std::size_t>(frame.cols);
    ForEachCorridorCell(corridors, frame, row0, rows, [&](int r, int col, int pair, double t) {
      const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(frame.cols) +
                            static_cast<std::size_t>(col);
      // Ground without a value is NaN, which makes the comparison false and leaves the cell dry.
      // `k` counts within the block and `base + k` within the grid.
      if (surface_at(pair, t) - g[k] * to_ft > 0) mask[base + k] = kWet;
    });
  }
  FillConnected(frame, RiverLineCells(frame, geometry.river_line), kWet, kConnected, mask);

  // Pass 2: the layers of the connected cells.
  const double length_scale = options.si ? kMetresPerFoot : 1.0;
  const bool timed = water.has_hydrographs;
  FloodMapSummary summary;
  MapBlock block;
  block.cols = frame.cols;
  for (int row0 = 0; row0 < frame.rows; row0 += block_rows) {
    const int rows = std::min(block_rows, frame.rows - row0);
    if (!ground.ReadRows(row0, rows, g, error)) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(frame.cols);
    block.row0 = row0;
    block.rows = rows;
    // The block is reused, so each layer is refilled; otherwise dry cells would show the values of
    // the rows written before.
    block.depth.assign(n, NoData());
    block.water_surface.assign(n, NoData());
    block.velocity.assign(n, NoData());
    block.hazard.assign(n, 0);
    block.time_max_depth_h.assign(n, NoData());
    block.arrival_h.assign(timed ? n : 0, NoData());
    block.duration_h.assign(timed ? n : 0, NoData());
    const std::size_t base = static_cast<std::size_t>(row0) * static_cast<std::size_t>(frame.cols);
    ForEachCorridorCell(corridors, frame, row0, rows, [&](int r, int col, int pair, double t) {
      const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(frame.cols) +
                            static_cast<std::size_t>(col);
      if (mask[base + k] != kConnected) return;
      const SectionWater& a = sections[static_cast<std::size_t>(pair)];
      const SectionWater& b = sections[static_cast<std::size_t>(pair) + 1];
      const double ground_ft = g[k] * to_ft;
      const double surface = surface_at(pair, t);
      const double depth = surface - ground_ft;
      const double slope = (1 - t) * a.friction_slope + t * b.friction_slope;
      const double n_manning = (1 - t) * a.manning_n + t * b.manning_n;
      // Manning's velocity of the local depth, the section's flow spread by
      // conveyance: deep water runs faster than shallow.
      const double velocity =
          kManningCoefficient / n_manning * std::pow(depth, 2.0 / 3.0) * std::sqrt(slope);
      block.depth[k] = static_cast<float>(depth * length_scale);
      block.water_surface[k] = static_cast<float>(surface * length_scale);
      block.velocity[k] = static_cast<float>(velocity * length_scale);
      // The hazard is found from metres and metres per second whatever units the layers have, so
      // its class does not depend on options.si.
      block.hazard[k] =
          static_cast<std::uint8_t>(HazardOf(depth * kMetresPerFoot, velocity * kMetresPerFoot));
      if (timed) {
        const CellTimes times = TimesFromHydrographs(a, b, t, ground_ft, options.arrival_depth_ft);
        block.time_max_depth_h[k] = static_cast<float>(times.time_max_h);
        block.arrival_h[k] = static_cast<float>(times.arrival_h);
        block.duration_h[k] = static_cast<float>(times.duration_h);
      } else {
        block.time_max_depth_h[k] =
            static_cast<float>((1 - t) * a.time_max_depth_h + t * b.time_max_depth_h);
      }
      ++summary.wet_cells;
    });
    // Blocks handed over before a failure are not taken back; the sink has already had them.
    if (!sink.WriteBlock(block, error)) return std::nullopt;
  }

  const double unit_m = geometry.horizontal_unit_m;
  summary.flooded_area_m2 =
      static_cast<double>(summary.wet_cells) * frame.dx * frame.dy * unit_m * unit_m;
  // Tests for kConnected and not kWet, so a pond cut off from the river does not mark a section as
  // too short.
  summary.short_sections = SectionsReachedAtLineEnds(
      geometry, frame, [&](std::size_t k) { return mask[k] == kConnected; });
  if (auto w = SectionsTooShortWarning(summary.short_sections)) {
    summary.warnings.push_back(std::move(*w));
  }
  return summary;
}

std::vector<int> SectionsReachedAtLineEnds(const terrain::ValleyGeometry& geometry,
                                           const terrain::GridFrame& frame,
                                           const std::function<bool(std::size_t)>& wet) {
  std::vector<int> out;
  for (const terrain::CutLine& cut : geometry.cut_lines) {
    bool reached = false;
    for (const terrain::Point& end : {cut.line.front(), cut.line.back()}) {
      const int col = static_cast<int>(std::floor((end.x - frame.x0) / frame.dx));
      const int row = static_cast<int>(std::floor((frame.y0 - end.y) / frame.dy));
      // The end lies on the edge of the corridors, where its own cell's centre may fall outside
      // them, so the eight cells around it are looked at too. Both end points are read without a
      // test, so the cut line must have points.
      for (int r = row - 1; r <= row + 1; ++r) {
        for (int c = col - 1; c <= col + 1; ++c) {
          if (r < 0 || c < 0 || r >= frame.rows || c >= frame.cols) continue;
          const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(frame.cols) +
                                static_cast<std::size_t>(c);
          if (wet(k)) reached = true;
        }
      }
    }
    if (reached) out.push_back(cut.section);
  }
  return out;
}

std::optional<Warning> SectionsTooShortWarning(const std::vector<int>& sections) {
  if (sections.empty()) return std::nullopt;
  Warning w;
  w.code = "map_sections_too_short";
  w.level = WarningLevel::kWarning;
  for (int s : sections) w.values.emplace_back("section", s);
  w.sentence = "The flood reaches the end of the cut line of section" +
               std::string(sections.size() > 1 ? "s " : " ") + SectionList(sections) +
               ": the sections are too short for this flood and the map stops at the "
               "lines' ends.";
  return w;
}

}  // namespace flumex::maps
