// Sections cut from a terrain model, written as a data set, its geometry
// GeoPackage and the check sheet.
#include "study/sections_study.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/exit_status.h"
#include "core/record_sink.h"
#include "core/safe_write.h"
#include "core/units.h"
#include "dataset/data_set_cards.h"
#include "dataset/data_set_checks.h"
#include "flumex_version.h"
#include "plots/display.h"
#include "report/sections_sheet.h"
#include "run/data_set_faults.h"
#include "study/load_data_set.h"
#include "study/sections_data_set.h"
#include "terrain/dem.h"
#include "terrain/geometry_file.h"
#include "terrain/hillshade.h"
#include "terrain/length_text.h"
#include "terrain/n_table.h"
#include "terrain/polyline.h"
#include "terrain/valley_cut.h"

namespace flumex {
namespace {

constexpr int kShadeSide = 900;  // cells across the check sheet's shaded map

// Reads the options' texts into numbers, each message naming its option.
class OptionReader {
 public:
  OptionReader(std::ostream& err) : err_(err) {}
  bool failed() const { return failed_; }

  // A length or elevation in metres (bare: bare_unit_m metres), NaN when not given.
  double Length(const char* option, const std::string& text, double bare_unit_m) {
    if (text.empty()) return std::nan("");
    double metres = 0;
    std::string error;
    if (!terrain::ParseLength(text, bare_unit_m, &metres, &error)) return Fail(option, error);
    return metres;
  }
  // A plain number of the option's unit, NaN when not given.
  double Number(const char* option, const std::string& text, bool positive) {
    if (text.empty()) return std::nan("");
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value < 0 ||
        (positive && value == 0)) {
      return Fail(option, "'" + text + "' is not a " + (positive ? "positive" : "non-negative") +
                              " number");
    }
    return value;
  }
  bool Point(const char* option, const std::string& text, terrain::Point* p) {
    const std::size_t comma = text.find(',');
    char* end = nullptr;
    if (comma != std::string::npos) {
      const std::string x = text.substr(0, comma), y = text.substr(comma + 1);
      p->x = std::strtod(x.c_str(), &end);
      const bool x_ok = !x.empty() && *end == '\0';
      p->y = std::strtod(y.c_str(), &end);
      if (x_ok && !y.empty() && *end == '\0' && std::isfinite(p->x) && std::isfinite(p->y))
        return true;
    }
    Fail(option, "'" + text + "' is not X,Y in the terrain's coordinates");
    return false;
  }
  double Fail(const char* option, const std::string& message) {
    err_ << "flumex: sections: " << option << ": " << message << "\n";
    failed_ = true;
    return std::nan("");
  }

 private:
  std::ostream& err_;
  bool failed_ = false;
};

void Tell(std::ostream& err, const std::vector<Warning>& notices) {
  for (const Warning& w : notices) {
    err << "flumex: sections: " << (w.level == WarningLevel::kNotice ? "notice" : "warning") << ": "
        << w.sentence << "\n";
  }
}

// The shaded terrain around everything the sheet draws, as PNG bytes.
bool ShadedMap(const terrain::Dem& dem, const terrain::ValleyCut& cut, std::string* png,
               terrain::GridFrame* frame, std::string* error) {
  double xmin = 1e300, ymin = 1e300, xmax = -1e300, ymax = -1e300;
  auto cover = [&](const std::vector<terrain::Point>& points) {
    for (const terrain::Point& p : points) {
      xmin = std::min(xmin, p.x), xmax = std::max(xmax, p.x);
      ymin = std::min(ymin, p.y), ymax = std::max(ymax, p.y);
    }
  };
  cover(cut.geometry.river_line);
  cover(cut.geometry.reservoir_outline);
  for (const terrain::CutLine& line : cut.geometry.cut_lines) cover(line.line);
  const double pad = 0.05 * std::max(xmax - xmin, ymax - ymin);
  terrain::Grid ground;
  if (!terrain::ReadOverview(dem, xmin - pad, ymin - pad, xmax + pad, ymax + pad, kShadeSide,
                             &ground, error)) {
    return false;
  }
  const terrain::Grid shade =
      terrain::Hillshade(ground, dem.vertical_unit_m() / dem.horizontal_unit_m());
  Frame picture;
  picture.width = shade.frame.cols;
  picture.height = shade.frame.rows;
  for (std::uint8_t k = 0; k < 64; ++k) picture.palette.push_back({k, k, k});
  for (double v : shade.values) {
    picture.pixels.push_back(std::isnan(v) ? 63
                                           : static_cast<std::uint8_t>(std::lround(8 + 55 * v)));
  }
  *frame = shade.frame;
  return picture.width == 0 || EncodePng(picture, *png, error);
}

// Removes what this run wrote when a later file fails.
struct WrittenFiles {
  std::vector<std::string> created;
  bool keep = false;
  ~WrittenFiles() {
    if (keep) return;
    std::error_code ec;
    for (const std::string& path : created) std::filesystem::remove(path, ec);
  }
};

}  // namespace

int RunSections(const SectionsRequest& r, std::ostream& out, std::ostream& err) {
  auto usage = [&](const std::string& message) {
    err << "flumex: sections: " << message << "\n";
    return kExitUsage;
  };
  if (const std::string fault = EmptyNameFault(r.given_paths); !fault.empty()) return usage(fault);
  if (r.dem.empty()) return usage("--dem: give the terrain model");
  if (r.out.empty()) return usage("--out: give the data set to write");
  if (r.centerline.empty() == r.from_dam.empty()) {
    return usage("give the river line either as --centerline FILE or as --from-dam X,Y");
  }
  if (!r.every.empty() && !r.stations.empty()) return usage("give --every or --stations, not both");
  if (!r.cut_lines.empty() && (!r.every.empty() || !r.stations.empty() || !r.width.empty())) {
    return usage("--cut-lines gives the sections; --every, --stations and --width go without it");
  }
  if (r.cut_lines.empty() && r.every.empty() && r.stations.empty()) {
    return usage(
        "give the stations of the sections: --every MILES, --stations LIST or --cut-lines FILE");
  }
  if (!r.landcover.empty() != !r.n_table.empty())
    return usage("--landcover and --n-table go together");
  if (!r.n.empty() && !r.landcover.empty())
    return usage("give --n or --landcover with --n-table, not both");
  if (!r.length.empty() && r.from_dam.empty()) return usage("--length goes with --from-dam");
  if (!r.poi.empty() && !r.poi_mile.empty()) return usage("give --poi or --poi-mile, not both");
  const std::string geometry_path = terrain::GeometryPathFor(r.out);
  for (const std::string* path : {&r.out, &r.html}) {
    if (*path == "-") return usage("the data set and the check sheet are files; '-' is not one");
  }
  if (!r.html.empty() && (IsSameFile(r.html, r.out) || IsSameFile(r.html, geometry_path))) {
    return usage("--html " + r.html +
                 ": the check sheet would replace the data set or its geometry");
  }
  for (const std::string* input : {&r.dem, &r.centerline, &r.cut_lines, &r.landcover, &r.n_table}) {
    if (input->empty()) continue;
    for (const std::string* output : {&r.out, &geometry_path, &r.html}) {
      if (!output->empty() && IsSameFile(*input, *output)) {
        err << "flumex: sections: " << *output
            << ": this is an input being read; it is not written over\n";
        return kExitFailure;
      }
    }
  }
  int IDAM = 0;
  if (r.dam_type == "earth") {
    IDAM = 0;
  } else if (r.dam_type == "gravity") {
    IDAM = 1;
  } else if (r.dam_type == "arch") {
    IDAM = 2;
  } else {
    return usage("--dam-type " + r.dam_type + ": earth, gravity or arch");
  }

  terrain::DemOptions dem_options;
  if (r.z_units == "m") dem_options.vertical_unit_m = 1;
  if (r.z_units == "ft") dem_options.vertical_unit_m = kMetresPerFoot;
  if (!r.z_units.empty() && dem_options.vertical_unit_m == 0)
    return usage("--z-units " + r.z_units + ": m or ft");
  std::string error;
  std::vector<Warning> notices;
  auto dem = terrain::Dem::Open(r.dem, dem_options, &error, &notices);
  if (dem == nullptr) {
    err << "flumex: sections: " << error << "\n";
    return kExitFailure;
  }
  Tell(err, notices);
  notices.clear();

  const double vertical = dem->vertical_unit_m(), horizontal = dem->horizontal_unit_m();
  OptionReader read(err);
  terrain::CutOptions o;
  o.centerline_path = r.centerline;
  o.cut_lines_path = r.cut_lines;
  o.levels = r.levels;
  if (!r.from_dam.empty()) {
    o.from_dam = true;
    read.Point("--from-dam", r.from_dam, &o.dam_point);
    o.trace_length_m = std::max(0.0, read.Length("--length", r.length, kMetresPerMile));
    if (std::isnan(o.trace_length_m)) o.trace_length_m = 0;
  }
  o.every_m = r.every.empty() ? 0 : read.Length("--every", r.every, kMetresPerMile);
  if (!r.every.empty() && !(o.every_m > 0)) read.Fail("--every", "the spacing must be above 0");
  if (!r.stations.empty()) {
    std::stringstream list(r.stations);
    std::string item;
    while (std::getline(list, item, ','))
      o.stations_m.push_back(read.Length("--stations", item, kMetresPerMile));
  }
  o.width_m = r.width.empty() ? 0 : read.Length("--width", r.width, horizontal);
  if (!r.width.empty() && !(o.width_m > 0)) read.Fail("--width", "the width must be above 0");
  o.top_m = r.top.empty() ? 0 : read.Length("--top", r.top, vertical);
  if (!r.top.empty() && !(o.top_m > 0))
    read.Fail("--top", "the top level must be above the invert");
  o.pool_m = read.Length("--pool", r.pool, vertical);
  if (!r.n.empty()) o.manning_n = read.Number("--n", r.n, true);
  if (!r.n.empty() && !(o.manning_n < 1)) read.Fail("--n", "Manning n is below 1");
  if (!r.n_table.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(r.n_table, ec)) {
      read.Fail("--n-table", r.n_table + ": no such file");
    } else if (std::ifstream file(r.n_table, std::ios::binary); !file) {
      read.Fail("--n-table", r.n_table + ": cannot be read");
    } else if (std::stringstream text;
               !(text << file.rdbuf()) ||
               !terrain::ParseNTable(text.str(), r.n_table, &o.n_table, &error)) {
      read.Fail("--n-table", error);
    }
    o.landcover_path = r.landcover;
    o.n_table_name = r.n_table;
  }
  SectionsCardFields fields;
  fields.dam_name = r.dam_name;
  fields.river_name = r.river_name;
  fields.poi_name = r.poi_name;
  fields.IDAM = IDAM;
  const double to_ft = 1 / kMetresPerFoot;
  fields.BME_ft = read.Length("--breach-bottom", r.breach_bottom, vertical) * to_ft;
  fields.VOL_acre_ft = read.Number("--volume", r.volume, true);
  fields.SA_acres = read.Number("--surface-area", r.surface_area, true);
  const double bw = read.Length("--breach-width", r.breach_width, horizontal);
  fields.BW_ft = std::isnan(bw) ? 0 : bw * to_ft;
  const double tfm = read.Number("--failure-time", r.failure_time, false);
  fields.TFM_min = std::isnan(tfm) ? 0 : tfm;
  const double qo = read.Number("--non-breach-flow", r.non_breach_flow, false);
  fields.QO_cfs = std::isnan(qo) ? 0 : qo;
  const double fld = read.Length("--flood-depth", r.flood_depth, vertical);
  fields.FLD_ft = std::isnan(fld) ? 0 : fld * to_ft;
  fields.DISTTN_mi = read.Length("--poi-mile", r.poi_mile, kMetresPerMile) / kMetresPerMile;
  terrain::Point poi;
  if (!r.poi.empty()) read.Point("--poi", r.poi, &poi);
  if (read.failed()) return kExitUsage;

  terrain::ValleyCut cut;
  if (!terrain::CutValley(*dem, o, &cut, &error)) {
    err << "flumex: sections: " << error << "\n";
    return kExitFailure;
  }
  if (!r.poi.empty()) {
    const terrain::Polyline river(cut.geometry.river_line);
    const double s = river.Project(poi);
    // The river miles of the stored line at its vertices, interpolated.
    const auto& miles = cut.geometry.river_line_miles;
    fields.DISTTN_mi = river.length() > 0 ? s / river.length() * miles.back() : 0;
  }
  DamDataSet ds;
  if (!SectionsDataSet(cut, fields, &ds, &cut.notices, &error)) {
    err << "flumex: sections: " << error << "\n";
    return kExitFailure;
  }
  {
    DamDataSet checked = ds;
    ApplyDataSetDefaults(checked);
    const std::vector<DataSetFault> faults = FindUncomputableFaults(checked);
    if (!faults.empty()) {
      err << "flumex: sections: the sections cut cannot be run:";
      for (const DataSetFault& fault : faults) {
        for (const std::string& record : fault.records)
          err << " " << record.substr(record.empty() ? 0 : 1);
      }
      err << "\n";
      return kExitFailure;
    }
  }
  Tell(err, cut.notices);
  cut.geometry.options = r.given;

  std::string sheet;
  if (!r.html.empty()) {
    SectionsSheetInputs sheet_inputs;
    sheet_inputs.cut = &cut;
    sheet_inputs.data_set = r.out;
    sheet_inputs.terrain = r.dem;
    sheet_inputs.notices = cut.notices;
    sheet_inputs.version = kFlumexVersion;
    if (!ShadedMap(*dem, cut, &sheet_inputs.shade_png, &sheet_inputs.shade_frame, &error)) {
      err << "flumex: sections: the check sheet's map: " << error << "\n";
      return kExitFailure;
    }
    sheet = SectionsCheckSheet(sheet_inputs);
  }

  WrittenFiles written;
  auto remember = [&](const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) written.created.push_back(path);
  };
  remember(geometry_path);
  if (!terrain::WriteValleyGeometry(cut.geometry, geometry_path, &error)) {
    err << "flumex: sections: " << error << "\n";
    return kExitFailure;
  }
  remember(r.out);
  TextRecordSink cards;
  WriteDataSetCards(cards, ds, DataInput{});
  if (!WriteWholeFile(r.out, cards.text(), &error)) {
    err << "flumex: sections: " << error << "\n";
    return kExitFailure;
  }
  if (!r.html.empty()) {
    remember(r.html);
    if (!WriteWholeFile(r.html, sheet, &error)) {
      err << "flumex: sections: " << error << "\n";
      return kExitFailure;
    }
  }
  written.keep = true;
  out << "flumex: sections: " << r.out << ": " << ds.NS << " sections of " << ds.NCS
      << " levels; geometry in " << geometry_path
      << (r.html.empty() ? "" : "; check sheet in " + r.html) << "\n";
  return kExitSuccess;
}

}  // namespace flumex
