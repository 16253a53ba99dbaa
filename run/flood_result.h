// The results of one flood run as a value: everything the report, the catalog
// record, the plot screens and the data exports read. ComputeFlood fills it
// from a checked data set without a console or a file, so many runs can go
// side by side on many threads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/warning.h"
#include "dataset/dam_data_set.h"
#include "run/run_results.h"

namespace flumex {

// How the breach outflow was computed: the weir with reservoir drawdown, or
// the closed-form sudden failure (TFM below HD / 1000 minutes).
enum class BreachRegime : std::int8_t { kGradual, kNearInstantaneous };

// How the maximum depth of a section was settled from the flow regime of the
// reaches on either side of it.
enum class RegimeCase : std::int8_t {
  kRouted,     // first or last section: the depth of the routing loop
  kBothSteep,  // steep above and below: the depth of the routing loop
  kCritical,   // mild above, steep below: critical depth
  kJump,       // steep above, mild below: hydraulic jump, downstream values in the jump row
  kBothMild,   // mild above and below: normal depth on the mean slope
};

// Values on the downstream side of a hydraulic jump (the report's "D" row).
struct JumpValues {
  float max_elevation_ft = 0;   // ft-msl, ELD
  float max_depth_ft = 0;       // ft, YD
  float time_flooding_h = 0;    // hours, TFD
  float time_deflooding_h = 0;  // hours, TDD
};

// One row of the results table, with what the row does not print.
struct SectionResult {
  float river_mile = 0;         // miles from the dam, D(I)
  float invert_ft = 0;          // ft-msl, HBOT(I)
  float max_flow_cfs = 0;       // cfs, peak flow
  float max_elevation_ft = 0;   // ft-msl, maximum water surface as reported
  float max_depth_ft = 0;       // ft, maximum depth as reported
  float time_max_depth_h = 0;   // hours after the start of the breach
  float time_flooding_h = 0;    // hours; 0 when the section is not flooded
  float time_deflooding_h = 0;  // hours; 0 when the section is not flooded
  float flood_depth_ft = 0;     // ft, FLD(I)
  float top_width_ft = 0;       // ft, active top width at the maximum depth
  float velocity_fps = 0;       // ft/s, mean velocity of the peak at the maximum depth
  float routed_depth_ft = 0;    // ft, depth of the peak from the routing loop (YSA)
  bool flooded = false;         // the flood depth is reached and left (times computed)
  RegimeCase regime = RegimeCase::kRouted;
  bool has_jump = false;
  JumpValues jump;  // meaningful when has_jump
};

// The values a flood run hands back to the catalog record of the program.
struct CatalogValues {
  float CQDAM = 0;           // cfs, maximum flow at the dam
  float CYDAM = 0;           // ft, maximum depth at the dam
  float CQPOI = 0;           // cfs, maximum flow at the point of interest
  float CYPOI = 0;           // ft, maximum depth at the point of interest
  float CTTPOI = 0;          // hours per mile, travel time of the peak to the point of interest
  float CSLPOI = 0;          // ft per mile, average bed slope to the point of interest
  float CFLPOI = 0;          // ft, flood depth of the point-of-interest section
  float CTFPOI = 0;          // hours, time of flooding at the point of interest
  float CHBPOI = 0;          // ft-msl, invert of the point-of-interest section
  bool poi_written = false;  // false when the point of interest is the dam's own section
};

// Which destinations a line written during the run goes to, as a console run
// writes it.
enum class LineChannel : std::int8_t {
  kLinePair,  // each chosen destination, console first (traces and notices)
  kResults,   // the report file when one is chosen, otherwise the console
  kConsole,   // the console only (the level check of a cross section)
  kListing,   // the cross-section property listing: the report file when one
              // is chosen, the console when it is a destination and IXSTERM
              // is not 0
};

// Where in the run a line was written; the report writes it at the same place.
enum class RunStage : std::int8_t {
  kTables,   // building the section tables, before the results header
  kRouting,  // the routing loop and the critical slopes
  kResults,  // settling the depth of a section, before its row
  kPlots,    // preparing the plot data, after the report
};

// One record written by the hydraulic relations during the run.
struct RunLine {
  LineChannel channel = LineChannel::kLinePair;
  RunStage stage = RunStage::kTables;
  std::int32_t section = 0;  // kResults: the section whose row follows
  bool keep_open = false;    // the record is a prompt left open (layout ended by a backslash)
  std::string record;        // as formatted, carriage control first
};

struct FloodResult {
  // The data set as the run used it: checked and defaulted, HS as elevations.
  DamDataSet ds;

  float QDM = 0;  // cfs, peak outflow of the breach
  float YDM = 0;  // ft, depth at the dam (section 1) with the peak
  BreachRegime breach_regime = BreachRegime::kGradual;

  std::vector<SectionResult> sections;  // one per cross section, in order
  CatalogValues catalog;
  RunResults plots;  // the plot screens' data (plot preparation done)

  // Every trace, notice and listing record the run wrote, in order (empty
  // unless JNK asks for traces or a relation met a doubtful value).
  std::vector<RunLine> lines;
  // The warnings of the breach outflow (more flow than the tailwater allows,
  // a tailwater above the head, a submergence correction that did not
  // settle) beside their classic texts, then the notices of the run (the
  // peak lowered by submergence, a failure time near the regime threshold,
  // routed peaks held at the cap).
  std::vector<Warning> warnings;
};

// The whole classic flood run of a data set that has passed the input checks
// and defaults and is computable (FindUncomputableFaults is empty). Touches
// no console and no file and shares no mutable state.
FloodResult ComputeFlood(const DamDataSet& checked);

}  // namespace flumex
