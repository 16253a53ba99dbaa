// The files of a flood map in a folder: the grids as Cloud-Optimised
// GeoTIFFs, the GeoPackage of extent, depth classes, cut lines, river line
// and point of interest, the extent as GeoJSON (WGS 84) and as KML.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/safe_write.h"
#include "maps/flood_grids.h"
#include "maps/probability_maps.h"
#include "maps/structures.h"

namespace flumex::maps {

inline constexpr float kGridNoData = -9999.0f;  // the grids' NoData value
inline constexpr int kKmlMostVertices = 10000;  // vertices Google Earth still draws at ease

struct MapFolderOptions {
  MapOptions map;
  int poi_section = 0;  // section of the point of interest (1-based), 0 for none
  // Structures to give the flood at (with `structures` layer and
  // structures.csv), none when null.
  const std::vector<Structure>* structures = nullptr;
  double warning_delay_h = 0;  // hours from the breach to the warning
  // Each file flushed to disk on its own, or only renamed into place for
  // the caller to flush (a batch).
  Durability durability = Durability::kSynced;
};

struct MapFolderResult {
  FloodMapSummary summary;
  std::vector<std::string> files;  // every file written, folder included
  int extent_polygons = 0;
  double extent_area_m2 = 0;               // m2, area of the extent polygons
  int kml_vertices = 0;                    // vertices of the simplified extent
  std::vector<StructureFlood> structures;  // with MapFolderOptions::structures
  PeopleAtRisk people;
};

// Maps `water` on the terrain and writes depth.tif, water_surface.tif,
// velocity.tif, hazard.tif, time_max_depth_h.tif (with stage hydrographs also
// arrival_h.tif and duration_h.tif), flood.gpkg, extent.geojson,
// extent.kml (and structures.csv with structures) into `folder` (made when missing), each through a
// temporary renamed into place. nullopt with the reason in `error`.
std::optional<MapFolderResult> WriteFloodMapFolder(const std::string& folder,
                                                   const terrain::ValleyGeometry& geometry,
                                                   const ValleyWater& water,
                                                   const MapFolderOptions& options,
                                                   GroundSource& ground, std::string& error);

// Writes probability.tif, depth_p50.tif, depth_p95.tif and flood.gpkg with
// the probability contours (polygons of the cells flooded by at least 1, 10,
// 50 and 90 % of the members) into `folder`.
std::optional<std::vector<std::string>> WriteProbabilityFolder(
    const std::string& folder, const terrain::ValleyGeometry& geometry,
    const ProbabilityGrids& grids, bool si, std::string& error,
    Durability durability = Durability::kSynced);

}  // namespace flumex::maps
