// The ground of a flood map read from a terrain model a block of rows at a
// time.
#pragma once

#include "maps/flood_grids.h"
#include "terrain/dem.h"

namespace flumex::maps {

class DemGroundSource : public GroundSource {
 public:
  explicit DemGroundSource(const terrain::Dem& dem) : dem_(dem) {}
  const terrain::GridFrame& frame() const override { return dem_.frame(); }
  bool ReadRows(int row0, int rows, std::vector<double>& values, std::string& error) override;

 private:
  const terrain::Dem& dem_;
  terrain::Grid window_;
};

}  // namespace flumex::maps
