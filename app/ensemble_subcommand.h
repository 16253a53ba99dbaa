// The options of "flumex ensemble" on the command line.
#pragma once

#include <CLI/CLI.hpp>

#include "app/ensemble_command.h"

namespace flumex {

// Adds the subcommand with its options, filled into `options` on parsing.
CLI::App* AddEnsembleSubcommand(CLI::App& app, EnsembleOptions& options);

}  // namespace flumex
