// The output options of a subcommand, added from the outputs its plan
// offers (CommandOutputs), so that a new output kind needs no option of its
// own here.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "study/output_plan.h"

namespace flumex {

// Adds --report, --json, ... as the plan's command offers them, filling the
// plan on parsing.
void AddOutputOptions(CLI::App* command, OutputPlan& plan);

// Adds --units us|si: the units of every output but the classic report.
void AddUnitsOption(CLI::App* command, ExportUnits& units);

// Adds what the flood maps of --map are made from: --geometry, --dem,
// --structures, --population-field, --warning-delay and --arrival-depth,
// each needing --map.
void AddMapOptions(CLI::App* command, OutputPlan& plan);

// How a command takes --geometry: defaulting to the data set's own geometry
// file, not at all (a batch, whose every dam has its own), or as a required
// option (flumex map).
enum class GeometryOption : std::int8_t { kDefaulted, kNone, kRequired };

// The same options into a map request and an arrival depth (in the
// command's units), each needing the option `needs` when given one.
void AddMapOptions(CLI::App* command, maps::MapRequest& map, double& arrival_depth,
                   GeometryOption geometry, CLI::Option* needs);

// Adds --hydrograph-sections LIST, the sections whose hydrographs the
// document of a dynamic routing shows.
void AddHydrographSectionsOption(CLI::App* command, std::optional<std::string>& list);

}  // namespace flumex
