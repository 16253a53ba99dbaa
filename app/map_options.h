// The options of `flumex map`: the saved results, the geometry and terrain,
// the map folder and the options of the maps.
#pragma once

#include <CLI/CLI.hpp>

#include "study/map_saved_run.h"

namespace flumex {

// Adds the subcommand; `units` takes the word of --units ("" when not given).
CLI::App* AddMapSubcommand(CLI::App& app, MapSavedRunRequest& request, std::string& units);

// The request with its units as given.
MapSavedRunRequest WithUnits(MapSavedRunRequest request, const std::string& units);

}  // namespace flumex
