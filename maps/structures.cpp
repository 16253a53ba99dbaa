// Structures read through GDAL and sampled on the flood map's blocks.
#include "maps/structures.h"

#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "breach/flood_severity.h"
#include "core/units.h"
#include "terrain/gdal_support.h"

namespace flumex::maps {
namespace {

// Turns a vector file of structures into the people a flood puts at risk. ReadStructures gives the
// points in the terrain's coordinates, StructureSampler receives the map block by block and notes
// the flood at each point, and People and StructuresCsv join the two lists. They are matched by
// index alone, so the structures must keep their order and number, and the sampler's list must
// outlive it because it is held by reference. People counts what has been written so far, so it is
// called after the last block.
WarningClass ClassOf(WarningCategory category) {
  switch (category) {
    case WarningCategory::kNone:
      return WarningClass::kNone;
    case WarningCategory::kSome:
      return WarningClass::kSome;
    case WarningCategory::kAdequate:
      return WarningClass::kAdequate;
  }
  return WarningClass::kNotKnown;
}

}  // namespace

// One unusable feature refuses the whole file, so people are never left out of the totals
// silently.
std::optional<std::vector<Structure>> ReadStructures(const std::string& path,
                                                     const std::string& population_field,
                                                     const std::string& crs_wkt,
                                                     std::string& error) {
  terrain::RegisterGdalDrivers();
  terrain::QuietGdalErrors quiet;
  terrain::GdalDatasetPtr file(
      GDALDataset::FromHandle(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr)));
  if (file == nullptr || file->GetLayerCount() < 1) {
    error = path + ": not a vector file GDAL reads" + terrain::GdalCause();
    return std::nullopt;
  }
  OGRLayer* layer = file->GetLayer(0);
  const int field = layer->GetLayerDefn()->GetFieldIndex(population_field.c_str());
  if (field < 0) {
    error = path + ": no field '" + population_field + "' for the population";
    return std::nullopt;
  }
  OGRSpatialReference target;
  if (target.importFromWkt(crs_wkt.c_str()) != OGRERR_NONE) {
    error = "the geometry's coordinate system is missing or not understood";
    return std::nullopt;
  }
  // Keeps x as easting or longitude on both sides. With the axis order of the authority, many
  // geographic systems would give latitude first and the points would land with x and y swapped.
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  std::unique_ptr<OGRCoordinateTransformation> to_terrain;
  // A layer without a coordinate system is taken to be in the terrain's already; to_terrain stays
  // null then, as it does when both systems are the same.
  if (const OGRSpatialReference* source = layer->GetSpatialRef()) {
    OGRSpatialReference s(*source);
    s.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    if (!s.IsSame(&target)) {
      to_terrain.reset(OGRCreateCoordinateTransformation(&s, &target));
      if (to_terrain == nullptr) {
        error = path + ": its coordinate system cannot be moved into the terrain's";
        return std::nullopt;
      }
    }
  }
  std::vector<Structure> out;
  for (auto& feature : *layer) {
    const std::string where = path + ": feature " + std::to_string(feature->GetFID());
    const OGRGeometry* g = feature->GetGeometryRef();
    if (g == nullptr || g->IsEmpty()) {
      error = where + ": no geometry";
      return std::nullopt;
    }
    OGRPoint centre;
    if (g->Centroid(&centre) != OGRERR_NONE) {
      error = where + ": no point for the geometry";
      return std::nullopt;
    }
    if (to_terrain != nullptr && centre.transform(to_terrain.get()) != OGRERR_NONE) {
      error = where + ": cannot be moved into the terrain's coordinate system";
      return std::nullopt;
    }
    const double population = feature->GetFieldAsDouble(field);
    // GetFieldAsDouble gives 0 for an unset or null field, so that is tested apart from the value,
    // or a missing number would pass as an empty house.
    if (!feature->IsFieldSetAndNotNull(field) || !std::isfinite(population) || population < 0) {
      error = where + ": field '" + population_field + "' is not a number of people";
      return std::nullopt;
    }
    out.push_back({feature->GetFID(), {centre.getX(), centre.getY()}, population});
  }
  return out;
}

// Every flood starts out dry, and a structure outside the grid stays so.
StructureSampler::StructureSampler(const terrain::GridFrame& frame,
                                   const std::vector<Structure>& structures, bool si,
                                   double warning_delay_h)
    : frame_(frame),
      structures_(structures),
      si_(si),
      warning_delay_h_(warning_delay_h),
      floods_(structures.size()) {}

bool StructureSampler::WriteBlock(const MapBlock& block, std::string&) {
  // The severity limits are in feet, so metric depths are turned back before the comparison.
  const double to_ft = si_ ? 1.0 / kMetresPerFoot : 1.0;
  for (std::size_t s = 0; s < structures_.size(); ++s) {
    const terrain::Point p = structures_[s].at;
    // Floor, not a cast, which would round -0.5 to 0 and put a point just left of the grid into
    // its first column. Rows count downwards from y0, the top edge.
    const double col = std::floor((p.x - frame_.x0) / frame_.dx);
    const double row = std::floor((frame_.y0 - p.y) / frame_.dy);
    if (col < 0 || col >= frame_.cols || row < block.row0 || row >= block.row0 + block.rows)
      continue;
    // The row is counted from the block's first, but the column from the frame's, so a block must
    // span the full width of the grid.
    const std::size_t k =
        static_cast<std::size_t>(row - block.row0) * static_cast<std::size_t>(block.cols) +
        static_cast<std::size_t>(col);
    StructureFlood& f = floods_[s];
    if (std::isnan(block.depth[k])) continue;
    f.wet = true;
    f.depth = static_cast<double>(block.depth[k]);
    f.velocity = static_cast<double>(block.velocity[k]);
    f.dv = f.depth * f.velocity;
    f.hazard = block.hazard[k];
    // Depth times velocity holds two lengths and takes the factor twice: 5 m2/s is about 53.8
    // ft2/s, above the limit of 50.
    f.severity_medium = SeverityOf(f.depth * to_ft, f.dv * to_ft * to_ft) == Severity::kMedium;
    f.time_max_depth_h = static_cast<double>(block.time_max_depth_h[k]);
    if (!block.arrival_h.empty()) f.arrival_h = static_cast<double>(block.arrival_h[k]);
    // Without an arrival time the warning stays kNotKnown. Otherwise an arrival at 1.5 h with a
    // delay of 0.5 h leaves 60 minutes, and water that comes before the warning gives a negative
    // time.
    if (!std::isnan(f.arrival_h)) {
      f.warning = ClassOf(WarningOf((f.arrival_h - warning_delay_h_) * kMinutesPerHour));
    }
  }
  return true;
}

PeopleAtRisk StructureSampler::People() const {
  PeopleAtRisk people;
  for (std::size_t s = 0; s < structures_.size(); ++s) {
    const StructureFlood& f = floods_[s];
    if (!f.wet) continue;
    const double n = structures_[s].population;
    people.total += n;
    // Each wet structure falls in one hazard class and one warning class, so either array adds up
    // to the total.
    people.by_hazard[f.hazard] += n;
    people.by_warning[static_cast<std::size_t>(f.warning)] += n;
    if (f.severity_medium) people.severity_medium += n;
  }
  return people;
}

std::string StructuresCsv(const std::vector<Structure>& structures,
                          const std::vector<StructureFlood>& floods, bool si) {
  std::ostringstream out;
  const char* length = si ? "m" : "ft";
  const char* speed = si ? "m_s" : "ft_s";
  const char* dv = si ? "m2_s" : "ft2_s";
  out << "id,x,y,population,wet,depth_" << length << ",velocity_" << speed << ",dv_" << dv
      << ",hazard,severity,time_max_depth_h,arrival_h,warning\n";
  // The default of 6 digits would write a northing of 4512345.6 as 4.51235e+06.
  out.precision(10);
  // NaN leaves its field empty while the commas are still written, so the columns stay in line for
  // dry structures.
  auto number = [&](double v) {
    if (!std::isnan(v)) out << v;
  };
  for (std::size_t s = 0; s < structures.size(); ++s) {
    const Structure& st = structures[s];
    const StructureFlood& f = floods[s];
    out << st.id << ',' << st.at.x << ',' << st.at.y << ',' << st.population << ','
        << (f.wet ? 1 : 0) << ',';
    number(f.depth);
    out << ',';
    number(f.velocity);
    out << ',';
    number(f.dv);
    // A dry structure gets empty text here rather than H0 or low, which would read as a result.
    out << ',' << (f.wet ? "H" + std::to_string(f.hazard) : std::string()) << ','
        << (f.wet ? (f.severity_medium ? "medium" : "low") : "") << ',';
    number(f.time_max_depth_h);
    out << ',';
    number(f.arrival_h);
    out << ',' << (f.wet ? kWarningClassNames[static_cast<std::size_t>(f.warning)] : "") << '\n';
  }
  return out.str();
}

}  // namespace flumex::maps
