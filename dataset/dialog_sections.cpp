// The cross-section half of the data set dialog: the count group and its
// summary, the choice of sections, the section questions and summary, and the
// reading of the sections from the file in the first pass of a modification.
#include <string_view>

#include "dataset/data_set_cards.h"
#include "dataset/dialog_questions.h"
#include "dataset/dialog_run.h"

namespace flumex::dialog {
namespace {

// The count group, in order.
enum CountValue { kNS = 1, kNCS, kCMS, kDISTTN };

constexpr std::string_view kChangeNS =
    R"(' DO YOU WANT TO CHANGE THE NUMBER OF CROSS SECTIONS READ IN: ',I3,' ',\)";
constexpr std::string_view kChangeNCS =
    R"(' DO YOU WANT TO CHANGE THE NUMBER OF CHANNEL WIDTHS: ',I2,' ',\)";
constexpr std::string_view kChangeCMS =
    R"(' DO YOU WANT TO CHANGE THE DEAD STORAGE EQUIV. MANNING N:',F3.2,' ',\)";
constexpr std::string_view kChangeDISTTN =
    R"(' DO YOU WANT TO CHANGE THE DISTANCE TO THE PRIMARY POINT OF INTEREST:',F6.1,' MI ',\)";

constexpr std::string_view kAskNS =
    R"(' HOW MANY CROSS SECTIONS ARE THERE? (A MAX. OF 50 IS ALLOWED)  ',\)";
constexpr std::string_view kTooManySections =
    " ***  THE MAXIMUM NUMBER OF CROSS SECTIONS ALLOWED IS 50.  PLEASE REENTER.";
// A flood needs a reach: at least two sections, each with at least two levels.
constexpr std::string_view kTooFewSections =
    " ***  AT LEAST 2 CROSS SECTIONS ARE NEEDED.  PLEASE REENTER.";
constexpr std::string_view kAskNCS =
    "' HOW MANY CHANNEL WIDTHS ARE THERE FOR EACH CROSS SECTION?'/"
    "'             (A MAX. OF 8 IS ALLOWED)'";
constexpr std::string_view kTooManyLevels =
    " ***  THE MAXIMUM NUMBER OF CHANNEL WIDTHS ALLOWED IS 8.  PLEASE REENTER.";
constexpr std::string_view kTooFewLevels =
    " ***  AT LEAST 2 CHANNEL WIDTHS ARE NEEDED.  PLEASE REENTER.";
constexpr std::string_view kAskCMS =
    " WHAT IS THE DEAD STORAGE EQUIV. MANNING N VALUE? THE DEFAULT VALUE IS 0.5";
constexpr std::string_view kAskDISTTN =
    "' WHAT IS THE DISTANCE (MI) TO THE PRIMARY POINT OF INTEREST?'/"
    R"(' THE DEFAULT IS THE LAST SECTION:  ',\)";

constexpr std::string_view kCountSummary =
    "//' *****  THERE ARE',I3,' CROSS SECTIONS WITH EACH HAVING',I2,' CHANNEL WIDTHS.'/"
    "' THE DEAD STORAGE EQUIV. MANNING VALUE IS',F3.2/"
    "' THE DISTANCE TO THE PRIMARY POINT OF INTEREST IS ',F6.2,' MILES'//,"
    R"(' *****  WOULD YOU LIKE TO CHANGE ANY OF THESE PARAMETERS? ',\)";

// Choice of the sections to change in the second pass of a modification.
constexpr std::string_view kAskAllSections =
    R"(' DO YOU WANT TO CHANGE ALL OF THE CROSS SECTIONS? ',\)";
constexpr std::string_view kSectionsInSequence =
    "/,' *** IF MORE THAN ONE CROSS SECTION IS TO BE CHANGED, THEY MUST'/"
    "' *** BE CHANGED IN SEQUENCE STARTING WITH \"1\"           .'/"
    "' *** ENTER \"0\" IF NO CROSS SECTIONS ARE TO BE CHANGED.'/";
constexpr std::string_view kAskWhichSection = R"(' WHICH CROSS SECTION DO YOU WANT TO CHANGE? ',\)";
constexpr std::string_view kAskAnotherSection =
    R"(' DO YOU WANT TO CHANGE ANOTHER CROSS SECTION? ',\)";

// Section questions.
constexpr std::string_view kSectionHead = "' CROSS SECTION NO.',I3";
constexpr std::string_view kChangeReach =
    R"(' DO YOU WANT TO CHANGE THE REACH LENGTH:',F10.2,' MI ',\)";
constexpr std::string_view kAskReach =
    R"(' WHAT IS THE DISTANCE (MILES) FROM THE DAM TO THIS CROSS SECTION? ',\)";
constexpr std::string_view kChangeFloodDepth =
    R"(' DO YOU WANT TO CHANGE THE FLOOD DEPTH:',F10.2,' FT ',\)";
constexpr std::string_view kAskFloodDepth =
    "' WHAT IS THE DEPTH (FT) IN THE CROSS SECTION AT WHICH'/"
    "' THE TIMES FOR FLOODING AND DEFLOODING WILL BE COMPUTED?'";

// Section summary.
constexpr std::string_view kSectionSummaryHead =
    "' THE FOLLOWING DATA WAS READ IN AT CROSS SECTION NO.',I3";
constexpr std::string_view kSummaryReach = "' REACH LENGTH    ',F10.2,' MI'";
constexpr std::string_view kSummaryFloodDepth = "' FLOOD DEPTH     ',F10.2,' FT'/";
constexpr std::string_view kSummaryElevations = "' ELEVATIONS (FT)      ',8F8.1";
constexpr std::string_view kSummaryWidths = "' CHANNEL WIDTHS (FT)  ',8F8.1";
constexpr std::string_view kSummaryInactive = "' INACTIVE TW (FT)     ',8F8.1";
constexpr std::string_view kSummaryManning = "' MANNING N            ',8F8.3";
constexpr std::string_view kAskChangeSection =
    R"(' DO YOU WANT TO CHANGE ANY OF THESE VALUES? ',\)";

// The smallest reach length of a section below the dam, miles.
constexpr float kMinReachLength = 0.001f;

}  // namespace

DialogRun::Flow DialogRun::CrossSections() {
  enum class Step { kCountGroup, kCountSummary, kSections };
  Step step = Step::kCountGroup;
  if (CardWasRead(5)) {
    step = Step::kCountSummary;
  } else if (in_.IBC == 2) {
    if (AskFinishedDataSetQuestion()) {
      if (ReadDataSet(session_, ds_, in_, Card::kC5) == ReadResult::kComplete) return Flow::kEnded;
      BeginResume();
      return Flow::kRestart;
    }
    ReadStatus status = ReadCard(session_, ds_, in_, Card::kC5);
    if (status == ReadStatus::kDone) {
      ++in_.NCARDS;
      // The count summary follows once the sections have been read.
      step = Step::kSections;
    } else if (status == ReadStatus::kEndOfFile) {
      FileEndMessage();
      BeginResume();
    } else {
      FileErrorMessage();
      step = Step::kCountSummary;
    }
  }
  for (;;) {
    if (step == Step::kCountGroup) {
      CountGroup();
      step = Step::kCountSummary;
    }
    if (step == Step::kCountSummary) {
      CountSummaryLoop();
      ChooseSections();
    }
    SectionLoop();
    if (in_.IBC != 2) return Flow::kEnded;
    // The first pass has read every section: the second pass shows them.
    in_.IBC = 3;
    in_.IMOD = 1;
    entry_mode_ = 1;
    step = Step::kCountSummary;
  }
}

void DialogRun::CountGroup() {
  const int last = in_.IBC == 4 ? kCMS : kDISTTN;
  for (int value = kNS; value <= last; ++value) {
    if (in_.IMOD == 1) {
      if (!AskCountChange(value)) continue;
      in_.IUPD = 1;
    }
    AskCountValue(value);
    if (value == last) break;
    if (in_.IMOD == 1 && AskFinishedGroup()) break;
  }
}

bool DialogRun::AskCountChange(int value) {
  switch (value) {
    case kNS:
      return AskYes(console_, kChangeNS, {ds_.NS});
    case kNCS:
      return AskYes(console_, kChangeNCS, {ds_.NCS});
    case kCMS:
      return AskYes(console_, kChangeCMS, {ds_.CMS});
    default:
      return AskYes(console_, kChangeDISTTN, {ds_.DISTTN});
  }
}

// A count is asked until it lies between 2 and its limit; the limit is
// tested after the number has been read.
void DialogRun::AskCount(std::string_view question, std::int32_t* count, std::int32_t limit,
                         std::string_view too_many, std::string_view too_few) {
  for (;;) {
    AskNumber(console_, question, count);
    if (*count > limit) {
      console_.WriteFree(too_many);
    } else if (*count < 2) {
      console_.WriteFree(too_few);
    } else {
      return;
    }
  }
}

void DialogRun::AskCountValue(int value) {
  switch (value) {
    case kNS:
      AskCount(kAskNS, &ds_.NS, kMaxSections, kTooManySections, kTooFewSections);
      return;
    case kNCS:
      AskCount(kAskNCS, &ds_.NCS, kMaxLevels, kTooManyLevels, kTooFewLevels);
      return;
    case kCMS:
      AskNumber(
          console_, [&] { console_.WriteFree(kAskCMS); }, &ds_.CMS);
      return;
    default:
      AskNumber(console_, kAskDISTTN, &ds_.DISTTN);
      return;
  }
}

void DialogRun::CountSummaryLoop() {
  for (;;) {
    console_.Write(kCountSummary, {ds_.NS, ds_.NCS, ds_.CMS, ds_.DISTTN});
    if (!ReadYes(console_)) break;
    in_.IMOD = 1;
    CountGroup();
  }
  in_.IMOD = entry_mode_;
}

void DialogRun::ChooseSections() {
  if (in_.IMOD == 0 || in_.IBC == 2 || AskYes(console_, kAskAllSections)) {
    all_sections_ = true;
    return;
  }
  console_.Write(kSectionsInSequence);
  AskNumber(console_, kAskWhichSection, &target_section_);
  all_sections_ = false;
}

void DialogRun::SectionLoop() {
  for (int I = 1; I <= SectionCount(); ++I) {
    // While resuming, a section whose cards were all read is only shown.
    if (CardWasRead(5 + I * (1 + LevelCount()))) {
      HandleSection(I, /*ask=*/false);
      continue;
    }
    if (all_sections_) target_section_ = I;
    if (I != target_section_) continue;
    if (I == 1) ds_.D(1) = 0;  // the first cross section lies at the dam
    switch (in_.IBC) {
      case 2:
        FirstPassSection(I);
        break;
      case 3:
        HandleSection(I, /*ask=*/false);
        break;
      default:
        HandleSection(I, /*ask=*/true);
        break;
    }
  }
}

void DialogRun::FirstPassSection(int I) {
  ReadStatus status = ReadCard(session_, ds_, in_, Card::kSection, I);
  if (status == ReadStatus::kEndOfFile) {
    FileEndMessage();
    BeginResume();
    HandleSection(I, /*ask=*/true);
    return;
  }
  if (status == ReadStatus::kReadError) {
    // The section questions show what was read; the level cards follow.
    FileErrorMessage();
    SectionQuestions(I);
    return;
  }
  ++in_.NCARDS;
  ReadLevelCards(I);
}

void DialogRun::ReadLevelCards(int I) {
  for (int J = 1; J <= LevelCount(); ++J) {
    ReadStatus status = ReadCard(session_, ds_, in_, Card::kLevel, I, J);
    if (status == ReadStatus::kEndOfFile) {
      FileEndMessage();
      BeginResume();
      HandleSection(I, /*ask=*/true);
      return;
    }
    if (status == ReadStatus::kReadError) {
      // The level keeps what was read; the file stands at the next card.
      FileErrorMessage();
    } else {
      ++in_.NCARDS;
    }
  }
}

void DialogRun::HandleSection(int I, bool ask) {
  for (;;) {
    if (ask) SectionQuestions(I);
    levels_ = LevelSelection::kAll;
    if (I > 1 && ds_.D(I) < kMinReachLength) {
      // No valid reach length: the section is asked again as a new one.
      in_.IBC = 0;
      in_.IMOD = 0;
      entry_mode_ = 0;
      ask = true;
      continue;
    }
    WriteSectionSummary(I);
    if (AskYes(console_, kAskChangeSection)) {
      in_.IMOD = 1;
      entry_mode_ = 1;
      ask = true;
      continue;
    }
    in_.IMOD = (in_.IBC == 2 || in_.IBC == 3) ? 1 : 0;
    entry_mode_ = in_.IMOD;
    break;
  }
  if (!all_sections_ && I == target_section_ && AskYes(console_, kAskAnotherSection)) {
    // A target at or below this section is never reached; 0 ends the changes.
    AskNumber(console_, kAskWhichSection, &target_section_);
  }
}

void DialogRun::SectionQuestions(int I) {
  console_.Write(kSectionHead, {I});
  bool finished = ReachAndFloodDepth(I);
  if (in_.IBC == 2) {
    // First pass: the levels come from the file, and no summary is shown.
    ReadLevelCards(I);
    return;
  }
  if (!finished) Levels(I);
}

bool DialogRun::ReachAndFloodDepth(int I) {
  if (I != 1) {
    if (in_.IMOD == 0) {
      AskNumber(console_, kAskReach, &ds_.D(I));
    } else if (AskYes(console_, kChangeReach, {ds_.D(I)})) {
      in_.IUPD = 1;
      AskNumber(console_, kAskReach, &ds_.D(I));
      if (AskFinishedGroup()) return true;
    }
  }
  if (in_.IMOD == 0) {
    AskNumber(console_, kAskFloodDepth, &ds_.FLD(I));
  } else if (AskYes(console_, kChangeFloodDepth, {ds_.FLD(I)})) {
    in_.IUPD = 1;
    AskNumber(console_, kAskFloodDepth, &ds_.FLD(I));
    if (AskFinishedGroup()) return true;
  }
  return false;
}

void DialogRun::WriteSectionSummary(int I) {
  const int NCS = LevelCount();
  console_.Write(kSectionSummaryHead, {I});
  if (I != 1) console_.Write(kSummaryReach, {ds_.D(I)});
  console_.Write(kSummaryFloodDepth, {ds_.FLD(I)});
  console_.Write(kSummaryElevations, Values().Add(ds_.HS.Column(I), NCS));
  console_.Write(kSummaryWidths, Values().Add(ds_.BS.Column(I), NCS));
  console_.Write(kSummaryInactive, Values().Add(ds_.BSS.Column(I), NCS));
  console_.Write(kSummaryManning, Values().Add(ds_.CM.Column(I), NCS));
}

}  // namespace flumex::dialog
