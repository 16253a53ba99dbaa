// The flood maps of a study: each answer computed (classic, dynamic,
// ensemble) mapped on the terrain of the data set's geometry file, in a folder
// of its own, with what the study's outputs report of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/safe_write.h"
#include "core/warning.h"
#include "dynamic/dynamic_result.h"
#include "ensemble/ensemble_result.h"
#include "maps/ensemble_people.h"
#include "maps/map_figure.h"
#include "maps/structures.h"
#include "run/flood_result.h"

namespace flumex::maps {

struct MapRequest {
  std::string folder;             // DIR: DIR/classic, DIR/dynamic, DIR/ensemble
  std::string geometry_path;      // the geometry GeoPackage of the data set
  std::string dem_path;           // the terrain; empty: the one named in the geometry
  bool si = false;                // grids in metres (feet otherwise)
  double arrival_depth_ft = 1.0;  // ft, depth at which water has arrived
  std::string structures_path;    // points of the people at risk; empty: none
  std::string population_field = "population";
  double warning_delay_h = 0;  // hours from the breach to the warning
  // Each map file flushed to disk on its own, or only renamed into place
  // for the caller to flush (a batch).
  Durability durability = Durability::kSynced;
};

// What the ensemble's map holds beside the cells any member floods.
struct EnsembleMap {
  std::int64_t wet_cells_p50 = 0;        // cells flooded by at least half the members
  double flooded_area_p50_m2 = 0;        // m2
  std::optional<EnsemblePeople> people;  // with structures
};

// What one answer's map holds.
struct MapAnswer {
  std::string answer;  // "classic", "dynamic" or "ensemble"
  std::string folder;
  std::vector<std::string> files;
  std::int64_t wet_cells = 0;
  double flooded_area_m2 = 0;       // m2; for the ensemble, the cells any member floods
  std::vector<int> short_sections;  // sections too short for this flood (for the ensemble,
                                    // for any member's)
  bool has_people = false;          // structures were given (the ensemble's people are in
                                    // `ensemble`)
  PeopleAtRisk people;
  std::optional<EnsembleMap> ensemble;  // the ensemble's answer only
  // The report's figures: the depth (and the arrival time of the dynamic
  // answer), the probability of the ensemble.
  std::vector<MapFigure> figures;
};

struct MapResult {
  std::string geometry_path;
  std::string dem_path;
  std::vector<MapAnswer> answers;
  std::vector<Warning> warnings;  // the sections too short, for the run's warnings
};

// The answers a study's maps are made of, whether from the run itself or
// read back from its results.
struct AnswersToMap {
  ValleyWater classic;
  std::optional<ValleyWater> dynamic;  // a dynamic answer that ran to its end
  // Each ensemble member's maximum water surface at every section, ft-msl;
  // empty without an ensemble.
  std::vector<std::vector<double>> members;
  int poi_section = 0;   // section of the point of interest (1-based), 0 for none
  std::string poi_name;  // as the data set names it, framing blanks removed
};

// What the study's answers give the maps: the classic answer, the dynamic
// answer when given and it completed, the ensemble's members when given.
AnswersToMap StudyAnswersToMap(const FloodResult& classic, const dynamic::DynamicResult* dynamic,
                               const EnsembleResult* ensemble);

// Maps the classic answer, the dynamic answer and the ensemble's members
// that `answers` holds. nullopt with a message naming the file when the
// geometry, the terrain, the structures or an output cannot be read or
// written.
std::optional<MapResult> MapAnswers(const MapRequest& request, const AnswersToMap& answers,
                                    std::string& error);

// MapAnswers of StudyAnswersToMap.
std::optional<MapResult> MapStudyAnswers(const MapRequest& request, const FloodResult& classic,
                                         const dynamic::DynamicResult* dynamic,
                                         const EnsembleResult* ensemble, std::string& error);

}  // namespace flumex::maps
