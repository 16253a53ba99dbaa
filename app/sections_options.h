// The options of `flumex sections`: the terrain, the river line, the
// stations, the levels, the reservoir and the card fields.
#pragma once

#include <CLI/CLI.hpp>

#include "study/sections_study.h"

namespace flumex {

CLI::App* AddSectionsSubcommand(CLI::App& app, SectionsRequest& request);

// Every option given to the parsed subcommand, by name, as typed.
std::map<std::string, std::string> GivenOptions(const CLI::App& sub);

}  // namespace flumex
