// The geometry GeoPackage through GDAL's vector interface. The file is built
// in GDAL's in-memory file system and put in place by the safe writer.
#include "terrain/geometry_file.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_vsi.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

#include "core/safe_write.h"
#include "terrain/gdal_support.h"

namespace flumex::terrain {
namespace {

// Saves a valley's geometry as a GeoPackage of six layers and reads it back. WriteValleyGeometry
// lets WriteLayers fill a file in memory, closes it so that its bytes are complete, and then hands
// them to WriteWholeFile, so a failure in GDAL never touches the target path. ReadValleyGeometry
// gathers its result in a local value and moves it to the caller at the very end. The two sides
// must agree on layer and field names. Numbers stored as text are written with 17 significant
// digits, enough for a double to come back unchanged through ParseNumber.
std::string Exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Holds a bare pointer to the name, so it suits the string literals passed to MakeLayer.
struct FieldSpec {
  const char* name;
  OGRFieldType type;
};

// Returns null when the layer or one of its fields cannot be made. The layer belongs to the
// dataset, so callers must not delete it or use it after the file is closed.
OGRLayer* MakeLayer(GDALDataset& file, const char* name, OGRSpatialReference* srs,
                    OGRwkbGeometryType type, std::initializer_list<FieldSpec> fields) {
  // A table without geometry has no use for a coordinate system, so none is passed.
  OGRLayer* layer = file.CreateLayer(name, type == wkbNone ? nullptr : srs, type, nullptr);
  if (layer == nullptr) return nullptr;
  for (const FieldSpec& spec : fields) {
    OGRFieldDefn field(spec.name, spec.type);
    if (layer->CreateField(&field) != OGRERR_NONE) return nullptr;
  }
  return layer;
}

OGRLineString Line(const std::vector<Point>& points) {
  OGRLineString line;
  for (const Point& p : points) line.addPoint(p.x, p.y);
  return line;
}

std::vector<Point> Points(const OGRLineString& line) {
  std::vector<Point> points;
  for (int i = 0; i < line.getNumPoints(); ++i) points.push_back({line.getX(i), line.getY(i)});
  return points;
}

// Puts a varying number of levels into one text field: 610 and 612.5 become "610 612.5". The
// reader splits at the spaces again.
std::string LevelsText(const std::vector<double>& levels) {
  std::string text;
  for (double e : levels) text += (text.empty() ? "" : " ") + Exact(e);
  return text;
}

// Stops at the first failure and leaves the layer's name in *failure; the caller adds GDAL's
// cause. A layer is made even when there is nothing to put in it, because ReadValleyGeometry
// refuses a file that lacks one of the six.
bool WriteLayers(GDALDataset& file, const ValleyGeometry& g, std::string* failure) {
  OGRSpatialReference srs;
  // The points are written x first. Without this, a system defined with latitude or northing first
  // would be taken with its axes the other way round.
  srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  // Stays null when the geometry names no coordinate system, and the layers are then made without
  // one.
  OGRSpatialReference* layer_srs = nullptr;
  if (!g.crs_wkt.empty()) {
    if (srs.importFromWkt(g.crs_wkt.c_str()) != OGRERR_NONE) {
      *failure = "the coordinate system cannot be read";
      return false;
    }
    layer_srs = &srs;
  }
  // SetGeometry copies the shape, so the local lines and polygons given to it need to live only
  // until the call returns.
  auto add = [&](OGRLayer* layer, const std::function<void(OGRFeature&)>& fill) {
    OGRFeature feature(layer->GetLayerDefn());
    fill(feature);
    return layer->CreateFeature(&feature) == OGRERR_NONE;
  };

  OGRLayer* river =
      MakeLayer(file, "river_line", layer_srs, wkbLineStringM, {{"length_mi", OFTReal}});
  // The comma operator sets the message first and then returns false; the same form is used for
  // the other layers.
  if (river == nullptr) return *failure = "layer river_line", false;
  if (!g.river_line.empty()) {
    OGRLineString line;
    for (std::size_t i = 0; i < g.river_line.size(); ++i) {
      // The M value of each vertex carries its river mile. With three points and two miles, the
      // third vertex gets 0 rather than a read past the end.
      const double m = i < g.river_line_miles.size() ? g.river_line_miles[i] : 0;
      line.addPointM(g.river_line[i].x, g.river_line[i].y, m);
    }
    if (!add(river, [&](OGRFeature& f) {
          // The last mile value serves as the length of the line.
          f.SetField("length_mi", g.river_line_miles.empty() ? 0.0 : g.river_line_miles.back());
          f.SetGeometry(&line);
        })) {
      return *failure = "layer river_line", false;
    }
  }

  OGRLayer* sections = MakeLayer(file, "cross_sections", layer_srs, wkbLineString,
                                 {{"section", OFTInteger},
                                  {"river_mile", OFTReal},
                                  {"invert_ft", OFTReal},
                                  {"level_count", OFTInteger},
                                  {"levels_ft", OFTString}});
  if (sections == nullptr) return *failure = "layer cross_sections", false;
  for (const CutLine& cut : g.cut_lines) {
    OGRLineString line = Line(cut.line);
    if (!add(sections, [&](OGRFeature& f) {
          f.SetField("section", cut.section);
          f.SetField("river_mile", cut.river_mile);
          f.SetField("invert_ft", cut.invert_ft);
          // For people who open the table; ReadValleyGeometry counts the words of levels_ft
          // instead.
          f.SetField("level_count", static_cast<int>(cut.level_elevations_ft.size()));
          f.SetField("levels_ft", LevelsText(cut.level_elevations_ft).c_str());
          f.SetGeometry(&line);
        })) {
      return *failure = "layer cross_sections", false;
    }
  }

  OGRLayer* dam =
      MakeLayer(file, "dam", layer_srs, wkbLineString, {{"pool_elevation_ft", OFTReal}});
  if (dam == nullptr) return *failure = "layer dam", false;
  // The dam is drawn along the first cut line, so the order of cut_lines matters. Without cut
  // lines the layer stays empty.
  if (!g.cut_lines.empty()) {
    OGRLineString line = Line(g.cut_lines.front().line);
    if (!add(dam, [&](OGRFeature& f) {
          f.SetField("pool_elevation_ft", g.pool_elevation_ft);
          f.SetGeometry(&line);
        })) {
      return *failure = "layer dam", false;
    }
  }

  OGRLayer* reservoir =
      MakeLayer(file, "reservoir", layer_srs, wkbPolygon, {{"pool_elevation_ft", OFTReal}});
  if (reservoir == nullptr) return *failure = "layer reservoir", false;
  // Fewer than three points enclose no area, so the layer is left without a feature.
  if (g.reservoir_outline.size() >= 3) {
    OGRPolygon polygon;
    OGRLinearRing ring;
    for (const Point& p : g.reservoir_outline) ring.addPoint(p.x, p.y);
    // Repeats the first point at the end if needed: an outline of 4 points is stored as 5, and the
    // reader drops the last again.
    ring.closeRings();
    polygon.addRing(&ring);
    if (!add(reservoir, [&](OGRFeature& f) {
          f.SetField("pool_elevation_ft", g.pool_elevation_ft);
          f.SetGeometry(&polygon);
        })) {
      return *failure = "layer reservoir", false;
    }
  }

  OGRLayer* storage =
      MakeLayer(file, "stage_storage", nullptr, wkbNone,
                {{"elevation_ft", OFTReal}, {"volume_acre_ft", OFTReal}, {"area_acres", OFTReal}});
  if (storage == nullptr) return *failure = "layer stage_storage", false;
  for (const StorageLevel& level : g.stage_storage) {
    if (!add(storage, [&](OGRFeature& f) {
          f.SetField("elevation_ft", level.elevation_ft);
          f.SetField("volume_acre_ft", level.volume_acre_ft);
          f.SetField("area_acres", level.area_acres);
        })) {
      return *failure = "layer stage_storage", false;
    }
  }

  OGRLayer* settings =
      MakeLayer(file, "settings", nullptr, wkbNone, {{"name", OFTString}, {"value", OFTString}});
  if (settings == nullptr) return *failure = "layer settings", false;
  std::vector<std::pair<std::string, std::string>> rows = {
      {"terrain_path", g.terrain_path},
      {"crs_wkt", g.crs_wkt},
      {"horizontal_unit_m", Exact(g.horizontal_unit_m)},
      {"vertical_unit_m", Exact(g.vertical_unit_m)},
      {"pool_elevation_ft", Exact(g.pool_elevation_ft)}};
  // The prefix keeps the options apart from the fixed rows, so an option called crs_wkt cannot be
  // mistaken for the coordinate system.
  for (const auto& [name, value] : g.options) rows.emplace_back("option:" + name, value);
  for (const auto& row : rows) {
    if (!add(settings, [&](OGRFeature& f) {
          f.SetField("name", row.first.c_str());
          f.SetField("value", row.second.c_str());
        })) {
      return *failure = "layer settings", false;
    }
  }
  return true;
}

// A name of GDAL's in-memory file system no other call uses at the same time.
std::string MemoryPath(const void* owner) {
  std::ostringstream name;
  // The thread id separates two threads that write the same object, and the address separates two
  // objects.
  name << "/vsimem/flumex_geometry_" << std::this_thread::get_id() << "_" << owner << ".gpkg";
  return name.str();
}

bool ParseNumber(const std::string& text, double* value) {
  char* end = nullptr;
  *value = std::strtod(text.c_str(), &end);
  // The number must take up the whole text: "12.5" passes, while "12.5ft" stops at the f and
  // fails. *value is overwritten even when the result is false.
  return !text.empty() && end != nullptr && *end == '\0';
}

}  // namespace

// Only the last extension is replaced: "runs/a.b.dat" becomes "runs/a.b.geo.gpkg".
std::string GeometryPathFor(const std::string& data_set_path) {
  std::filesystem::path path(data_set_path);
  path.replace_extension();
  return path.string() + ".geo.gpkg";
}

bool WriteValleyGeometry(const ValleyGeometry& geometry, const std::string& path,
                         std::string* error) {
  RegisterGdalDrivers();
  QuietGdalErrors quiet;
  GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
  if (driver == nullptr) {
    *error = path + ": GDAL has no GeoPackage driver";
    return false;
  }
  const std::string memory = MemoryPath(&geometry);
  // Clears a leftover of the same name. Usually there is none, so the result is ignored.
  VSIUnlink(memory.c_str());
  std::string failure;
  {
    // The inner block closes the dataset at its end, before the error check and before the bytes
    // are taken.
    GdalDatasetPtr file(driver->Create(memory.c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (file == nullptr) {
      *error = path + ": the geometry GeoPackage cannot be made" + GdalCause();
      return false;
    }
    // The cause has to be fetched here, because the reset on the next line wipes GDAL's last
    // message.
    if (!WriteLayers(*file, geometry, &failure)) failure += GdalCause();
    // After this, an error found behind the block can only come from closing the file, not from
    // something GDAL reported while the layers were written.
    CPLErrorReset();
  }
  // Closing the file writes what GDAL still holds.
  if (failure.empty() && CPLGetLastErrorType() == CE_Failure) failure = "closing" + GdalCause();
  if (!failure.empty()) {
    VSIUnlink(memory.c_str());
    *error = path + ": the geometry GeoPackage cannot be written (" + failure + ")";
    return false;
  }
  vsi_l_offset length = 0;
  // TRUE takes the buffer away from the in-memory file system and removes the file there. The
  // bytes are ours from here on and are released with CPLFree, with no further VSIUnlink.
  GByte* bytes = VSIGetMemFileBuffer(memory.c_str(), &length, TRUE);
  if (bytes == nullptr) {
    *error = path + ": the geometry GeoPackage was not made";
    return false;
  }
  // The view does not own the bytes, so they are freed only after the write, whether it worked or
  // not.
  const bool written = WriteWholeFile(
      path,
      std::string_view(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length)),
      error);
  CPLFree(bytes);
  return written;
}

// On failure *error says why and *geometry is left as it was.
bool ReadValleyGeometry(const std::string& path, ValleyGeometry* geometry, std::string* error) {
  RegisterGdalDrivers();
  QuietGdalErrors quiet;
  // Limits GDAL to this one driver, so a file in another vector format is refused even if GDAL
  // could read it.
  const char* drivers[] = {"GPKG", nullptr};
  GdalDatasetPtr file(GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr)));
  if (file == nullptr) {
    *error = path + ": not a geometry GeoPackage" + GdalCause();
    return false;
  }
  ValleyGeometry g;
  auto layer = [&](const char* name) -> OGRLayer* {
    OGRLayer* found = file->GetLayerByName(name);
    if (found == nullptr) *error = path + ": the geometry GeoPackage has no layer " + name;
    return found;
  };
  // Checking the fields before the rows are read lets the message name the missing one.
  auto has_fields = [&](OGRLayer* l, std::initializer_list<const char*> names) {
    for (const char* name : names) {
      if (l->GetLayerDefn()->GetFieldIndex(name) < 0) {
        *error = path + ": layer " + l->GetName() + " has no field " + name;
        return false;
      }
    }
    return true;
  };

  OGRLayer* settings = layer("settings");
  if (settings == nullptr || !has_fields(settings, {"name", "value"})) return false;
  // Rows with an unknown name are passed over, and a setting without a row keeps the default of
  // ValleyGeometry.
  for (auto& f : *settings) {
    const std::string name = f->GetFieldAsString("name");
    const std::string value = f->GetFieldAsString("value");
    double number = 0;
    if (name == "terrain_path") {
      g.terrain_path = value;
    } else if (name == "crs_wkt") {
      g.crs_wkt = value;
    } else if (name == "horizontal_unit_m" || name == "vertical_unit_m" ||
               name == "pool_elevation_ft") {
      // The two units are factors and must be above zero; written as !(number > 0), the test turns
      // NaN away too. A pool elevation may be zero or negative.
      if (!ParseNumber(value, &number) || (name != "pool_elevation_ft" && !(number > 0))) {
        *error = path + ": layer settings: " + name + " is not a usable number: '" + value + "'";
        return false;
      }
      (name == "horizontal_unit_m" ? g.horizontal_unit_m
       : name == "vertical_unit_m" ? g.vertical_unit_m
                                   : g.pool_elevation_ft) = number;
    } else if (name.rfind("option:", 0) == 0) {
      // 7 is the length of "option:", so the key goes back in without its prefix.
      g.options[name.substr(7)] = value;
    }
  }

  OGRLayer* river = layer("river_line");
  if (river == nullptr) return false;
  for (auto& f : *river) {
    const OGRGeometry* shape = f->GetGeometryRef();
    // The layer is written with M values, which makes its type a measured line string. wkbFlatten
    // strips that, so lines with and without miles both match.
    if (shape == nullptr || wkbFlatten(shape->getGeometryType()) != wkbLineString) continue;
    const OGRLineString* line = shape->toLineString();
    for (int i = 0; i < line->getNumPoints(); ++i) {
      g.river_line.push_back({line->getX(i), line->getY(i)});
      // One mile is added per point, so the two lists stay the same length; a line without
      // measures gets zeros.
      g.river_line_miles.push_back(line->IsMeasured() ? line->getM(i) : 0.0);
    }
    // The river is the first usable line; later features are not read.
    break;
  }

  OGRLayer* sections = layer("cross_sections");
  if (sections == nullptr ||
      !has_fields(sections, {"section", "river_mile", "invert_ft", "levels_ft"})) {
    return false;
  }
  for (auto& f : *sections) {
    const OGRGeometry* shape = f->GetGeometryRef();
    CutLine cut;
    cut.section = f->GetFieldAsInteger("section");
    // A section without a usable line fails the whole read, unlike the river and reservoir layers,
    // where an unsuitable shape is skipped.
    if (shape == nullptr || wkbFlatten(shape->getGeometryType()) != wkbLineString ||
        shape->toLineString()->getNumPoints() < 2) {
      *error = path + ": layer cross_sections: section " + std::to_string(cut.section) +
               " has no cut line of two points or more";
      return false;
    }
    cut.line = Points(*shape->toLineString());
    cut.river_mile = f->GetFieldAsDouble("river_mile");
    cut.invert_ft = f->GetFieldAsDouble("invert_ft");
    std::istringstream levels(f->GetFieldAsString("levels_ft"));
    std::string word;
    // An empty text gives no words and so a section without levels, which is accepted.
    while (levels >> word) {
      double e = 0;
      if (!ParseNumber(word, &e)) {
        *error = path + ": layer cross_sections: section " + std::to_string(cut.section) +
                 ": a level is not a number: '" + word + "'";
        return false;
      }
      cut.level_elevations_ft.push_back(e);
    }
    g.cut_lines.push_back(cut);
  }

  OGRLayer* reservoir = layer("reservoir");
  if (reservoir == nullptr) return false;
  for (auto& f : *reservoir) {
    const OGRGeometry* shape = f->GetGeometryRef();
    // Takes the first polygon with an outer ring. With none, the outline stays empty, which
    // matches what the writer does for fewer than three points.
    if (shape == nullptr || wkbFlatten(shape->getGeometryType()) != wkbPolygon) continue;
    const OGRLinearRing* ring = shape->toPolygon()->getExteriorRing();
    if (ring == nullptr) continue;
    // The ring is stored closed; the outline keeps its first point once.
    for (int i = 0; i + 1 < ring->getNumPoints(); ++i) {
      g.reservoir_outline.push_back({ring->getX(i), ring->getY(i)});
    }
    break;
  }

  OGRLayer* storage = layer("stage_storage");
  if (storage == nullptr ||
      !has_fields(storage, {"elevation_ft", "volume_acre_ft", "area_acres"})) {
    return false;
  }
  for (auto& f : *storage) {
    g.stage_storage.push_back({f->GetFieldAsDouble("elevation_ft"),
                               f->GetFieldAsDouble("volume_acre_ft"),
                               f->GetFieldAsDouble("area_acres")});
  }
  // The layer has to exist but is not read: its line repeats the first cut line, and the pool
  // elevation comes from the settings.
  if (layer("dam") == nullptr) return false;
  *geometry = std::move(g);
  return true;
}

}  // namespace flumex::terrain
