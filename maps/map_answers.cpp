// Every answer of a study on the terrain.
#include "maps/map_answers.h"

#include <cmath>
#include <filesystem>

#include "core/blank_padding.h"
#include "maps/answer_water.h"
#include "maps/dem_ground.h"
#include "maps/flood_map_files.h"
#include "terrain/dem.h"
#include "terrain/geometry_file.h"

namespace flumex::maps {
namespace {

// The terrain named in the geometry, a relative path taken from the geometry
// file's folder.
std::string TerrainOf(const MapRequest& request, const terrain::ValleyGeometry& geometry) {
  // A path in the request wins and is used as given, so a relative one is taken from the working
  // directory. Only the path stored in the geometry is tied to that file's folder: "dem/a.tif"
  // named in "data/valley.gpkg" gives "data/dem/a.tif".
  if (!request.dem_path.empty()) return request.dem_path;
  const std::filesystem::path named(geometry.terrain_path);
  if (named.is_absolute()) return named.string();
  return (std::filesystem::path(request.geometry_path).parent_path() / named).string();
}

std::string PoiLabel(const AnswersToMap& answers) {
  return answers.poi_name.empty() ? "Point of interest" : answers.poi_name;
}

void AddShortSections(const MapAnswer& answer, const std::vector<Warning>& found,
                      std::vector<Warning>& warnings) {
  // Each warning is copied because its sentence is rewritten. The prefix tells the answers apart
  // once their warnings share one list.
  for (Warning w : found) {
    w.sentence = "Map of the " + answer.answer + " answer: " + w.sentence;
    warnings.push_back(std::move(w));
  }
}

}  // namespace

AnswersToMap StudyAnswersToMap(const FloodResult& classic, const dynamic::DynamicResult* dynamic,
                               const EnsembleResult* ensemble) {
  AnswersToMap answers;
  answers.classic = ClassicWater(classic);
  // A dynamic run that did not complete is left out here, so MapAnswers sees no dynamic answer and
  // makes no folder for it.
  if (dynamic != nullptr && dynamic->ok) answers.dynamic = DynamicWater(classic, *dynamic);
  if (ensemble != nullptr) {
    for (const std::vector<float>& m : ensemble->member_max_elevation_ft) {
      // Widens the member's floats to the doubles that MapProbability is given.
      answers.members.emplace_back(m.begin(), m.end());
    }
  }
  answers.poi_section = classic.ds.NPOI;
  answers.poi_name = WithoutFramingBlanks(classic.ds.poi_name);
  return answers;
}

std::optional<MapResult> MapStudyAnswers(const MapRequest& request, const FloodResult& classic,
                                         const dynamic::DynamicResult* dynamic,
                                         const EnsembleResult* ensemble, std::string& error) {
  return MapAnswers(request, StudyAnswersToMap(classic, dynamic, ensemble), error);
}

std::optional<MapResult> MapAnswers(const MapRequest& request, const AnswersToMap& answers,
                                    std::string& error) {
  MapResult result;
  result.geometry_path = request.geometry_path;
  terrain::ValleyGeometry geometry;
  // The inputs are read and checked before any map is written, so a bad geometry, terrain or
  // structures file ends the call with no output folder begun.
  if (!terrain::ReadValleyGeometry(request.geometry_path, &geometry, &error)) return std::nullopt;
  result.dem_path = TerrainOf(request, geometry);
  terrain::DemOptions dem_options;
  dem_options.vertical_unit_m = geometry.vertical_unit_m;
  auto dem = terrain::Dem::Open(result.dem_path, dem_options, &error, nullptr);
  if (dem == nullptr) return std::nullopt;
  // The geometry's vertical unit goes into opening the terrain, then both units are taken back
  // from the opened terrain. This has to come before the maps, which are handed this geometry, and
  // before the cell area below, which uses its horizontal unit.
  geometry.horizontal_unit_m = dem->horizontal_unit_m();
  geometry.vertical_unit_m = dem->vertical_unit_m();
  const std::size_t sections = answers.classic.sections.size();
  if (geometry.cut_lines.size() != sections) {
    error = request.geometry_path + ": " + std::to_string(geometry.cut_lines.size()) +
            " cut lines for a data set of " + std::to_string(sections) + " sections";
    return std::nullopt;
  }
  std::optional<std::vector<Structure>> structures;
  if (!request.structures_path.empty()) {
    structures =
        ReadStructures(request.structures_path, request.population_field, geometry.crs_wkt, error);
    // An empty optional also means that no structures were asked for, so a failed read has to
    // return here or it would pass as a map without people.
    if (!structures) return std::nullopt;
  }

  MapFolderOptions options;
  options.map.si = request.si;
  options.map.arrival_depth_ft = request.arrival_depth_ft;
  options.poi_section = answers.poi_section;
  // Points into the local optional, which has to stay in place and unchanged while `options` is in
  // use.
  options.structures = structures ? &*structures : nullptr;
  options.warning_delay_h = request.warning_delay_h;
  options.durability = request.durability;
  // Draws one grid of an answer and appends the figure to it. The grid is opened from the answer's
  // folder, so that folder must be written first. On failure `error` is set and the answer gains
  // no figure.
  auto figure = [&](MapAnswer& answer, const char* grid, const std::string& title,
                    const std::string& unit) {
    FigureRequest f;
    f.grid_path = (std::filesystem::path(answer.folder) / grid).string();
    f.title = title;
    f.unit = unit;
    f.si = request.si;
    f.poi_section = answers.poi_section;
    f.poi_label = PoiLabel(answers);
    DemGroundSource ground(*dem);
    auto made = MakeMapFigure(f, geometry, ground, error);
    if (!made) return false;
    answer.figures.push_back(std::move(*made));
    return true;
  };
  // Writes one answer's folder, copies its summary, then draws from the grids just written. The
  // answer joins the result only when all of this succeeds; false makes MapAnswers return nullopt,
  // dropping the answers mapped before it too.
  auto map_one = [&](const char* name, const ValleyWater& water) -> bool {
    MapAnswer answer;
    answer.answer = name;
    answer.folder = (std::filesystem::path(request.folder) / name).string();
    DemGroundSource ground(*dem);
    auto written = WriteFloodMapFolder(answer.folder, geometry, water, options, ground, error);
    if (!written) return false;
    answer.files = written->files;
    answer.wet_cells = written->summary.wet_cells;
    answer.flooded_area_m2 = written->summary.flooded_area_m2;
    answer.short_sections = written->summary.short_sections;
    answer.has_people = structures.has_value();
    answer.people = written->people;
    AddShortSections(answer, written->summary.warnings, result.warnings);
    const std::string length = request.si ? "m" : "ft";
    if (!figure(answer, "depth.tif", std::string("Maximum depth, ") + name + " answer", length)) {
      return false;
    }
    // Arrival times need water with hydrographs. The title names the dynamic answer outright, so
    // it holds only while no other answer carries them.
    if (water.has_hydrographs &&
        !figure(answer, "arrival_h.tif", "Arrival time of the flood, dynamic answer", "h")) {
      return false;
    }
    result.answers.push_back(std::move(answer));
    return true;
  };
  if (!map_one("classic", answers.classic)) return std::nullopt;
  if (answers.dynamic && !map_one("dynamic", *answers.dynamic)) return std::nullopt;
  if (!answers.members.empty()) {
    const std::vector<std::vector<double>>& members = answers.members;
    DemGroundSource ground(*dem);
    ProbabilityOptions probability;
    probability.si = request.si;
    probability.arrival_depth_ft = request.arrival_depth_ft;
    auto grids = MapProbability(geometry, members, probability, ground, error);
    if (!grids) return std::nullopt;
    MapAnswer answer;
    answer.answer = "ensemble";
    answer.folder = (std::filesystem::path(request.folder) / "ensemble").string();
    auto files = WriteProbabilityFolder(answer.folder, geometry, *grids, request.si, error,
                                        request.durability);
    if (!files) return std::nullopt;
    answer.files = *files;
    if (!figure(answer, "probability.tif", "Probability of inundation, ensemble", "%")) {
      return std::nullopt;
    }
    // back() is the probability figure just added; its scale ends at 100 % whatever the largest
    // value in the grid.
    answer.figures.back().value_max = 100;
    // A reference into `answer`, so it is filled before `answer` is moved into the result.
    EnsembleMap& e = answer.ensemble.emplace();
    for (float p : grids->probability_percent) {
      // NaN marks a cell that no member floods. It also fails p >= 50, so the second count needs
      // no test of its own: NaN, 20, 50 and 80 give 3 wet cells and 2 at p50.
      answer.wet_cells += std::isnan(p) ? 0 : 1;
      e.wet_cells_p50 += p >= 50 ? 1 : 0;
    }
    // The cell sides are in the terrain's horizontal unit, so the factor to metres enters twice: a
    // cell of 10 by 10 with a unit of 0.3048 m covers 100 x 0.0929 = 9.29 m2.
    const double unit = geometry.horizontal_unit_m;
    const double cell_m2 = grids->frame.dx * grids->frame.dy * unit * unit;
    answer.flooded_area_m2 = static_cast<double>(answer.wet_cells) * cell_m2;
    e.flooded_area_p50_m2 = static_cast<double>(e.wet_cells_p50) * cell_m2;
    // The cut lines any member's flood reaches at an end.
    answer.short_sections = SectionsReachedAtLineEnds(geometry, grids->frame, [&](std::size_t k) {
      return !std::isnan(grids->probability_percent[k]);
    });
    if (auto w = SectionsTooShortWarning(answer.short_sections)) {
      AddShortSections(answer, {*w}, result.warnings);
    }
    answer.has_people = structures.has_value();
    if (structures) e.people = CountEnsemblePeople(*grids, *structures, request.si);
    result.answers.push_back(std::move(answer));
  }
  return result;
}

}  // namespace flumex::maps
