// Terrain models through GDAL's raster and warping interfaces.
#include "terrain/dem.h"

#include <cpl_conv.h>
#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <gdalwarper.h>
#include <ogr_spatialref.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/units.h"
#include "terrain/gdal_support.h"

namespace flumex::terrain {
namespace {

// Marks cells of the warped view that no source cell covers when the source
// itself declares no NoData value.
constexpr double kWarpNoData = -3.4028234663852886e38;

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char may hold.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Compares exactly: a factor that is not one of the constants to the last bit is printed as a
// number, 0.5 as "units of 0.5 m".
std::string UnitName(double metres) {
  if (metres == 1) return "metres";
  if (metres == kMetresPerFoot) return "feet";
  if (metres == kMetresPerUsSurveyFoot) return "US survey feet";
  char text[64];
  std::snprintf(text, sizeof text, "units of %.9g m", metres);
  return text;
}

}  // namespace

// Matches whole names without regard to case. The 0 for other names is what makes Open go on to
// the next source of the unit.
double VerticalUnitMetres(const std::string& name) {
  const std::string unit = Lower(name);
  if (unit == "m" || unit == "metre" || unit == "meter" || unit == "metres" || unit == "meters") {
    return 1;
  }
  if (unit == "ft" || unit == "foot" || unit == "feet" || unit == "international foot") {
    return kMetresPerFoot;
  }
  if (unit == "us survey foot" || unit == "ftus" || unit == "us-ft" || unit == "us_survey_foot" ||
      unit == "foot_us") {
    return kMetresPerUsSurveyFoot;
  }
  return 0;
}

// For an unwarped terrain both pointers are the same dataset, which must be closed once. A warped
// view reads from the source, so it is closed first.
Dem::~Dem() {
  if (view_ != nullptr && view_ != source_) GDALClose(GDALDataset::ToHandle(view_));
  if (source_ != nullptr) GDALClose(GDALDataset::ToHandle(source_));
}

std::unique_ptr<Dem> Dem::Open(const std::string& path, const DemOptions& options,
                               std::string* error, std::vector<Warning>* notices) {
  RegisterGdalDrivers();
  QuietGdalErrors quiet;
  // Owned from the start, so each early return below also closes whatever datasets are already
  // open.
  std::unique_ptr<Dem> dem(new Dem());
  dem->path_ = path;
  dem->source_ = GDALDataset::FromHandle(
      GDALOpenEx(path.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (dem->source_ == nullptr) {
    *error = path + ": not a terrain model GDAL can read as a raster" + GdalCause();
    return nullptr;
  }
  if (dem->source_->GetRasterCount() < 1) {
    *error = path + ": the file holds no raster band";
    return nullptr;
  }
  const OGRSpatialReference* srs = dem->source_->GetSpatialRef();
  double gt[6];
  if (srs == nullptr || srs->IsEmpty()) {
    *error = path +
             ": the terrain model has no coordinate system; give it one (e.g. a .prj or "
             "the GeoTIFF's georeferencing)";
    return nullptr;
  }
  if (dem->source_->GetGeoTransform(gt) != CE_None) {
    *error = path + ": the terrain model has no georeferencing (no geotransform)";
    return nullptr;
  }
  if (!srs->IsProjected() && !srs->IsGeographic()) {
    *error = path + ": the terrain model's coordinate system is neither projected nor geographic";
    return nullptr;
  }

  // Vertical units: the band's unit, else a compound system's vertical part,
  // else the option; never guessed.
  GDALRasterBand* band = dem->source_->GetRasterBand(1);
  double vertical = VerticalUnitMetres(band->GetUnitType());
  // Asked only of a compound system, since any other has no vertical part to give a unit.
  if (vertical == 0 && srs->IsCompound()) vertical = srs->GetTargetLinearUnits("VERT_CS");
  if (vertical == 0) {
    if (options.vertical_unit_m <= 0) {
      *error = path +
               ": the terrain model does not say in which units its elevations are; give "
               "--z-units m or --z-units ft";
      return nullptr;
    }
    vertical = options.vertical_unit_m;
  } else if (options.vertical_unit_m > 0 && options.vertical_unit_m != vertical) {
    *error = path + ": the terrain model's elevations are in " + UnitName(vertical) +
             ", not in the " + UnitName(options.vertical_unit_m) + " --z-units gives";
    return nullptr;
  }
  dem->vertical_unit_m_ = vertical;

  // GridFrame holds only an origin, cell sizes and counts, so a grid fits it directly only without
  // rotation terms, with columns running east and rows south.
  const bool north_up = gt[2] == 0 && gt[4] == 0 && gt[1] > 0 && gt[5] < 0;
  OGRSpatialReference target;
  target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
  if (srs->IsGeographic()) {
    // The centre of the raster, half its columns and rows from the origin; the rotation terms keep
    // it right for a skewed grid.
    const double lon = gt[0] + 0.5 * dem->source_->GetRasterXSize() * gt[1] +
                       0.5 * dem->source_->GetRasterYSize() * gt[2];
    const double lat = gt[3] + 0.5 * dem->source_->GetRasterXSize() * gt[4] +
                       0.5 * dem->source_->GetRasterYSize() * gt[5];
    // Zones are 6 degrees wide, counted from 180 west: longitude 9 gives floor(189 / 6) + 1 = 32.
    // Longitude 180 would give 61, which the clamp brings back to 60.
    const int zone = std::clamp(static_cast<int>(std::floor((lon + 180) / 6)) + 1, 1, 60);
    target.CopyGeogCSFrom(srs);
    target.SetUTM(zone, lat >= 0 ? TRUE : FALSE);
    if (notices != nullptr) {
      Warning notice;
      notice.code = "terrain_warped_to_utm";
      notice.level = WarningLevel::kNotice;
      notice.values = {
          {"utm_zone", zone}, {"centre_longitude_deg", lon}, {"centre_latitude_deg", lat}};
      notice.sentence = "The terrain model is in degrees; it is read warped to UTM zone " +
                        std::to_string(zone) + (lat >= 0 ? " north" : " south") + ".";
      notices->push_back(notice);
    }
  } else {
    target = *srs;
  }
  char* wkt = nullptr;
  const char* wkt_options[] = {"FORMAT=WKT2_2018", nullptr};
  target.exportToWkt(&wkt, wkt_options);
  dem->crs_wkt_ = wkt != nullptr ? wkt : "";
  CPLFree(wkt);
  dem->horizontal_unit_m_ = target.GetLinearUnits();

  // A projected raster that is rotated or not north-up is warped too, but within its own
  // coordinate system and without a notice.
  if (srs->IsGeographic() || !north_up) {
    // A view of the source in the target system, warped window by window as
    // it is read (bilinear between source cells).
    int has_nodata = 0;
    const double nodata = band->GetNoDataValue(&has_nodata);
    GDALWarpOptions* warp = GDALCreateWarpOptions();
    warp->nBandCount = 1;
    // These arrays come from CPLMalloc because GDALDestroyWarpOptions frees them with GDAL's own
    // allocator.
    warp->panSrcBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    warp->panSrcBands[0] = 1;
    warp->panDstBands = static_cast<int*>(CPLMalloc(sizeof(int)));
    warp->panDstBands[0] = 1;
    if (has_nodata) {
      warp->padfSrcNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
      warp->padfSrcNoDataReal[0] = nodata;
    }
    warp->padfDstNoDataReal = static_cast<double*>(CPLMalloc(sizeof(double)));
    warp->padfDstNoDataReal[0] = has_nodata ? nodata : kWarpNoData;
    // Fills the destination with its NoData value before warping, so cells that no source cell
    // covers do not read as ground.
    warp->papszWarpOptions = CSLSetNameValue(warp->papszWarpOptions, "INIT_DEST", "NO_DATA");
    char* source_wkt = nullptr;
    srs->exportToWkt(&source_wkt, wkt_options);
    // The 0.125 is the error, in source pixels, allowed when the coordinate transformation is
    // approximated.
    GDALDatasetH view =
        GDALAutoCreateWarpedVRTEx(GDALDataset::ToHandle(dem->source_), source_wkt,
                                  dem->crs_wkt_.c_str(), GRA_Bilinear, 0.125, warp, nullptr);
    CPLFree(source_wkt);
    GDALDestroyWarpOptions(warp);
    if (view == nullptr) {
      *error = path + ": the terrain model cannot be warped to a projected grid" + GdalCause();
      return nullptr;
    }
    dem->view_ = GDALDataset::FromHandle(view);
    dem->warped_ = true;
    // ReadWindow learns the NoData value from the band, so the fill value has to be declared
    // there.
    if (!has_nodata) dem->view_->GetRasterBand(1)->SetNoDataValue(kWarpNoData);
  } else {
    dem->view_ = dem->source_;
  }
  double vt[6];
  // From here both branches are alike: the origin is the grid's upper left corner, and dy is made
  // positive while rows still count southwards.
  dem->view_->GetGeoTransform(vt);
  dem->frame_.x0 = vt[0];
  dem->frame_.y0 = vt[3];
  dem->frame_.dx = vt[1];
  dem->frame_.dy = -vt[5];
  dem->frame_.cols = dem->view_->GetRasterXSize();
  dem->frame_.rows = dem->view_->GetRasterYSize();
  return dem;
}

bool Dem::ReadWindow(int col0, int row0, int cols, int rows, Grid* grid, std::string* error) const {
  QuietGdalErrors quiet;
  // Clips by the window's ends, not its size: col0 = -2 with cols = 5 leaves columns 0 to 2. The
  // returned frame is moved to match, so its coordinates stay true.
  const int c0 = std::max(col0, 0);
  const int r0 = std::max(row0, 0);
  const int c1 = std::min(col0 + cols, frame_.cols);
  const int r1 = std::min(row0 + rows, frame_.rows);
  grid->frame = frame_;
  grid->frame.x0 = frame_.x0 + c0 * frame_.dx;
  grid->frame.y0 = frame_.y0 - r0 * frame_.dy;
  grid->frame.cols = std::max(c1 - c0, 0);
  grid->frame.rows = std::max(r1 - r0, 0);
  grid->values.assign(
      static_cast<std::size_t>(grid->frame.cols) * static_cast<std::size_t>(grid->frame.rows), 0.0);
  // A window wholly off the grid is a success with no cells; RasterIO is not asked for an empty
  // read.
  if (grid->values.empty()) return true;
  GDALRasterBand* band = view_->GetRasterBand(1);
  if (band->RasterIO(GF_Read, c0, r0, grid->frame.cols, grid->frame.rows, grid->values.data(),
                     grid->frame.cols, grid->frame.rows, GDT_Float64, 0, 0, nullptr) != CE_None) {
    *error = path_ + ": the terrain model cannot be read" + GdalCause();
    return false;
  }
  int has_nodata = 0;
  const double nodata = band->GetNoDataValue(&has_nodata);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN becomes the one mark for missing ground, whether the cell held the declared NoData value,
  // an infinity or a NaN.
  for (double& v : grid->values) {
    if ((has_nodata && v == nodata) || !std::isfinite(v)) v = nan;
  }
  return true;
}

bool Dem::ReadBox(double xmin, double ymin, double xmax, double ymax, Grid* grid,
                  std::string* error) const {
  // The ends are exclusive. With x0 = 0 and dx = 10, a box from 25 to 47 touches columns 2 to 4
  // and gives 1 and 6, so columns 1 to 5 are read. Rows count down from the top, so ymax gives the
  // first.
  const double c0 = std::floor((xmin - frame_.x0) / frame_.dx) - 1;
  const double c1 = std::floor((xmax - frame_.x0) / frame_.dx) + 2;
  const double r0 = std::floor((frame_.y0 - ymax) / frame_.dy) - 1;
  const double r1 = std::floor((frame_.y0 - ymin) / frame_.dy) + 2;
  // Clamped while still a double, because converting a value outside int's range is undefined. A
  // box beyond the grid gets equal ends, hence an empty window.
  auto clip_col = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0 * frame_.cols)); };
  auto clip_row = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, 1.0 * frame_.rows)); };
  const int col0 = clip_col(c0), col1 = clip_col(c1), row0 = clip_row(r0), row1 = clip_row(r1);
  return ReadWindow(col0, row0, col1 - col0, row1 - row0, grid, error);
}

double SampleBilinear(const Grid& grid, Point p) {
  const GridFrame& f = grid.frame;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  if (f.cols < 1 || f.rows < 1) return nan;
  // Values belong to cell centres, hence the half cell: with x0 = 0 and dx = 10, x = 12 gives 0.7,
  // seven tenths of the way from centre 0 to centre 1.
  const double fc = (p.x - f.x0) / f.dx - 0.5;
  const double fr = (f.y0 - p.y) / f.dy - 0.5;
  // Written as a negation so that a NaN coordinate, which fails each comparison, is also turned
  // away before the casts to int.
  if (!(fc >= 0 && fr >= 0 && fc <= f.cols - 1 && fr <= f.rows - 1)) return nan;
  int c = static_cast<int>(fc);
  int r = static_cast<int>(fr);
  double tx = fc - c;
  double ty = fr - r;
  // On the last centre there is no column to the right, so the pair is moved back one with full
  // weight on its right side: of 4 columns, fc = 3 becomes c = 2, tx = 1.
  if (c == f.cols - 1) {
    if (f.cols == 1) return ty == 0 || f.rows == 1 ? grid.at(0, r) : nan;
    c -= 1;
    tx = 1;
  }
  if (r == f.rows - 1) {
    if (f.rows == 1) return grid.at(c, 0) * (1 - tx) + grid.at(c + 1, 0) * tx;
    r -= 1;
    ty = 1;
  }
  const double z00 = grid.at(c, r), z10 = grid.at(c + 1, r);
  const double z01 = grid.at(c, r + 1), z11 = grid.at(c + 1, r + 1);
  const double top = z00 * (1 - tx) + z10 * tx;
  const double bottom = z01 * (1 - tx) + z11 * tx;
  // A NaN corner makes the result NaN even at zero weight, since NaN times 0 is NaN; a point
  // exactly on a good centre can therefore still be lost to a NoData neighbour.
  return top * (1 - ty) + bottom * ty;
}

}  // namespace flumex::terrain
