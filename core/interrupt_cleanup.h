// Temporary output files that an interrupted run (SIGINT, SIGTERM) removes
// before it ends, so that Ctrl-C never leaves a half-written file behind.
#pragma once

#include <string>

namespace flumex {

// Records a temporary file for removal on interruption and returns its slot,
// or -1 when the path is too long or every slot is taken (the file is then
// still removed by the normal paths, only not on interruption). While any
// file is recorded the handlers of SIGINT and SIGTERM are in place; a
// disposition set up by someone else is restored when the last file is
// forgotten, and its handler is called after the removal.
int RegisterTemporaryFile(const std::string& path);

// Forgets the file of a slot (after it was renamed into place or removed).
// A slot of -1 does nothing.
void ForgetTemporaryFile(int slot);

}  // namespace flumex
