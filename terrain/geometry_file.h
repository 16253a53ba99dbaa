// The geometry GeoPackage written beside a data set cut from a terrain model:
// layers river_line (measured in river miles), cross_sections, dam,
// reservoir, stage_storage and settings (terrain, coordinate system, units
// and the options used).
#pragma once

#include <string>

#include "terrain/valley_geometry.h"

namespace flumex::terrain {

// Writes the geometry to path as a whole file: an old file stays as it was
// until the new one is complete. False with a message naming the path.
bool WriteValleyGeometry(const ValleyGeometry& geometry, const std::string& path,
                         std::string* error);

// Reads a geometry GeoPackage written by WriteValleyGeometry. False with a
// message naming the file and the layer or field that is missing or wrong.
bool ReadValleyGeometry(const std::string& path, ValleyGeometry* geometry, std::string* error);

// The geometry file of a data set: its name with ".geo.gpkg" in place of its
// extension ("valley.dat" -> "valley.geo.gpkg").
std::string GeometryPathFor(const std::string& data_set_path);

}  // namespace flumex::terrain
