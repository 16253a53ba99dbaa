// Temporary output files that an interrupted run (SIGINT, SIGTERM) removes
// before it ends, so that Ctrl-C never leaves a half-written file behind.
#pragma once

#include <string>

namespace flumex {

// Makes the temporary file at path (new, for writing, no link followed) and
// records it for removal on interruption: returns its descriptor and sets
// *slot (-1 when no slot could be had: the file is then still removed by the
// normal paths, only not on interruption), or returns -1 with errno (EEXIST
// for a name taken, EINTR when a signal is ending the program). While any
// file is recorded, a SIGINT or SIGTERM whose disposition is the default
// removes every recorded file, also one being made at that moment, and then
// ends the program as the signal says; an ignored signal stays ignored and a
// handler someone else set up is left to act, the files kept for their
// writers.
int CreateTemporaryFile(const std::string& path, int* slot);

// Forgets the file of a slot (after it was renamed into place or removed).
// A slot of -1 does nothing.
void ForgetTemporaryFile(int slot);

}  // namespace flumex
