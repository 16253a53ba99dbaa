// Population at risk: the structures of a vector file given the flood's
// depth, velocity, hazard, severity and times at their places, and the people
// counted by hazard class and by warning category.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maps/flood_grids.h"

namespace flumex::maps {

struct Structure {
  std::int64_t id = 0;  // the feature's id in its file
  terrain::Point at;    // in the terrain's coordinate system
  double population = 0;
};

// The points of the first layer of `path` (any vector file GDAL reads; the
// centroid of a line or polygon), moved into the coordinate system
// `crs_wkt`, with the number field `population_field`. nullopt with a message
// naming the file, the field or the feature when it cannot be used.
std::optional<std::vector<Structure>> ReadStructures(const std::string& path,
                                                     const std::string& population_field,
                                                     const std::string& crs_wkt,
                                                     std::string& error);

// The warning categories of the people, with "not known" for the answers
// without an arrival time (the classic answer).
enum class WarningClass : std::uint8_t { kNone, kSome, kAdequate, kNotKnown };
inline constexpr std::array<const char*, 4> kWarningClassNames = {"none", "some", "adequate",
                                                                  "not_known"};

// The flood at one structure, in the map's units; NaN where it is dry.
struct StructureFlood {
  bool wet = false;
  double depth = kNoValue;
  double velocity = kNoValue;
  double dv = kNoValue;          // depth times velocity
  std::uint8_t hazard = 0;       // HazardClass, 0 when dry
  bool severity_medium = false;  // Graham (1999): DV >= 50 ft2/s or depth >= 10 ft
  double time_max_depth_h = kNoValue;
  double arrival_h = kNoValue;
  WarningClass warning = WarningClass::kNotKnown;
};

struct PeopleAtRisk {
  double total = 0;                    // people in wet structures
  std::array<double, 7> by_hazard{};   // by HazardClass (0 unused)
  std::array<double, 4> by_warning{};  // by WarningClass
  double severity_medium = 0;
};

// Samples the blocks of a map at the structures' cells.
class StructureSampler : public MapSink {
 public:
  StructureSampler(const terrain::GridFrame& frame, const std::vector<Structure>& structures,
                   bool si, double warning_delay_h);
  bool WriteBlock(const MapBlock& block, std::string& error) override;
  const std::vector<StructureFlood>& floods() const { return floods_; }
  PeopleAtRisk People() const;

 private:
  terrain::GridFrame frame_;
  const std::vector<Structure>& structures_;
  bool si_;
  double warning_delay_h_;
  std::vector<StructureFlood> floods_;
};

// The structures table as CSV, one line a structure, in the map's units.
std::string StructuresCsv(const std::vector<Structure>& structures,
                          const std::vector<StructureFlood>& floods, bool si);

}  // namespace flumex::maps
