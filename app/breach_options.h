// The options of "flumex breach" on the command line.
#pragma once

#include <CLI/CLI.hpp>

#include "app/breach_command.h"

namespace flumex {

// Adds the "breach" subcommand to app, filling options when it is parsed.
CLI::App* AddBreachSubcommand(CLI::App& app, BreachCommandOptions& options);

}  // namespace flumex
