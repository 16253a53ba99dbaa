// The calls of the module into the study floor: a data set file read as its
// cards, and a data set's cards (a file's text) studied and run as an
// ensemble as the flumex commands study and run them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dataset/dam_data_set.h"
#include "ensemble/ensemble_result.h"
#include "ensemble/member_values.h"
#include "run/data_set_faults.h"
#include "study/study.h"

namespace flumex::python {

// Why a data set could not be read or studied.
struct DataSetFailure {
  std::string message;               // the program's words
  std::vector<DataSetFault> faults;  // every fault with its reason key; one when it was not read
};

struct CardsRead {
  std::optional<DamDataSet> data_set;  // the cards' values, none when they could not be read
  std::string text;                    // the file's text
  DataSetFailure failure;
};

// The data set file's cards, as the command reads them; a data set the run
// would refuse is read (its faults show when it is studied).
CardsRead ReadCards(const std::string& path);

// Why the cards, read back as the file `name` holding them would be read,
// cannot be read (a value too large for its field is written as asterisks);
// none when they can (a data set the run would refuse can be read).
std::optional<DataSetFailure> UnreadableCards(const std::string& cards, const std::string& name);

struct StudyValues {
  std::optional<DataSetFailure> failure;
  Study study;
};

// The data set's cards studied as `flumex run` studies the file holding
// them, named `name`. Touches no console and no file; safe on many threads.
StudyValues StudyDataSet(const std::string& cards, const std::string& name,
                         const StudyRequest& request);

struct EnsembleCall {
  std::uint64_t members = 0;  // drawn members; 0 with a members file
  std::uint64_t seed = 1;
  std::uint32_t threads = 0;  // 0: every core
  SamplingSpread spread;
  std::vector<double> percentiles = {5, 50, 95};
  std::string members_file;   // empty: the members are drawn
  bool dynamic = false;       // every member routed with the dynamic-wave equations
  bool map_surfaces = false;  // each member's water surfaces kept for the flood maps
};

struct EnsembleValues {
  std::optional<DataSetFailure> failure;   // the data set was refused
  std::string members_fault;               // why the members file cannot be used
  bool members_file_unreadable = false;    // the file could not be opened
  std::string refusal;                     // the ensemble is too large or every member was refused
  Study study;                             // with its ensemble
  std::vector<MemberValues> file_members;  // the members file's members
};

// The ensemble of the data set's cards as `flumex ensemble` runs it, on a
// oneTBB arena of its own (so ensembles on two Python threads share no limit
// of threads).
EnsembleValues EnsembleOf(const std::string& cards, const std::string& name,
                          const EnsembleCall& call);

}  // namespace flumex::python
