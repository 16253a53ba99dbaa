// The flood maps of a study's answers written into their folders, each map
// figure of the report also as a PNG beside its grids: the same for a run's
// --map and for a map of saved results.
#pragma once

#include <optional>
#include <string>

#include "maps/map_answers.h"

namespace flumex {

// Maps the answers and draws the figures. nullopt with the message (without
// the command's prefix) in `error`: "cannot write the flood maps: ..." or
// "cannot write the map figure PATH: ...".
std::optional<maps::MapResult> WriteFloodMaps(const maps::MapRequest& request,
                                              const maps::AnswersToMap& answers,
                                              std::string& error);

}  // namespace flumex
