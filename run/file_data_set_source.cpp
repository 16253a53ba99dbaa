// Reading a named data set file without questions.
#include "run/file_data_set_source.h"

#include "dataset/data_set_cards.h"
#include "dataset/data_set_checks.h"
#include "dataset/file_selection.h"

namespace flumex {
namespace {

constexpr std::string_view kEndsEarly =
    "/,' ***** THE DATA SET ENDS AFTER',I5,' CARDS, BEFORE ITS LAST CARD.'/"
    "' ***** A RUN WITHOUT QUESTIONS CANNOT ASK FOR THE REST.  PROGRAM TERMINATED.'";

}  // namespace

// Sets stage_ ahead of each step, so that when a step stops the program stage() still tells the
// caller how far the input came.
void FileDataSetSource::Obtain(Session& session, DamDataSet& ds, DataInput& input) {
  input.ids.Reset();
  input.NCARDS = 0;
  input.resuming = false;
  input.IBC = 1;
  ds.DEFMARK.fill(' ');
  ds.IREC = session.catalog.IREC;
  session.report.destination = OutputDestination::kFile;
  WriteReportBanner(session);
  AskTerminalSuppression(session);
  stage_ = Stage::kReading;
  if (ReadDataSet(session, ds, input, Card::kC1) == ReadResult::kEndOfFile) {
    stage_ = Stage::kEndedEarly;
    session.console.Write(kEndsEarly, {input.NCARDS});
    session.report.file().Write(kEndsEarly, {input.NCARDS});
    StopProgram(session.console, 1);
  }
  // Copied before IPLT is forced and before the checks, so cards() keeps the data set's own IPLT.
  cards_ = ds;
  session.catalog.IREC = ds.IREC;
  if (force_plots_) ds.IPLT = 1;
  // Drops the warnings of an earlier Obtain on the same source.
  warnings_.clear();
  stage_ = Stage::kChecking;
  // The defaults go to a scratch copy, since only the breach width before the limit of section 1
  // is wanted from it; ds itself goes to CheckDataSet as read.
  DamDataSet defaulted = ds;
  ApplyDataSetDefaults(defaulted);
  defaulted_BW_ = defaulted.BW;
  CheckDataSet(session, ds, &warnings_);
  PrintDataSummary(session, ds);
  stage_ = Stage::kObtained;
}

}  // namespace flumex
