// The question-and-answer dialog that builds a data set on the console,
// completes one whose file ended early, or walks through an existing one so
// that any value can be changed.
#pragma once

#include "core/program.h"
#include "dataset/dam_data_set.h"
#include "dataset/data_input.h"

namespace flumex {

// Runs the dialog for input.IBC (0 new, 2 modify, 4 catalog dam; 1 is taken
// as 0, the rest of a data set whose file ended early). Returns when the data
// set is complete; input.IBC, IMOD, IUPD and NCARDS tell how it ended.
void DataSetDialog(Session& session, DamDataSet& ds, DataInput& input);

}  // namespace flumex
