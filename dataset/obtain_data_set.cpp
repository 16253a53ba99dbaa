// The data set input from its first question to the data summary: where the
// data set comes from and where the report goes, reading or the dialog, the
// offer to save, then the checks.
#include "dataset/obtain_data_set.h"

#include "dataset/data_set_cards.h"
#include "dataset/data_set_checks.h"
#include "dataset/dialog_data_set.h"
#include "dataset/file_selection.h"

namespace flumex {

void ObtainDataSet(Session& session, DamDataSet& ds, DataInput& input) {
  input.ids.Reset();
  input.NCARDS = 0;
  input.resuming = false;
  ds.DEFMARK.fill(' ');
  ds.IREC = session.catalog.IREC;
  session.report.IXSTERM = 0;

  SelectDataSetFiles(session, input);
  if (session.report.FileIsDestination()) WriteReportBanner(session);

  if (input.IBC == 1) {
    AskTerminalSuppression(session);
    if (ReadDataSet(session, ds, input, Card::kC1) == ReadResult::kEndOfFile) {
      // The rest of the data set is asked for on the console.
      input.IBC = 0;
      input.IMOD = 0;
      input.IUPD = 1;
      input.resuming = true;
      DataSetDialog(session, ds, input);
    }
  } else {
    DataSetDialog(session, ds, input);
  }

  if (session.report.destination == OutputDestination::kConsole) PauseForEnter(session.console);
  if (input.IUPD == 1 && OfferSave(session, input)) SaveDataSet(session, ds, input);
  session.catalog.IREC = ds.IREC;

  CheckDataSet(session, ds);
  PrintDataSummary(session, ds);
}

}  // namespace flumex
