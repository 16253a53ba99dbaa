// A study of one data set as one value: the classic flood run with its
// report, the breach cross-check, and on request the dynamic-wave routing and
// the uncertainty ensemble. RunStudy fills it; the writers read it (the
// report document's extras and the exports' inputs are views of it). It
// holds no console and no file: many studies live side by side on many
// threads.
//
// A new result kind is one field here, its computation in RunStudy (its
// model in a folder of its own below) and its writers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "breach/breach_check.h"
#include "dynamic/dynamic_result.h"
#include "ensemble/ensemble_result.h"
#include "ensemble/member_values.h"
#include "run/flood_result.h"
#include "study/load_data_set.h"

namespace flumex {

// What to compute beside the classic run and its breach check.
struct EnsembleStudyRequest {
  std::uint64_t members = 0;  // drawn members; ignored with members_file
  std::uint64_t seed = 1;
  SamplingSpread spread;
  std::vector<MemberValues> members_file;  // a user's own members; empty: drawn
  bool from_file = false;                  // the members are members_file
  std::vector<double> percentiles = {5, 50, 95};
  std::string members_file_path;      // named in the result
  bool dynamic = false;               // the members routed with the dynamic-wave equations
  bool keep_member_surfaces = false;  // for the flood maps
};

// How the dam fails in the dynamic routing, as asked.
enum class FailureChoice : std::int8_t {
  kByRegime,       // near-instantaneous when the classic regime test says so, else gradual
  kGradual,        // --failure gradual
  kInstantaneous,  // --failure instantaneous
};

// The choices of a dynamic routing.
struct DynamicChoice {
  dynamic::InflowKind inflow = dynamic::InflowKind::kBreach;
  dynamic::DynamicScheme scheme = dynamic::DynamicScheme::kFiniteVolume;
  FailureChoice failure = FailureChoice::kByRegime;
};

struct StudyRequest {
  BreachCheckOptions breach;  // the cross-check's choices (defaults: the run's data)
  bool dynamic = false;       // route with the dynamic-wave equations as well
  dynamic::InflowKind inflow = dynamic::InflowKind::kBreach;
  dynamic::DynamicScheme scheme = dynamic::DynamicScheme::kFiniteVolume;
  FailureChoice failure = FailureChoice::kByRegime;
  std::optional<EnsembleStudyRequest> ensemble;
};

// How far the classic run came.
enum class ClassicOutcome : std::int8_t {
  kComputed,   // every reported value is a finite number
  kNotLoaded,  // the data set was not loaded: nothing was computed
  kRefused,    // results that are not finite numbers: refused, no report
};

struct Study {
  StudyRequest request;                           // what was asked for
  std::string data_set_path;                      // as given
  LoadFailure load_failure = LoadFailure::kNone;  // why the data set was not loaded
  std::vector<Warning> warnings;                  // the input checks' warnings

  ClassicOutcome outcome = ClassicOutcome::kNotLoaded;
  FloodResult classic;  // the classic results; classic.plots holds the plot data
  // The report as the report file holds it, head and results; a report kept
  // in memory also takes the lines of the plot preparation after it. When
  // the run was refused, what the report holds up to the refusal with its
  // reasons.
  std::string report;
  std::string plot_preparation_lines;
  // What the console shows while the data set is read and run, as it shows
  // it, and the same up to the stop line.
  std::string console_text;
  std::string console_messages;

  BreachCheck breach;                             // with the request's choices
  std::optional<dynamic::DynamicResult> dynamic;  // on request
  std::optional<EnsembleResult> ensemble;         // on request

  bool computed() const { return outcome == ClassicOutcome::kComputed; }
};

}  // namespace flumex
