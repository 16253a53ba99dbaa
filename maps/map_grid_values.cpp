// Map grids read back through GDAL.
#include "maps/map_grid_values.h"

#include <gdal_priv.h>

#include <cmath>
#include <limits>

#include "terrain/gdal_support.h"

namespace flumex::maps {

// Loads the first band of a raster whole as floats, takes its place from the geotransform and
// turns NoData into NaN, so callers need no marker value.
std::optional<MapGridValues> ReadMapGridValues(const std::string& path, std::string& error) {
  terrain::RegisterGdalDrivers();
  terrain::QuietGdalErrors quiet;
  terrain::GdalDatasetPtr grid(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  if (grid == nullptr || grid->GetRasterCount() < 1) {
    error = path + ": cannot be opened as a grid" + terrain::GdalCause();
    return std::nullopt;
  }
  MapGridValues values;
  double transform[6] = {0, 1, 0, 0, 0, -1};
  grid->GetGeoTransform(transform);
  // A north-up raster stores a negative row step, so -2 becomes a cell height of 2. The rotation
  // terms are not carried over.
  values.frame = {transform[0],  transform[3],           transform[1],
                  -transform[5], grid->GetRasterXSize(), grid->GetRasterYSize()};
  const auto cols = static_cast<std::size_t>(values.frame.cols);
  const auto rows = static_cast<std::size_t>(values.frame.rows);
  values.cells.resize(cols * rows);
  GDALRasterBand* band = grid->GetRasterBand(1);
  if (band->RasterIO(GF_Read, 0, 0, values.frame.cols, values.frame.rows, values.cells.data(),
                     values.frame.cols, values.frame.rows, GDT_Float32, 0, 0, nullptr) != CE_None) {
    error = path + ": cannot be read" + terrain::GdalCause();
    return std::nullopt;
  }
  int has_nodata = 0;
  const double nodata = band->GetNoDataValue(&has_nodata);
  if (has_nodata != 0) {
    // The marker is narrowed to float because the cells are: a double 0.1 would never equal the
    // float read from the file. A NaN marker matches nothing here, but its cells are NaN already.
    const auto missing = static_cast<float>(nodata);
    for (float& v : values.cells) {
      if (v == missing) v = std::numeric_limits<float>::quiet_NaN();
    }
  }
  return values;
}

}  // namespace flumex::maps
