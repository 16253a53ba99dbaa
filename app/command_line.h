// The command line of flumex: no arguments for the interactive console
// program, or a subcommand (run, batch, breach, ensemble) with its options;
// README and docs/ describe each.
#pragma once

namespace flumex {

int FlumexMain(int argc, char** argv);

}  // namespace flumex
