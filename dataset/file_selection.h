// The opening questions of the data set input (run, modify or create; where
// the report goes), the report file banner, and the offer to save a data set.
#pragma once

#include "core/program.h"
#include "dataset/dam_data_set.h"
#include "dataset/data_input.h"

namespace flumex {

// Sets input.IBC, IMOD, IUPD, FILIN, report_name and the report destination,
// opens channel 6 for a report file and channel 5 or 7 for the data set, or
// ends the program when a missing data set is not to be created. A dam from
// the catalog (session.catalog.ICAT 1 or 2) skips the run/modify questions.
void SelectDataSetFiles(Session& session, DataInput& input);

// The banner at the head of the report file (channel 6).
void WriteReportBanner(Session& session);

// IXSTERM = 1; when the console receives the report, asks whether to
// suppress the cross-section information there (YES: IXSTERM = 0).
void AskTerminalSuppression(Session& session);

// Closes channels 5 and 7 and asks whether to save; on YES opens channel 7 on
// FILIN (kept or newly typed) and returns true. A name that is the report
// file is refused; before the data set replaces a file that is not the one it
// was read from, the operator is asked (NO asks for another name).
bool OfferSave(Session& session, DataInput& input);

// Opens channel 7 on FILIN as OfferSave does, asking again as it does.
void OpenSaveFile(Session& session, DataInput& input);

// Writes the data set on channel 7 and puts the file in place at once (a file
// being replaced keeps its old contents until then). A save that cannot be
// written (a full disk) is named with its cause and offered again under
// another name.
void SaveDataSet(Session& session, const DamDataSet& ds, DataInput& input);

}  // namespace flumex
