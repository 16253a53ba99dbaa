// The order of the data set dialog by input mode, the reading of the title
// cards while modifying, and the switch to a new-data-set dialog when the
// file ends early.
#include "dataset/dialog_data_set.h"

#include <algorithm>

#include "dataset/data_set_cards.h"
#include "dataset/dialog_questions.h"
#include "dataset/dialog_run.h"

namespace flumex {

namespace dialog {

// Asked in the first pass of a modification, after the options and again
// after the dam summary.
constexpr std::string_view kAskFinishedDataSet =
    R"(/,' ARE YOU FINISHED UPDATING THIS DATA SET? ',\)";
constexpr std::string_view kFileEnded =
    "' ***  END OF FILE ENCOUNTERED.  REMAINING DATA MUST BE INPUT FROM THE TERMINAL'";
constexpr std::string_view kFileError =
    "' *** ERROR ENCOUNTERED WHILE READING FROM FILE.  PLEASE MAKE CORRECTIONS.'";

DialogRun::DialogRun(Session& session, DamDataSet& ds, DataInput& input)
    : session_(session), console_(session.console), ds_(ds), in_(input) {}

void DialogRun::Run() {
  resuming_ = in_.resuming;
  // A run whose file ended early is completed as a new data set.
  if (in_.IBC == 1) {
    in_.IBC = 0;
    in_.IUPD = 1;
    resuming_ = true;
  }
  if (resuming_) {
    in_.IMOD = 0;
    in_.resuming = true;
  }
  // Each restart follows an end of the file, after which nothing more is read
  // from it, so this ends after at most one restart.
  while (Pass() == Flow::kRestart) {
  }
}

DialogRun::Flow DialogRun::Pass() {
  if (in_.IBC == 2) {
    Flow flow = ModifyTitleCards();
    if (flow != Flow::kToDamSummary) return flow;
  } else {
    if (in_.IBC == 4) {
      OptionQuestions();
    } else {
      TitleQuestions();
    }
    entry_mode_ = in_.IMOD;
    DamGroup(/*leave_out_read_cards=*/true);
  }
  DamSummaryLoop();
  return CrossSections();
}

DialogRun::Flow DialogRun::ModifyTitleCards() {
  in_.NCARDS = 0;
  bool title_error = false;
  for (Card card : {Card::kC1, Card::kC2, Card::kC3}) {
    ReadStatus status = ReadCard(session_, ds_, in_, card);
    if (status == ReadStatus::kEndOfFile) {
      FileEndMessage();
      BeginResume();
      return Flow::kRestart;
    }
    if (status == ReadStatus::kReadError) {
      // The card is one line: the file stands at the next card.
      FileErrorMessage();
      title_error = true;
    } else {
      ++in_.NCARDS;
    }
  }
  if (title_error) {
    // The titles and options are asked anew in place of what could not be read.
    TitleQuestions();
  } else {
    OptionQuestions();
  }
  entry_mode_ = in_.IMOD;

  if (AskFinishedDataSetQuestion()) {
    if (ReadDataSet(session_, ds_, in_, Card::kC4) == ReadResult::kComplete) return Flow::kEnded;
    BeginResume();
    return Flow::kRestart;
  }
  ReadStatus status = ReadCard(session_, ds_, in_, Card::kC4);
  if (status == ReadStatus::kEndOfFile) {
    FileEndMessage();
    BeginResume();
    return Flow::kRestart;
  }
  if (status == ReadStatus::kReadError) {
    FileErrorMessage();
  } else {
    ++in_.NCARDS;
  }
  return Flow::kToDamSummary;
}

void DialogRun::BeginResume() {
  in_.IBC = 0;
  in_.IMOD = 0;
  entry_mode_ = 0;
  in_.IUPD = 1;
  resuming_ = true;
  in_.resuming = true;
}

bool DialogRun::CardWasRead(std::int32_t cards_needed) const {
  return resuming_ && in_.NCARDS >= cards_needed;
}

void DialogRun::FileEndMessage() {
  console_.Write(kFileEnded);
}

void DialogRun::FileErrorMessage() {
  console_.Write(kFileError);
}

bool DialogRun::AskFinishedDataSetQuestion() {
  return AskYes(console_, kAskFinishedDataSet);
}

// Counts read from a file are kept inside the arrays by the card reader; the
// loops are bounded all the same.
int DialogRun::SectionCount() const {
  return std::clamp(ds_.NS, 0, kMaxSections);
}

int DialogRun::LevelCount() const {
  return std::clamp(ds_.NCS, 0, kMaxLevels);
}

}  // namespace dialog

void DataSetDialog(Session& session, DamDataSet& ds, DataInput& input) {
  dialog::DialogRun(session, ds, input).Run();
}

}  // namespace flumex
