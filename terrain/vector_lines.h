// Lines drawn in any vector file GDAL reads (GeoJSON, GeoPackage, Shapefile,
// KML, ...), in any coordinate system, brought into the terrain's.
#pragma once

#include <string>
#include <vector>

#include "terrain/valley_geometry.h"

namespace flumex::terrain {

// Every line of every layer (the parts of a multi-line each count), in file
// order, transformed to the system of target_wkt. False with a message
// naming the file when it cannot be read, has no coordinate system (other
// than GeoJSON and KML, which are longitude and latitude) or holds no line.
bool ReadVectorLines(const std::string& path, const std::string& target_wkt,
                     std::vector<std::vector<Point>>* lines, std::string* error);

}  // namespace flumex::terrain
