// The whole data set input: file selection, reading or the dialog, the offer
// to save, the checks and the data summary.
#pragma once

#include "core/program.h"
#include "dataset/dam_data_set.h"
#include "dataset/data_input.h"

namespace flumex {

// Returns with a complete, checked data set in ds and the report
// destinations set in session.report. The dam's catalog record number is
// taken from and handed back to session.catalog.IREC.
void ObtainDataSet(Session& session, DamDataSet& ds, DataInput& input);

}  // namespace flumex
