// The data set of an ensemble: read from its file as a run without questions
// reads it, given its defaults, and checked once with the data set's own
// breach width limit before any member is drawn.
#pragma once

#include <optional>
#include <string>

#include "dataset/dam_data_set.h"

namespace flumex {

// The data set after its defaults (ApplyDataSetDefaults), its breach width
// not yet limited; nullopt when the file cannot be read, a card cannot be
// read, the data set ends early or is refused as the run would refuse it,
// with every message of the reading and every fault in `messages` (lines
// ending in '\n').
std::optional<DamDataSet> ReadEnsembleDataSet(const std::string& path, std::string& messages);

}  // namespace flumex
