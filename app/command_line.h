// The command line of flumex: none for the interactive console program, or
// "run DATASET [--report FILE] [--plots DIR]" for a batch run.
#pragma once

namespace flumex {

int FlumexMain(int argc, char** argv);

}  // namespace flumex
