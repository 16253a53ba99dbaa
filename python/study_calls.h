// The calls of the module into the floors below: a data set file read as its
// cards, and a data set studied (checked, computed, its report and results
// kept) as the flumex command studies it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "breach/breach_check.h"
#include "dataset/dam_data_set.h"
#include "dynamic/dynamic_result.h"
#include "ensemble/ensemble_result.h"
#include "export/export_units.h"
#include "run/data_set_faults.h"
#include "run/flood_result.h"

namespace flumex::python {

// Why a data set could not be read or studied.
struct DataSetFailure {
  std::string message;               // the program's words, every fault's message in order
  std::vector<DataSetFault> faults;  // with their reason keys; one for a file that cannot be read
};

struct CardsRead {
  std::optional<DamDataSet> data_set;  // the cards' values, none when they could not be read
  std::string text;                    // the file's text
  DataSetFailure failure;
};

// The data set file's cards, as the command reads them.
CardsRead ReadCards(const std::string& path);

struct StudyRequest {
  bool dynamic = false;
  dynamic::InflowKind inflow = dynamic::InflowKind::kBreach;
  BreachCheckOptions breach;
};

struct StudyValues {
  std::string data_set;  // the data set's name as given
  std::optional<DataSetFailure> failure;
  std::string report;                 // the classic report, byte for byte as the command writes it
  std::vector<std::string> warnings;  // the input checks' warnings, as plain text
  FloodResult flood;
  BreachCheck check;
  std::optional<dynamic::DynamicResult> dynamic;
};

// The data set's cards (a data set file's text) studied as `flumex run`
// studies the file. Touches no console and no file; safe on many threads.
StudyValues StudyDataSet(const std::string& cards, const std::string& name,
                         const StudyRequest& request);

struct EnsembleCall {
  std::uint64_t members = 0;  // drawn members; 0 with a members file
  std::uint64_t seed = 1;
  std::uint32_t threads = 0;  // 0: every core
  SamplingSpread spread;
  std::vector<double> percentiles = {5, 50, 95};
  std::string members_file;  // empty: the members are drawn
  bool dynamic = false;      // every member routed with the dynamic-wave equations
};

struct EnsembleValues {
  std::optional<DataSetFailure> failure;  // the data set was refused
  std::string members_fault;              // the members file cannot be read, or its message
  bool members_file_unreadable = false;   // the file could not be opened
  std::string refusal;                    // the ensemble is too large or every member was refused
  EnsembleResult result;
  std::vector<MemberValues> file_members;  // the members file's members
};

// The ensemble of the data set's cards as `flumex ensemble` runs it, on a
// oneTBB arena of its own (so ensembles on two Python threads do not share
// a limit of threads).
EnsembleValues EnsembleOf(const std::string& cards, const std::string& name,
                          const EnsembleCall& call);

}  // namespace flumex::python
