// Rows of a terrain model for the flood map.
#include "maps/dem_ground.h"

namespace flumex::maps {

// Reads a block of full-width rows through the terrain model and treats a window of any other size
// as an error.
bool DemGroundSource::ReadRows(int row0, int rows, std::vector<double>& values,
                               std::string& error) {
  const terrain::GridFrame& f = dem_.frame();
  if (!dem_.ReadWindow(0, row0, f.cols, rows, &window_, &error)) return false;
  if (window_.frame.cols != f.cols || window_.frame.rows != rows) {
    error = dem_.path() + ": rows " + std::to_string(row0) + " to " + std::to_string(row0 + rows) +
            " lie outside the terrain";
    return false;
  }
  // Swapping avoids a copy; the caller's old buffer stays in window_.
  values.swap(window_.values);
  return true;
}

}  // namespace flumex::maps
