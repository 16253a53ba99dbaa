// The flood on the terrain from a one-dimensional answer: the water surface
// between neighbouring cut lines, depth, local velocity, hazard and times for
// every cell, computed by blocks of rows so a large terrain is never held
// whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/warning.h"
#include "maps/section_water.h"
#include "terrain/valley_geometry.h"

namespace flumex::maps {

// Where the ground elevations come from, a block of rows at a time.
class GroundSource {
 public:
  virtual ~GroundSource() = default;
  virtual const terrain::GridFrame& frame() const = 0;
  // The ground of rows [row0, row0 + rows) row-major into `values`, in the
  // terrain's vertical units, NaN where the terrain has no value; false with
  // the reason in `error` when the terrain cannot be read.
  virtual bool ReadRows(int row0, int rows, std::vector<double>& values, std::string& error) = 0;
};

// A terrain held in memory.
class GridGroundSource : public GroundSource {
 public:
  explicit GridGroundSource(const terrain::Grid& grid) : grid_(grid) {}
  const terrain::GridFrame& frame() const override { return grid_.frame; }
  bool ReadRows(int row0, int rows, std::vector<double>& values, std::string& error) override;

 private:
  const terrain::Grid& grid_;
};

struct MapOptions {
  bool si = false;                // metres and m/s in the grids; feet and ft/s otherwise
  double arrival_depth_ft = 1.0;  // ft, depth at which water has arrived
  int block_rows = 256;           // rows computed at a time
};

// One block of rows of every map layer, in the units of MapOptions; NaN (0 for
// the hazard) outside the flood.
struct MapBlock {
  int row0 = 0;
  int rows = 0;
  int cols = 0;
  std::vector<float> depth;             // ft or m
  std::vector<float> water_surface;     // ft-msl or m
  std::vector<float> velocity;          // ft/s or m/s
  std::vector<std::uint8_t> hazard;     // HazardClass
  std::vector<float> time_max_depth_h;  // hours after the start of the breach
  std::vector<float> arrival_h;         // hours, with stage hydrographs only (else empty)
  std::vector<float> duration_h;        // hours, with stage hydrographs only (else empty)
};

// Takes the blocks in order from the top row down.
class MapSink {
 public:
  virtual ~MapSink() = default;
  virtual bool WriteBlock(const MapBlock& block, std::string& error) = 0;
};

struct FloodMapSummary {
  std::int64_t wet_cells = 0;
  double flooded_area_m2 = 0;       // m2, wet cells times the cell's area
  std::vector<int> short_sections;  // sections whose cut line the flood reaches at an end
  std::vector<Warning> warnings;
};

// Maps the answer `water` (one entry per cut line of `geometry`) on the
// ground. The water surface of a cell between cut lines i and i+1 is
// (1 - t) WS(i) + t WS(i+1), t its relative position; a cell is wet where it
// stands above the ground and connects (8 neighbours) through wet cells to
// the river line. nullopt with the reason in `error` when the inputs do not
// fit together, the terrain cannot be read or the sink fails.
std::optional<FloodMapSummary> MapFlood(const terrain::ValleyGeometry& geometry,
                                        const ValleyWater& water, const MapOptions& options,
                                        GroundSource& ground, MapSink& sink, std::string& error);

// The sections whose cut line ends in (or beside) a cell for which `wet`
// holds (the cell's index row * cols + col): the sections too short for the
// flood.
std::vector<int> SectionsReachedAtLineEnds(const terrain::ValleyGeometry& geometry,
                                           const terrain::GridFrame& frame,
                                           const std::function<bool(std::size_t)>& wet);

// The warning naming the sections too short for the flood; nullopt when
// there is none.
std::optional<Warning> SectionsTooShortWarning(const std::vector<int>& sections);

// The cells of the frame the river line passes through, as row * cols + col.
std::vector<std::int64_t> RiverLineCells(const terrain::GridFrame& frame,
                                         const std::vector<terrain::Point>& river_line);

// Marks, in `mask` (frame.rows * frame.cols, row-major), every cell holding
// `from` that connects through 8 neighbours holding `from` to a seed cell, by
// setting it to `to`.
void FillConnected(const terrain::GridFrame& frame, const std::vector<std::int64_t>& seeds,
                   std::uint8_t from, std::uint8_t to, std::vector<std::uint8_t>& mask);

}  // namespace flumex::maps
