// Synthetic valleys with known answers for the flood map tests: a terrain
// written by a formula, straight cut lines across it and a sink that keeps
// every layer of the map whole.
#pragma once

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "maps/flood_grids.h"

namespace flumex::maps {

// A valley running east along y = 0 on a frame of `cols` x `rows` cells of
// `cell` units, its corner at (0, rows * cell / 2); the cut lines are the
// north-south lines x = xs[i] from y = +half_width (the left bank looking
// downstream) to y = -half_width; the river line runs along y = 0. Every
// coordinate is then moved by `origin` (z still takes the unmoved ones).
struct SyntheticValley {
  terrain::ValleyGeometry geometry;
  terrain::Grid ground;
};

inline SyntheticValley MakeValley(int cols, int rows, double cell, const std::vector<double>& xs,
                                  double half_width, const std::function<double(double, double)>& z,
                                  terrain::Point origin = {}) {
  SyntheticValley v;
  v.ground.frame = {origin.x, origin.y + rows * cell / 2, cell, cell, cols, rows};
  v.ground.values.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const terrain::Point p = {(c + 0.5) * cell, rows * cell / 2 - (r + 0.5) * cell};
      v.ground.at(c, r) = z(p.x, p.y);
    }
  }
  v.geometry.horizontal_unit_m = 0.3048;
  v.geometry.vertical_unit_m = 0.3048;
  v.geometry.river_line = {{origin.x + xs.front(), origin.y}, {origin.x + xs.back(), origin.y}};
  v.geometry.river_line_miles = {0.0, (xs.back() - xs.front()) / 5280.0};
  for (std::size_t i = 0; i < xs.size(); ++i) {
    terrain::CutLine cut;
    cut.section = static_cast<int>(i) + 1;
    cut.river_mile = (xs[i] - xs.front()) / 5280.0;
    cut.line = {{origin.x + xs[i], origin.y + half_width},
                {origin.x + xs[i], origin.y - half_width}};
    v.geometry.cut_lines.push_back(cut);
  }
  return v;
}

// Every section at the water surface given by ws(i), slope 0.001, n 0.05.
inline ValleyWater WaterOf(std::size_t sections, const std::function<double(std::size_t)>& ws) {
  ValleyWater w;
  for (std::size_t i = 0; i < sections; ++i) {
    SectionWater s;
    s.water_surface_ft = ws(i);
    s.friction_slope = 0.001;
    s.manning_n = 0.05;
    s.time_max_depth_h = 1.0 + static_cast<double>(i);
    w.sections.push_back(s);
  }
  return w;
}

// Keeps the whole of every layer.
class WholeMapSink : public MapSink {
 public:
  explicit WholeMapSink(const terrain::GridFrame& frame) : frame_(frame) {}
  bool WriteBlock(const MapBlock& block, std::string&) override {
    const std::size_t base =
        static_cast<std::size_t>(block.row0) * static_cast<std::size_t>(frame_.cols);
    auto put = [&](std::vector<float>& whole, const std::vector<float>& part) {
      if (part.empty()) return;
      whole.resize(cells(), std::nanf(""));
      std::copy(part.begin(), part.end(), whole.begin() + static_cast<std::ptrdiff_t>(base));
    };
    put(depth, block.depth);
    put(water_surface, block.water_surface);
    put(velocity, block.velocity);
    put(time_max_depth_h, block.time_max_depth_h);
    put(arrival_h, block.arrival_h);
    put(duration_h, block.duration_h);
    hazard.resize(cells(), 0);
    std::copy(block.hazard.begin(), block.hazard.end(),
              hazard.begin() + static_cast<std::ptrdiff_t>(base));
    ++blocks;
    return true;
  }
  std::size_t cells() const {
    return static_cast<std::size_t>(frame_.cols) * static_cast<std::size_t>(frame_.rows);
  }
  float Depth(int col, int row) const {
    return depth[static_cast<std::size_t>(row) * static_cast<std::size_t>(frame_.cols) +
                 static_cast<std::size_t>(col)];
  }

  std::vector<float> depth, water_surface, velocity, time_max_depth_h, arrival_h, duration_h;
  std::vector<std::uint8_t> hazard;
  int blocks = 0;

 private:
  terrain::GridFrame frame_;
};

}  // namespace flumex::maps
