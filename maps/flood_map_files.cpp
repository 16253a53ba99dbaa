// The files of a flood map: grids streamed by blocks into in-memory tiled
// GeoTIFFs, copied as Cloud-Optimised GeoTIFFs; the extent and depth classes
// polygonised (8 neighbours, as the wet cells connect) into the GeoPackage,
// the GeoJSON and the simplified KML.
#include "maps/flood_map_files.h"

#include <cpl_string.h>
#include <gdal_alg.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/safe_write.h"
#include "maps/corridors.h"
#include "maps/depth_classes.h"
#include "maps/memory_files.h"
#include "terrain/gdal_support.h"

namespace flumex::maps {
namespace {

using terrain::GdalDatasetPtr;

// Writes a flood map to disk as grids and vector files, building the GDAL files in memory and then
// placing them in the folder. WriteFloodMapFolder runs MapFlood into a GridFilesSink, which fills
// the grid files and two byte masks; the grids are copied out first, then the masks become
// polygons. WriteFloodGeoPackage must run before the GeoJSON and KML writers, since it gathers the
// extent they draw. WriteProbabilityFolder follows the same path for an ensemble's grids, with one
// mask per contour level. Failures return false or an empty result with the reason in `error`, and
// files already placed stay there.
std::unique_ptr<OGRSpatialReference> SpatialReference(const std::string& wkt) {
  auto srs = std::make_unique<OGRSpatialReference>();
  if (srs->importFromWkt(wkt.c_str()) != OGRERR_NONE) return nullptr;
  srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return srs;
}

// The traditional axis order makes x the longitude and y the latitude; EPSG:4326 itself puts
// latitude first, which would swap the coordinates in the KML.
std::unique_ptr<OGRSpatialReference> Wgs84() {
  auto srs = std::make_unique<OGRSpatialReference>();
  srs->importFromEPSG(4326);
  srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  return srs;
}

// A one-band grid on the terrain's frame, a tiled compressed GeoTIFF in
// memory (`path`) or a plain memory grid (empty path).
GdalDatasetPtr CreateGrid(const std::string& path, const terrain::GridFrame& frame,
                          GDALDataType type, const OGRSpatialReference* srs, double nodata,
                          const char* unit) {
  // An empty path selects the MEM driver, for which the tiling and compression options below are
  // left out.
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(path.empty() ? "MEM" : "GTiff");
  if (driver == nullptr) return nullptr;
  CPLStringList options;
  if (!path.empty()) {
    options.SetNameValue("TILED", "YES");
    options.SetNameValue("BLOCKXSIZE", "256");
    options.SetNameValue("BLOCKYSIZE", "256");
    options.SetNameValue("COMPRESS", "DEFLATE");
    // Lets GDAL switch to BigTIFF when the file might pass the 4 GB limit of a classic TIFF; with
    // compression the final size is not known beforehand.
    options.SetNameValue("BIGTIFF", "IF_SAFER");
  }
  GdalDatasetPtr grid(
      driver->Create(path.c_str(), frame.cols, frame.rows, 1, type, options.List()));
  if (grid == nullptr) return nullptr;
  // The origin is the top left corner and the row step is negative, so row 0 is the northernmost,
  // the same order as the blocks.
  double transform[6] = {frame.x0, frame.dx, 0, frame.y0, 0, -frame.dy};
  grid->SetGeoTransform(transform);
  if (srs != nullptr) grid->SetSpatialRef(srs);
  GDALRasterBand* band = grid->GetRasterBand(1);
  band->SetNoDataValue(nodata);
  if (unit != nullptr) band->SetUnitType(unit);
  return grid;
}

// One grid file of the map and the layer of the blocks it takes.
struct GridLayer {
  // The name serves for the file in memory and for the one in the folder.
  const char* file;
  std::vector<float> MapBlock::*values;  // null for the hazard
  // Written as the band's unit; null leaves the band without one, as for the hazard classes.
  const char* unit_us;
  const char* unit_si;
  // True for layers that MapBlock leaves empty without stage hydrographs; their files are then not
  // made.
  bool timed_only;
};

// The position in this table is also the index into GridFilesSink's grids, so the sink and the
// copying loop of WriteFloodMapFolder must go through it in the same order.
const std::array<GridLayer, 7> kGridLayers = {{
    {"depth.tif", &MapBlock::depth, "ft", "m", false},
    {"water_surface.tif", &MapBlock::water_surface, "ft", "m", false},
    {"velocity.tif", &MapBlock::velocity, "ft/s", "m/s", false},
    {"hazard.tif", nullptr, nullptr, nullptr, false},
    {"time_max_depth_h.tif", &MapBlock::time_max_depth_h, "h", "h", false},
    {"arrival_h.tif", &MapBlock::arrival_h, "h", "h", true},
    {"duration_h.tif", &MapBlock::duration_h, "h", "h", true},
}};

// Streams the blocks into the grids, and into the wet and depth-class
// masks the polygons are made from.
class GridFilesSink : public MapSink {
 public:
  // A constructor has no result to return, so a grid that cannot be made is noted in failed_, and
  // the caller must look at failed() before passing any block. If several fail, the last one is
  // named.
  GridFilesSink(const MemoryFolder& folder, const terrain::GridFrame& frame,
                const OGRSpatialReference& srs, bool si, bool timed)
      : si_(si) {
    for (const GridLayer& layer : kGridLayers) {
      if (layer.timed_only && !timed) {
        // A null entry takes the place of a layer that is left out, which keeps the later indices
        // in step with kGridLayers.
        grids_.emplace_back();
        continue;
      }
      const bool byte = layer.values == nullptr;
      // The hazard is stored as bytes with 0 as its nodata value, matching the 0 that MapBlock
      // holds outside the flood; the float layers use kGridNoData.
      grids_.push_back(CreateGrid(folder.Path(layer.file), frame, byte ? GDT_Byte : GDT_Float32,
                                  &srs, byte ? 0.0 : kGridNoData,
                                  si ? layer.unit_si : layer.unit_us));
      if (grids_.back() == nullptr) failed_ = layer.file;
    }
    // The masks are plain memory grids: they serve as input for the polygons and are not written
    // as files.
    wet_ = CreateGrid("", frame, GDT_Byte, &srs, 0, nullptr);
    classes_ = CreateGrid("", frame, GDT_Byte, &srs, 0, nullptr);
    if (wet_ == nullptr || classes_ == nullptr) failed_ = "the extent's mask";
  }

  const std::string& failed() const { return failed_; }
  // Null for a layer that was left out, so callers must test it.
  GDALDataset* grid(std::size_t k) const { return grids_[k].get(); }
  GDALDataset* wet() const { return wet_.get(); }
  GDALDataset* classes() const { return classes_.get(); }

  // Writes the block's rows into each grid that exists, then derives both masks from the depth
  // layer. Rows land at block.row0, so the result does not depend on how the map was cut into
  // blocks. The first failed write ends the call.
  bool WriteBlock(const MapBlock& block, std::string& error) override {
    const std::size_t n =
        static_cast<std::size_t>(block.rows) * static_cast<std::size_t>(block.cols);
    for (std::size_t k = 0; k < kGridLayers.size(); ++k) {
      GDALDataset* grid = grids_[k].get();
      if (grid == nullptr) continue;
      const GridLayer& layer = kGridLayers[k];
      if (layer.values == nullptr) {
        // RasterIO takes a pointer to non-const data for reading and writing alike; with GF_Write
        // it only reads the buffer, so the cast changes nothing in the block.
        if (!Put(grid, block, const_cast<std::uint8_t*>(block.hazard.data()), GDT_Byte, error)) {
          return false;
        }
        continue;
      }
      const std::vector<float>& values = block.*layer.values;
      buffer_.resize(n);
      // NaN is replaced by the number declared as nodata, in a copy because the block is const and
      // goes on to the next sink.
      for (std::size_t i = 0; i < n; ++i)
        buffer_[i] = std::isnan(values[i]) ? kGridNoData : values[i];
      if (!Put(grid, block, buffer_.data(), GDT_Float32, error)) return false;
    }
    wet_mask_.resize(n);
    class_mask_.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
      const float d = block.depth[i];
      const bool wet = !std::isnan(d);
      wet_mask_[i] = wet ? 1 : 0;
      // Dry cells get 0, which Polygonise leaves out. The depth is in the map's units already, so
      // the class limits must be those of the same units.
      const int cls = wet ? DepthClassOf(static_cast<double>(d), si_) : 0;
      class_mask_[i] = static_cast<std::uint8_t>(cls);
    }
    return Put(wet_.get(), block, wet_mask_.data(), GDT_Byte, error) &&
           Put(classes_.get(), block, class_mask_.data(), GDT_Byte, error);
  }

 private:
  static bool Put(GDALDataset* grid, const MapBlock& block, void* data, GDALDataType type,
                  std::string& error) {
    // The buffer holds exactly the block's cells, so no resampling takes place, and the zero
    // spacings tell GDAL that the values are packed row after row.
    if (grid->GetRasterBand(1)->RasterIO(GF_Write, 0, block.row0, block.cols, block.rows, data,
                                         block.cols, block.rows, type, 0, 0, nullptr) != CE_None) {
      error = "GDAL could not store rows " + std::to_string(block.row0) + " to " +
              std::to_string(block.row0 + block.rows) + terrain::GdalCause();
      return false;
    }
    return true;
  }

  // Must be the setting the blocks were computed with, as the depth classes are looked up with it.
  bool si_;
  // One entry per kGridLayers row, null where the layer was left out.
  std::vector<GdalDatasetPtr> grids_;
  GdalDatasetPtr wet_;
  GdalDatasetPtr classes_;
  // This buffer and the two masks below hold one block and are kept between calls to reuse their
  // storage.
  std::vector<float> buffer_;
  std::vector<std::uint8_t> wet_mask_;
  std::vector<std::uint8_t> class_mask_;
  // Empty as long as all the grids could be made.
  std::string failed_;
};

// The layer belongs to the file and must not be used after the file is closed. Fields get their
// indices in the order given, which Polygonise and WriteStructuresLayer rely on. Null means that
// the layer or one of its fields could not be made.
OGRLayer* NewLayer(GDALDataset& file, const char* name, OGRSpatialReference& srs,
                   OGRwkbGeometryType type,
                   const std::vector<std::pair<const char*, OGRFieldType>>& fields,
                   char** options = nullptr) {
  OGRLayer* layer = file.CreateLayer(name, &srs, type, options);
  if (layer == nullptr) return nullptr;
  for (const auto& [field, field_type] : fields) {
    OGRFieldDefn defn(field, field_type);
    if (layer->CreateField(&defn) != OGRERR_NONE) return nullptr;
  }
  return layer;
}

// Polygons of the connected cells of equal nonzero value of `band`, the
// value written in field 0.
bool Polygonise(GDALRasterBand* band, OGRLayer* layer) {
  CPLStringList options;
  // Joining cells that touch at a corner keeps a flood that FillConnected treats as one piece from
  // falling apart into several polygons.
  options.SetNameValue("8CONNECTED", "8");
  // The band is given a second time as its own mask, so cells of value 0 make no polygon. The 0 is
  // the field index, so the layer's first field must be the one for the value.
  return GDALPolygonize(band, band, OGRLayer::ToHandle(layer), 0, options.List(), nullptr,
                        nullptr) == CE_None;
}

// Counts points ring by ring and goes into collections by calling itself. The closing point of a
// ring is counted too, so a single square cell has 5. Other geometry types count as 1.
int VertexCount(const OGRGeometry* g) {
  switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon: {
      const OGRPolygon* p = g->toPolygon();
      int n = 0;
      for (const OGRLinearRing* ring : *p) n += ring->getNumPoints();
      return n;
    }
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      int n = 0;
      for (const OGRGeometry* part : *g->toGeometryCollection()) n += VertexCount(part);
      return n;
    }
    case wkbLineString:
      return g->toLineString()->getNumPoints();
    default:
      return 1;
  }
}

OGRLineString LineOf(const std::vector<terrain::Point>& points) {
  OGRLineString line;
  for (const terrain::Point& p : points) line.addPoint(p.x, p.y);
  return line;
}

// Hands every block to each of two sinks.
class TeeSink : public MapSink {
 public:
  // The second sink may be null, for a map without structures. Neither sink is owned, so both must
  // outlive this object.
  TeeSink(MapSink& a, MapSink* b) : a_(a), b_(b) {}
  bool WriteBlock(const MapBlock& block, std::string& error) override {
    // If the first sink fails, the second does not get the block.
    return a_.WriteBlock(block, error) && (b_ == nullptr || b_->WriteBlock(block, error));
  }

 private:
  MapSink& a_;
  MapSink* b_;
};

// Expects `floods` in the order of `structures`, one for each, as they are paired by index. Dry
// structures are written too, with their position and population, so the layer lists the whole
// inventory.
bool WriteStructuresLayer(GDALDataset& gpkg, OGRSpatialReference& srs,
                          const std::vector<Structure>& structures,
                          const std::vector<StructureFlood>& floods, bool si) {
  OGRLayer* layer = NewLayer(gpkg, "structures", srs, wkbPoint,
                             {{"source_id", OFTInteger64},
                              {"population", OFTReal},
                              {"wet", OFTInteger},
                              {si ? "depth_m" : "depth_ft", OFTReal},
                              {si ? "velocity_m_s" : "velocity_ft_s", OFTReal},
                              {si ? "dv_m2_s" : "dv_ft2_s", OFTReal},
                              {"hazard", OFTString},
                              {"severity", OFTString},
                              {"time_max_depth_h", OFTReal},
                              {"arrival_h", OFTReal},
                              {"warning", OFTString}});
  if (layer == nullptr) return false;
  for (std::size_t s = 0; s < structures.size(); ++s) {
    const StructureFlood& f = floods[s];
    OGRFeature feature(layer->GetLayerDefn());
    OGRPoint at(structures[s].at.x, structures[s].at.y);
    feature.SetGeometry(&at);
    feature.SetField("source_id", static_cast<GIntBig>(structures[s].id));
    feature.SetField("population", structures[s].population);
    feature.SetField("wet", f.wet ? 1 : 0);
    // For a dry structure the flood fields are left unset and so read as null, which keeps them
    // apart from a depth of 0.
    if (f.wet) {
      // Fields 3, 4 and 5 are set by number because their names change with the units; moving a
      // field in the list above would send these values to the wrong column.
      feature.SetField(3, f.depth);
      feature.SetField(4, f.velocity);
      feature.SetField(5, f.dv);
      feature.SetField("hazard", ("H" + std::to_string(f.hazard)).c_str());
      feature.SetField("severity", f.severity_medium ? "medium" : "low");
      // A missing time is left null in the same way; NaN does not go into the table.
      if (!std::isnan(f.time_max_depth_h)) feature.SetField("time_max_depth_h", f.time_max_depth_h);
      if (!std::isnan(f.arrival_h)) feature.SetField("arrival_h", f.arrival_h);
      feature.SetField("warning", kWarningClassNames[static_cast<std::size_t>(f.warning)]);
    }
    if (layer->CreateFeature(&feature) != OGRERR_NONE) return false;
  }
  return true;
}

// Sets `error` to what GDAL could not write into `path`, and why.
bool GdalWriteFailed(const std::string& path, const char* what, std::string& error) {
  // Returns false so that a caller can set the reason and leave in one statement. It is to be
  // called right after the failure, while GDAL's last message still belongs to it.
  error = path + ": GDAL could not write " + what + terrain::GdalCause();
  return false;
}

// A new vector file of the GDAL driver `driver_name` at `memory_path`, null
// when the driver is missing or refuses.
GdalDatasetPtr CreateVectorFile(const char* driver_name, const std::string& memory_path) {
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(driver_name);
  // A vector file has no raster, hence the zero size and zero bands.
  return GdalDatasetPtr(driver == nullptr
                            ? nullptr
                            : driver->Create(memory_path.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
}

// The extent and depth-class polygons of the wet and class grids, each
// extent polygon with its area (also added to `result` and gathered in
// `all_extent`), each class with its depth range. The GeoPackage's
// transaction is started here, after the polygonising.
bool WriteAreaLayers(GDALDataset& gpkg, const std::string& gpkg_path, OGRSpatialReference& srs,
                     GridFilesSink& grids, double unit_m, bool si, MapFolderResult& result,
                     OGRMultiPolygon& all_extent, std::string& error) {
  OGRLayer* extent =
      NewLayer(gpkg, "extent", srs, wkbPolygon, {{"wet", OFTInteger}, {"area_m2", OFTReal}});
  // Field 0 is "wet" here and "class" in the next layer, so the polygons carry the mask's value
  // there: 1 for the extent, the class number for the depth classes.
  if (extent == nullptr || !Polygonise(grids.wet()->GetRasterBand(1), extent)) {
    return GdalWriteFailed(gpkg_path, "the extent polygons", error);
  }
  OGRLayer* classes = NewLayer(gpkg, "depth_classes", srs, wkbPolygon,
                               {{"class", OFTInteger}, {"depth_range", OFTString}});
  if (classes == nullptr || !Polygonise(grids.classes()->GetRasterBand(1), classes)) {
    return GdalWriteFailed(gpkg_path, "the depth-class polygons", error);
  }
  // The transaction is left open on return and covers the layers that follow; WriteFloodGeoPackage
  // commits it.
  gpkg.StartTransaction();
  for (auto& feature : *extent) {
    const OGRGeometry* g = feature->GetGeometryRef();
    // The polygon's area is in squared units of the coordinate system. A single 10 ft cell has 100
    // ft2, and with unit_m = 0.3048 that is about 9.29 m2.
    const double area = g->toPolygon()->get_Area() * unit_m * unit_m;
    feature->SetField("area_m2", area);
    result.extent_area_m2 += area;
    ++result.extent_polygons;
    // The collection takes a copy, so the geometry stays with its feature, which still has to be
    // written back.
    all_extent.addGeometry(g);
    if (extent->SetFeature(feature.get()) != OGRERR_NONE)
      return GdalWriteFailed(gpkg_path, "an extent polygon", error);
  }
  for (auto& feature : *classes) {
    // The class number stored by Polygonise is read back to look up its range, in the units the
    // mask was made with.
    feature->SetField("depth_range", DepthRange(feature->GetFieldAsInteger("class"), si).c_str());
    if (classes->SetFeature(feature.get()) != OGRERR_NONE)
      return GdalWriteFailed(gpkg_path, "a depth class", error);
  }
  return true;
}

// The cut lines with their sections' results, the point of interest where
// its cut line crosses the river line, and the river line with its length.
bool WriteLineLayers(GDALDataset& gpkg, const std::string& gpkg_path, OGRSpatialReference& srs,
                     const terrain::ValleyGeometry& geometry, const ValleyWater& water,
                     const MapFolderOptions& options, const std::vector<int>& short_sections,
                     std::string& error) {
  std::vector<std::pair<const char*, OGRFieldType>> cut_fields = {
      {"section", OFTInteger}, {"river_mile", OFTReal}, {"too_short", OFTInteger}};
  if (!water.sections.empty()) {
    // The result columns are named after the first section, so the other sections need the same
    // names. The pointers refer to strings inside `water`, which outlives their use here.
    for (const auto& [name, value] : water.sections[0].results)
      cut_fields.emplace_back(name.c_str(), OFTReal);
  }
  OGRLayer* cuts = NewLayer(gpkg, "cut_lines", srs, wkbLineString, cut_fields);
  OGRLayer* river = NewLayer(gpkg, "river_line", srs, wkbLineString, {{"length_miles", OFTReal}});
  OGRLayer* poi = NewLayer(gpkg, "point_of_interest", srs, wkbPoint,
                           {{"section", OFTInteger}, {"river_mile", OFTReal}});
  if (cuts == nullptr || river == nullptr || poi == nullptr)
    return GdalWriteFailed(gpkg_path, "the lines", error);
  for (std::size_t i = 0; i < geometry.cut_lines.size(); ++i) {
    const terrain::CutLine& cut = geometry.cut_lines[i];
    OGRFeature f(cuts->GetLayerDefn());
    OGRLineString line = LineOf(cut.line);
    f.SetGeometry(&line);
    f.SetField("section", cut.section);
    f.SetField("river_mile", cut.river_mile);
    // Takes the section numbers MapFlood collected, so the layer marks the same sections as the
    // warning.
    f.SetField("too_short",
               std::count(short_sections.begin(), short_sections.end(), cut.section) > 0 ? 1 : 0);
    // A value the section does not have (the flood times of a section not
    // flooded) is null, as in the run's results.
    for (const auto& [name, value] : water.sections[i].results) {
      if (std::isnan(value)) {
        f.SetFieldNull(f.GetFieldIndex(name.c_str()));
      } else {
        f.SetField(name.c_str(), value);
      }
    }
    if (cuts->CreateFeature(&f) != OGRERR_NONE)
      return GdalWriteFailed(gpkg_path, "a cut line", error);
    // If no cut line has the chosen section, the point layer stays empty and this is not an error.
    if (cut.section == options.poi_section) {
      OGRFeature p(poi->GetLayerDefn());
      const terrain::Point crossing = RiverCrossing(cut.line, geometry.river_line);
      OGRPoint at(crossing.x, crossing.y);
      p.SetGeometry(&at);
      p.SetField("section", cut.section);
      p.SetField("river_mile", cut.river_mile);
      if (poi->CreateFeature(&p) != OGRERR_NONE)
        return GdalWriteFailed(gpkg_path, "the point of interest", error);
    }
  }
  OGRFeature f(river->GetLayerDefn());
  OGRLineString line = LineOf(geometry.river_line);
  f.SetGeometry(&line);
  // The last entry is taken as the length of the whole line; without entries the field stays null.
  if (!geometry.river_line_miles.empty())
    f.SetField("length_miles", geometry.river_line_miles.back());
  if (river->CreateFeature(&f) != OGRERR_NONE)
    return GdalWriteFailed(gpkg_path, "the river line", error);
  return true;
}

// flood.gpkg: the extent, the depth classes, the lines and (when given) the
// structures, in one transaction, renamed into place; the extent's polygons
// are gathered in `all_extent` for the GeoJSON and the KML.
bool WriteFloodGeoPackage(const std::string& folder, const MemoryFolder& memory,
                          const terrain::ValleyGeometry& geometry, const ValleyWater& water,
                          const MapFolderOptions& options, OGRSpatialReference& srs,
                          GridFilesSink& grids, MapFolderResult& result,
                          OGRMultiPolygon& all_extent, std::string& error) {
  const std::string gpkg_path = folder + "/flood.gpkg";
  // The file is built in memory and reaches the folder only when complete, so a failure on the way
  // leaves no half-written GeoPackage there.
  GdalDatasetPtr gpkg = CreateVectorFile("GPKG", memory.Path("flood.gpkg"));
  if (gpkg == nullptr) return GdalWriteFailed(gpkg_path, "the GeoPackage", error);
  const bool si = options.map.si;
  // The order counts: the area layers open the transaction and fill `all_extent`, and the line
  // layers then write inside that transaction.
  if (!WriteAreaLayers(*gpkg, gpkg_path, srs, grids, geometry.horizontal_unit_m, si, result,
                       all_extent, error) ||
      !WriteLineLayers(*gpkg, gpkg_path, srs, geometry, water, options,
                       result.summary.short_sections, error)) {
    return false;
  }
  if (options.structures != nullptr &&
      !WriteStructuresLayer(*gpkg, srs, *options.structures, result.structures, si)) {
    return GdalWriteFailed(gpkg_path, "the structures", error);
  }
  gpkg->CommitTransaction();
  // Closing the dataset makes GDAL write out what it still holds, so this must come before the
  // memory file is placed.
  gpkg.reset();
  if (!PlaceMemoryFile(memory.Path("flood.gpkg"), gpkg_path, error, options.durability)) {
    return false;
  }
  // A path is listed after its file is in place, so the result names no file that failed.
  result.files.push_back(gpkg_path);
  return true;
}

// extent.geojson: the extent polygons with their areas. RFC 7946 asks for
// WGS 84 longitude and latitude, which the driver reprojects to.
bool WriteExtentGeoJson(const std::string& folder, const MemoryFolder& memory,
                        OGRSpatialReference& srs, const OGRMultiPolygon& all_extent, double unit_m,
                        const MapFolderOptions& options, MapFolderResult& result,
                        std::string& error) {
  const std::string geojson_path = folder + "/extent.geojson";
  GdalDatasetPtr json = CreateVectorFile("GeoJSON", memory.Path("extent.geojson"));
  if (json == nullptr) return GdalWriteFailed(geojson_path, "the GeoJSON", error);
  CPLStringList json_options;
  json_options.SetNameValue("RFC7946", "YES");
  OGRLayer* json_extent =
      NewLayer(*json, "extent", srs, wkbPolygon, {{"area_m2", OFTReal}}, json_options.List());
  if (json_extent == nullptr) return GdalWriteFailed(geojson_path, "the GeoJSON layer", error);
  for (const OGRPolygon* polygon : all_extent) {
    OGRFeature f(json_extent->GetLayerDefn());
    f.SetGeometry(polygon);
    // The area is measured on the polygon in the terrain's coordinates. After the change to
    // longitude and latitude it would be in square degrees.
    f.SetField("area_m2", polygon->get_Area() * unit_m * unit_m);
    if (json_extent->CreateFeature(&f) != OGRERR_NONE)
      return GdalWriteFailed(geojson_path, "an extent polygon", error);
  }
  // The GeoJSON is finished when its dataset is closed, so it can be placed only after this.
  json.reset();
  if (!PlaceMemoryFile(memory.Path("extent.geojson"), geojson_path, error, options.durability)) {
    return false;
  }
  result.files.push_back(geojson_path);
  return true;
}

// extent.kml: the extent simplified, a cell's width at first and twice as
// wide each time, until it draws at ease; in WGS 84.
bool WriteExtentKml(const std::string& folder, const MemoryFolder& memory, OGRSpatialReference& srs,
                    GridFilesSink& grids, const OGRMultiPolygon& all_extent,
                    const MapFolderOptions& options, MapFolderResult& result, std::string& error) {
  const std::string kml_path = folder + "/extent.kml";
  // Works on a copy, because the transformation further down changes the geometry in place and
  // `all_extent` is const.
  std::unique_ptr<OGRGeometry> simple(all_extent.clone());
  double transform[6];
  grids.wet()->GetGeoTransform(transform);
  // Element 1 of the geotransform is the cell's width, so the tolerance is in the terrain's units:
  // for 10 ft cells it runs 10, 20, 40 ft.
  double tolerance = transform[1];
  while (VertexCount(simple.get()) > kKmlMostVertices) {
    // Each round starts again from the full extent, so the errors of earlier rounds do not add up
    // and the last tolerance alone describes the loss. An extent already small enough is never
    // simplified.
    std::unique_ptr<OGRGeometry> next(all_extent.SimplifyPreserveTopology(tolerance));
    if (next == nullptr) return GdalWriteFailed(kml_path, "the simplified extent", error);
    simple = std::move(next);
    tolerance *= 2;
  }
  result.kml_vertices = VertexCount(simple.get());
  auto wgs84 = Wgs84();
  std::unique_ptr<OGRCoordinateTransformation> to_wgs84(
      OGRCreateCoordinateTransformation(&srs, wgs84.get()));
  // Reprojecting comes after the simplification, since a tolerance in feet or metres would mean
  // nothing in degrees.
  if (to_wgs84 == nullptr || simple->transform(to_wgs84.get()) != OGRERR_NONE) {
    return GdalWriteFailed(kml_path, "the extent in WGS 84", error);
  }
  GdalDatasetPtr kml = CreateVectorFile("KML", memory.Path("extent.kml"));
  if (kml == nullptr) return GdalWriteFailed(kml_path, "the KML", error);
  // The layer takes a multipolygon because the whole extent is written as a single feature.
  OGRLayer* kml_extent = NewLayer(*kml, "extent", *wgs84, wkbMultiPolygon, {{"name", OFTString}});
  if (kml_extent == nullptr) return GdalWriteFailed(kml_path, "the KML layer", error);
  OGRFeature f(kml_extent->GetLayerDefn());
  f.SetField("name", "Flood extent");
  f.SetGeometry(simple.get());
  if (kml_extent->CreateFeature(&f) != OGRERR_NONE)
    return GdalWriteFailed(kml_path, "the extent", error);
  kml.reset();
  if (!PlaceMemoryFile(memory.Path("extent.kml"), kml_path, error, options.durability)) {
    return false;
  }
  result.files.push_back(kml_path);
  return true;
}

// Writes the GeoPackage first because it fills `all_extent`, then the structures' table if
// structures were given, then the two exchange files. The first failure stops the sequence.
bool WriteVectors(const std::string& folder, const MemoryFolder& memory,
                  const terrain::ValleyGeometry& geometry, const ValleyWater& water,
                  const MapFolderOptions& options, OGRSpatialReference& srs, GridFilesSink& grids,
                  MapFolderResult& result, std::string& error) {
  OGRMultiPolygon all_extent;
  if (!WriteFloodGeoPackage(folder, memory, geometry, water, options, srs, grids, result,
                            all_extent, error)) {
    return false;
  }
  if (options.structures != nullptr) {
    const std::string csv_path = folder + "/structures.csv";
    if (!WriteWholeFile(csv_path,
                        StructuresCsv(*options.structures, result.structures, options.map.si),
                        &error, options.durability)) {
      return false;
    }
    result.files.push_back(csv_path);
  }
  return WriteExtentGeoJson(folder, memory, srs, all_extent, geometry.horizontal_unit_m, options,
                            result, error) &&
         WriteExtentKml(folder, memory, srs, grids, all_extent, options, result, error);
}

bool MakeFolder(const std::string& folder, std::string& error) {
  std::error_code ec;
  // A folder that exists already is not an error. The overload with an error code reports failures
  // without throwing.
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = folder + ": cannot make the folder: " + ec.message();
    return false;
  }
  return true;
}

}  // namespace

// Expects `ground` to give the same rows each time it is asked, as MapFlood reads it twice.
// Nothing is created in the folder until the coordinate system has been understood, and no map
// file until MapFlood has finished.
std::optional<MapFolderResult> WriteFloodMapFolder(const std::string& folder,
                                                   const terrain::ValleyGeometry& geometry,
                                                   const ValleyWater& water,
                                                   const MapFolderOptions& options,
                                                   GroundSource& ground, std::string& error) {
  terrain::RegisterGdalDrivers();
  const auto srs = SpatialReference(geometry.crs_wkt);
  if (srs == nullptr) {
    error = "the geometry's coordinate system is missing or not understood";
    return std::nullopt;
  }
  if (!MakeFolder(folder, error)) return std::nullopt;
  // Declared before the sink, so the sink's datasets are closed before this goes out of scope.
  MemoryFolder memory;
  GridFilesSink sink(memory, ground.frame(), *srs, options.map.si, water.has_hydrographs);
  if (!sink.failed().empty()) {
    error = folder + ": GDAL could not make " + sink.failed() + terrain::GdalCause();
    return std::nullopt;
  }
  MapFolderResult result;
  std::unique_ptr<StructureSampler> sampler;
  // Without structures the sampler stays null; the tee then feeds the grids alone, and the
  // structures and people of the result keep their defaults.
  if (options.structures != nullptr) {
    sampler = std::make_unique<StructureSampler>(ground.frame(), *options.structures,
                                                 options.map.si, options.warning_delay_h);
  }
  TeeSink tee(sink, sampler.get());
  auto summary = MapFlood(geometry, water, options.map, ground, tee, error);
  if (!summary) return std::nullopt;
  result.summary = std::move(*summary);
  // The floods are read after MapFlood has returned, when the sampler has had the last block, and
  // before the vectors, which write them out.
  if (sampler != nullptr) {
    result.structures = sampler->floods();
    result.people = sampler->People();
  }
  for (std::size_t k = 0; k < kGridLayers.size(); ++k) {
    GDALDataset* grid = sink.grid(k);
    if (grid == nullptr) continue;
    // Pushes blocks still in GDAL's cache into the grid before it is copied.
    grid->FlushCache();
    const std::string path = folder + "/" + kGridLayers[k].file;
    if (!WriteCloudOptimised(*grid, memory, path, error, options.durability)) return std::nullopt;
    result.files.push_back(path);
  }
  if (!WriteVectors(folder, memory, geometry, water, options, *srs, sink, result, error)) {
    return std::nullopt;
  }
  return result;
}

// Takes finished grids, so nothing is computed here but the contours. The three layers and the
// frame must agree in size, as whole grids are passed to GDAL at once.
std::optional<std::vector<std::string>> WriteProbabilityFolder(
    const std::string& folder, const terrain::ValleyGeometry& geometry,
    const ProbabilityGrids& grids, bool si, std::string& error, Durability durability) {
  terrain::RegisterGdalDrivers();
  const auto srs = SpatialReference(geometry.crs_wkt);
  if (srs == nullptr) {
    error = "the geometry's coordinate system is missing or not understood";
    return std::nullopt;
  }
  if (!MakeFolder(folder, error)) return std::nullopt;
  MemoryFolder memory;
  std::vector<std::string> files;
  const terrain::GridFrame& frame = grids.frame;
  struct Layer {
    const char* file;
    const std::vector<float>* values;
    const char* unit;
  };
  const Layer layers[] = {{"probability.tif", &grids.probability_percent, "percent"},
                          {"depth_p50.tif", &grids.depth_p50, si ? "m" : "ft"},
                          {"depth_p95.tif", &grids.depth_p95, si ? "m" : "ft"}};
  std::vector<float> buffer;
  for (const Layer& layer : layers) {
    const std::string path = folder + "/" + layer.file;
    GdalDatasetPtr grid = CreateGrid("", frame, GDT_Float32, srs.get(), kGridNoData, layer.unit);
    buffer.resize(layer.values->size());
    for (std::size_t i = 0; i < buffer.size(); ++i) {
      // NaN becomes the declared nodata number, as in GridFilesSink.
      buffer[i] = std::isnan((*layer.values)[i]) ? kGridNoData : (*layer.values)[i];
    }
    // A grid that could not be made is caught here, before its band is used.
    if (grid == nullptr || grid->GetRasterBand(1)->RasterIO(
                               GF_Write, 0, 0, frame.cols, frame.rows, buffer.data(), frame.cols,
                               frame.rows, GDT_Float32, 0, 0, nullptr) != CE_None) {
      error = path + ": GDAL could not make the grid" + terrain::GdalCause();
      return std::nullopt;
    }
    if (!WriteCloudOptimised(*grid, memory, path, error, durability)) return std::nullopt;
    files.push_back(path);
  }

  const std::string gpkg_path = folder + "/flood.gpkg";
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  GdalDatasetPtr gpkg(driver == nullptr ? nullptr
                                        : driver->Create(memory.Path("flood.gpkg").c_str(), 0, 0, 0,
                                                         GDT_Unknown, nullptr));
  OGRLayer* contours = gpkg == nullptr ? nullptr
                                       : NewLayer(*gpkg, "probability_contours", *srs, wkbPolygon,
                                                  {{"probability_percent", OFTReal}});
  if (contours == nullptr) {
    error = gpkg_path + ": GDAL could not write the GeoPackage" + terrain::GdalCause();
    return std::nullopt;
  }
  // One mask serves the levels in turn; each round overwrites all of its cells.
  GdalDatasetPtr mask = CreateGrid("", frame, GDT_Byte, srs.get(), 0, nullptr);
  std::vector<std::uint8_t> cells(grids.probability_percent.size());
  for (double level : kProbabilityContours) {
    // The polygons of this level alone go in a memory layer first: the
    // polygons take the level as their value.
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // The levels nest: a cell at 60 percent is in the mask of each level up to 60, so the
      // polygons of a lower level cover those of a higher one. A cell without a probability is
      // NaN, fails the comparison and gets 0.
      cells[i] = grids.probability_percent[i] >= level ? 1 : 0;
    }
    GDALRasterBand* band = mask->GetRasterBand(1);
    // Feature numbers start at 1 in a new GeoPackage layer, so the count before drawing is also
    // the last number in use. With 3 polygons from earlier levels, the new ones start at 4.
    const long long before = contours->GetFeatureCount();
    if (band->RasterIO(GF_Write, 0, 0, frame.cols, frame.rows, cells.data(), frame.cols, frame.rows,
                       GDT_Byte, 0, 0, nullptr) != CE_None ||
        !Polygonise(band, contours)) {
      error = gpkg_path + ": GDAL could not draw the contours" + terrain::GdalCause();
      return std::nullopt;
    }
    gpkg->StartTransaction();
    for (auto& feature : *contours) {
      // Polygons of earlier levels already carry their own level and must not be given this one.
      if (feature->GetFID() <= before) continue;
      // Replaces the mask's value 1, which Polygonise wrote into this field.
      feature->SetField("probability_percent", level);
      if (contours->SetFeature(feature.get()) != OGRERR_NONE) {
        error = gpkg_path + ": GDAL could not write a contour" + terrain::GdalCause();
        return std::nullopt;
      }
    }
    gpkg->CommitTransaction();
  }
  // The dataset has to be closed before its memory file is complete and can be placed.
  gpkg.reset();
  if (!PlaceMemoryFile(memory.Path("flood.gpkg"), gpkg_path, error, durability)) {
    return std::nullopt;
  }
  files.push_back(gpkg_path);
  return files;
}

}  // namespace flumex::maps
