// Sections cut from a terrain model, written as a data set, its geometry
// GeoPackage and the check sheet.
#include "study/sections_study.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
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

// A refusal on the error stream; gives back its exit status.
int Refuse(std::ostream& err, int status, const std::string& message) {
  err << "flumex: sections: " << message << "\n";
  return status;
}

// The first option missing or going against another, or a file option that
// cannot be one; empty when the options agree.
std::string ContradictionOf(const SectionsRequest& r, const std::string& geometry_path) {
  if (std::string fault = EmptyNameFault(r.given_paths); !fault.empty()) return fault;
  if (r.dem.empty()) return "--dem: give the terrain model";
  if (r.out.empty()) return "--out: give the data set to write";
  if (r.centerline.empty() == r.from_dam.empty())
    return "give the river line either as --centerline FILE or as --from-dam X,Y";
  if (!r.every.empty() && !r.stations.empty()) return "give --every or --stations, not both";
  if (!r.cut_lines.empty() && (!r.every.empty() || !r.stations.empty() || !r.width.empty()))
    return "--cut-lines gives the sections; --every, --stations and --width go without it";
  if (r.cut_lines.empty() && r.every.empty() && r.stations.empty())
    return "give the stations of the sections: --every MILES, --stations LIST or --cut-lines FILE";
  if (!r.landcover.empty() != !r.n_table.empty()) return "--landcover and --n-table go together";
  if (!r.n.empty() && !r.landcover.empty())
    return "give --n or --landcover with --n-table, not both";
  if (!r.length.empty() && r.from_dam.empty()) return "--length goes with --from-dam";
  if (!r.poi.empty() && !r.poi_mile.empty()) return "give --poi or --poi-mile, not both";
  for (const std::string* path : {&r.out, &r.html}) {
    if (*path == "-") return "the data set and the check sheet are files; '-' is not one";
  }
  if (!r.html.empty() && (IsSameFile(r.html, r.out) || IsSameFile(r.html, geometry_path)))
    return "--html " + r.html + ": the check sheet would replace the data set or its geometry";
  return "";
}

// The output that would write over an input, or null.
const std::string* OverwrittenInput(const SectionsRequest& r, const std::string& geometry_path) {
  for (const std::string* input : {&r.dem, &r.centerline, &r.cut_lines, &r.landcover, &r.n_table}) {
    if (input->empty()) continue;
    for (const std::string* output : {&r.out, &geometry_path, &r.html}) {
      if (!output->empty() && IsSameFile(*input, *output)) return output;
    }
  }
  return nullptr;
}

// IDAM of --dam-type: 0 earth, 1 gravity, 2 arch; -1 for any other name.
int DamTypeCode(const std::string& dam_type) {
  if (dam_type == "earth") return 0;
  if (dam_type == "gravity") return 1;
  if (dam_type == "arch") return 2;
  return -1;
}

// Opens the terrain model in the vertical unit of --z-units, telling its
// notices. Gives back the exit status; *dem is set on kExitSuccess.
int OpenTerrain(const SectionsRequest& r, std::ostream& err, std::unique_ptr<terrain::Dem>* dem) {
  terrain::DemOptions dem_options;
  if (r.z_units == "m") dem_options.vertical_unit_m = 1;
  if (r.z_units == "ft") dem_options.vertical_unit_m = kMetresPerFoot;
  if (!r.z_units.empty() && dem_options.vertical_unit_m == 0)
    return Refuse(err, kExitUsage, "--z-units " + r.z_units + ": m or ft");
  std::string error;
  std::vector<Warning> notices;
  *dem = terrain::Dem::Open(r.dem, dem_options, &error, &notices);
  if (*dem == nullptr) return Refuse(err, kExitFailure, error);
  Tell(err, notices);
  return kExitSuccess;
}

// Reads the Manning n table of --n-table into o->n_table.
void ReadNTable(const SectionsRequest& r, OptionReader& read, terrain::CutOptions* o) {
  std::error_code ec;
  std::string error;
  if (!std::filesystem::is_regular_file(r.n_table, ec)) {
    read.Fail("--n-table", r.n_table + ": no such file");
  } else if (std::ifstream file(r.n_table, std::ios::binary); !file) {
    read.Fail("--n-table", r.n_table + ": cannot be read");
  } else if (std::stringstream text;
             !(text << file.rdbuf()) ||
             !terrain::ParseNTable(text.str(), r.n_table, &o->n_table, &error)) {
    read.Fail("--n-table", error);
  }
}

// How the valley is cut: the river line, the stations or cut lines, the
// widths and levels, the pool and the Manning n, in metres.
terrain::CutOptions ReadCutOptions(const SectionsRequest& r, const terrain::Dem& dem,
                                   OptionReader& read) {
  const double vertical = dem.vertical_unit_m(), horizontal = dem.horizontal_unit_m();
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
    ReadNTable(r, read, &o);
    o.landcover_path = r.landcover;
    o.n_table_name = r.n_table;
  }
  return o;
}

// The cards' values not measured on the terrain: names, dam type, breach,
// reservoir and flood depth, in feet, acres, minutes and cfs.
SectionsCardFields ReadCardFields(const SectionsRequest& r, const terrain::Dem& dem, int IDAM,
                                  OptionReader& read) {
  const double vertical = dem.vertical_unit_m(), horizontal = dem.horizontal_unit_m();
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
  return fields;
}

// The river mile of the point nearest to poi on the cut's river line: the
// river miles of the stored line at its vertices, interpolated.
double RiverMileOf(const terrain::ValleyCut& cut, const terrain::Point& poi) {
  const terrain::Polyline river(cut.geometry.river_line);
  const double s = river.Project(poi);
  const auto& miles = cut.geometry.river_line_miles;
  return river.length() > 0 ? s / river.length() * miles.back() : 0;
}

// The records of the faults that keep the data set, with its defaults,
// from being run; none when it can be.
std::optional<std::string> UncomputableRecords(const DamDataSet& ds) {
  DamDataSet checked = ds;
  ApplyDataSetDefaults(checked);
  const std::vector<DataSetFault> faults = FindUncomputableFaults(checked);
  if (faults.empty()) return std::nullopt;
  std::string records;
  for (const DataSetFault& fault : faults) {
    for (const std::string& record : fault.records)
      records += " " + record.substr(record.empty() ? 0 : 1);
  }
  return records;
}

// Fills *ds from the cut and the cards' values, refusing a data set that
// cannot be run. Gives back the exit status.
int MakeDataSet(terrain::ValleyCut& cut, const SectionsCardFields& fields, std::ostream& err,
                DamDataSet* ds) {
  std::string error;
  if (!SectionsDataSet(cut, fields, ds, &cut.notices, &error))
    return Refuse(err, kExitFailure, error);
  if (const std::optional<std::string> records = UncomputableRecords(*ds))
    return Refuse(err, kExitFailure, "the sections cut cannot be run:" + *records);
  return kExitSuccess;
}

// The check sheet of --html: the cut on the shaded terrain. Gives back the
// exit status; *sheet holds the document on kExitSuccess.
int MakeCheckSheet(const SectionsRequest& r, const terrain::Dem& dem, const terrain::ValleyCut& cut,
                   std::ostream& err, std::string* sheet) {
  SectionsSheetInputs sheet_inputs;
  sheet_inputs.cut = &cut;
  sheet_inputs.data_set = r.out;
  sheet_inputs.terrain = r.dem;
  sheet_inputs.notices = cut.notices;
  sheet_inputs.version = kFlumexVersion;
  std::string error;
  if (!ShadedMap(dem, cut, &sheet_inputs.shade_png, &sheet_inputs.shade_frame, &error))
    return Refuse(err, kExitFailure, "the check sheet's map: " + error);
  *sheet = SectionsCheckSheet(sheet_inputs);
  return kExitSuccess;
}

// Writes the geometry, the data set's cards and the check sheet (when
// asked), removing what this run made when one of them fails. Gives back
// the exit status.
int WriteSectionsFiles(const SectionsRequest& r, const std::string& geometry_path,
                       const terrain::ValleyGeometry& geometry, const DamDataSet& ds,
                       const std::string& sheet, std::ostream& err) {
  WrittenFiles written;
  auto remember = [&](const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) written.created.push_back(path);
  };
  std::string error;
  remember(geometry_path);
  if (!terrain::WriteValleyGeometry(geometry, geometry_path, &error))
    return Refuse(err, kExitFailure, error);
  remember(r.out);
  TextRecordSink cards;
  WriteDataSetCards(cards, ds, DataInput{});
  if (!WriteWholeFile(r.out, cards.text(), &error)) return Refuse(err, kExitFailure, error);
  if (!r.html.empty()) {
    remember(r.html);
    if (!WriteWholeFile(r.html, sheet, &error)) return Refuse(err, kExitFailure, error);
  }
  written.keep = true;
  return kExitSuccess;
}

}  // namespace

int RunSections(const SectionsRequest& r, std::ostream& out, std::ostream& err) {
  const std::string geometry_path = terrain::GeometryPathFor(r.out);
  if (const std::string fault = ContradictionOf(r, geometry_path); !fault.empty())
    return Refuse(err, kExitUsage, fault);
  if (const std::string* output = OverwrittenInput(r, geometry_path)) {
    return Refuse(err, kExitFailure,
                  *output + ": this is an input being read; it is not written over");
  }
  const int IDAM = DamTypeCode(r.dam_type);
  if (IDAM < 0)
    return Refuse(err, kExitUsage, "--dam-type " + r.dam_type + ": earth, gravity or arch");
  std::unique_ptr<terrain::Dem> dem;
  if (const int status = OpenTerrain(r, err, &dem); status != kExitSuccess) return status;

  OptionReader read(err);
  const terrain::CutOptions o = ReadCutOptions(r, *dem, read);
  SectionsCardFields fields = ReadCardFields(r, *dem, IDAM, read);
  terrain::Point poi;
  if (!r.poi.empty()) read.Point("--poi", r.poi, &poi);
  if (read.failed()) return kExitUsage;

  terrain::ValleyCut cut;
  if (std::string error; !terrain::CutValley(*dem, o, &cut, &error))
    return Refuse(err, kExitFailure, error);
  if (!r.poi.empty()) fields.DISTTN_mi = RiverMileOf(cut, poi);
  DamDataSet ds;
  if (const int status = MakeDataSet(cut, fields, err, &ds); status != kExitSuccess) return status;
  Tell(err, cut.notices);
  cut.geometry.options = r.given;

  std::string sheet;
  if (!r.html.empty()) {
    if (const int status = MakeCheckSheet(r, *dem, cut, err, &sheet); status != kExitSuccess)
      return status;
  }
  if (const int status = WriteSectionsFiles(r, geometry_path, cut.geometry, ds, sheet, err);
      status != kExitSuccess) {
    return status;
  }
  out << "flumex: sections: " << r.out << ": " << ds.NS << " sections of " << ds.NCS
      << " levels; geometry in " << geometry_path
      << (r.html.empty() ? "" : "; check sheet in " + r.html) << "\n";
  return kExitSuccess;
}

}  // namespace flumex
