// The levels of one cross section in the data set dialog: all levels, a
// single level at a time, or one variable at all levels at once.
#include <string>
#include <string_view>
#include <vector>

#include "dataset/dialog_questions.h"
#include "dataset/dialog_run.h"

namespace flumex::dialog {
namespace {

constexpr std::string_view kLevelMenu =
    "' ENTER \"0\" IF YOU WANT TO CHANGE VALUES AT A LEVEL, OR'/"
    "' ENTER \"1\" IF YOU WANT TO CHANGE THE SAME VARIABLE AT ALL LEVELS'";
constexpr std::string_view kAskAllLevels = R"(' DO YOU WANT TO CHANGE VALUES AT ALL LEVELS? ',\)";
constexpr std::string_view kAskWhichLevel = R"(' WHICH LEVEL DO YOU WANT TO CHANGE? ',\)";
constexpr std::string_view kAskAnotherLevel =
    R"(' DO YOU WANT TO CHANGE VALUES AT ANOTHER LEVEL? ',\)";

constexpr std::string_view kLevelHead = "' LEVEL NUMBER',I2";
constexpr std::string_view kAskChangeThisLevel = " DO YOU WANT TO CHANGE VALUES AT THIS LEVEL?";
constexpr std::string_view kLevelValues =
    "' ELEV(FT): ',F8.1,' TWIDTH(FT): ',F8.1,' DEAD TWIDTH(FT): ',F8.1,' MANN N: ',F5.3";
constexpr std::string_view kAskFinishedLevel =
    R"(/,' ARE YOU FINISHED UPDATING AT THIS LEVEL? ',\)";

constexpr std::string_view kChangeInvert =
    R"(' DO YOU WANT TO CHANGE THE INVERT ELEVATION:',F10.2,' FT ',\)";
constexpr std::string_view kChangeElevation =
    R"(' DO YOU WANT TO CHANGE THE ELEVATION AT THIS LEVEL:',F10.2,' FT ',\)";
constexpr std::string_view kChangeWidth =
    R"(' DO YOU WANT TO CHANGE THE CHANNEL WIDTH AT THIS LEVEL:',F10.2,' FT ',\)";
constexpr std::string_view kChangeInactive =
    R"(' DO YOU WANT TO CHANGE THE INACTIVE CHANNEL WIDTH AT THIS LEVEL:',F10.2,' FT ',\)";
constexpr std::string_view kChangeManning =
    R"(' DO YOU WANT TO CHANGE THE MANNING N AT THIS LEVEL:',F10.3,' ',\)";

constexpr std::string_view kAskInvert =
    R"(' WHAT IS THE INVERT ELEVATION (FT-MSL) FOR THIS CROSS SECTION? ',\)";
// Plain text without inner quotes, not a layout, so AskElevation sends it to WriteFree through the
// callback form of AskNumber.
constexpr std::string_view kAskElevation =
    " WHAT IS THE ELEVATION (FT-MSL) ASSOC. WITH THE CHANNEL WIDTH AT THIS LEVEL?";
constexpr std::string_view kAskWidth = R"(' WHAT IS THE CHANNEL WIDTH AT THIS LEVEL? ',\)";
constexpr std::string_view kAskInactive =
    R"(' WHAT IS THE INACTIVE CHANNEL WIDTH AT THIS LEVEL? ',\)";
constexpr std::string_view kAskManning = " WHAT IS THE MANNING N AT THIS LEVEL";
constexpr std::string_view kManningDefaultHint =
    "' *****  ENTER ZERO IF THE DEFAULT VALUE IS TO BE USED'";
constexpr std::string_view kManningConstantHint =
    "' *****  IF MANNING N VALUE IS CONSTANT AT ALL LEVELS, ENTER ZERO'";

// Whole-variable mode.
constexpr std::string_view kAskWhichVariable = " WHICH VARIABLE DO YOU WANT TO CHANGE?";
constexpr std::string_view kAskVariableName = R"(' ENTER "HS", "BS", "BSS", OR "CM"  ',\)";
// Sized for a four-character name: 12 levels and "BS  " give ENTER THE 12 BS  VALUES, the padding
// serving as the gap before the last word.
constexpr std::string_view kEnterValues = "' ENTER THE ',I2,1X,A4,'VALUES'";
constexpr std::string_view kAskAnotherVariable = R"(' DO YOU WANT TO CHANGE ANOTHER VARIABLE? ',\)";

}  // namespace

void DialogRun::Levels(int I) {
  // levels_ is a member and may still hold kRestSkipped from an earlier call, which would make
  // LevelLoop pass over every level.
  levels_ = LevelSelection::kAll;
  if (in_.IMOD == 1) {
    std::int32_t choice = 0;
    AskNumber(console_, kLevelMenu, &choice);
    // Any nonzero number, not just 1, selects whole-variable mode.
    if (choice != 0) {
      WholeVariableMode(I);
      return;
    }
    if (!AskYes(console_, kAskAllLevels)) {
      AskNumber(console_, kAskWhichLevel, &target_level_);
      levels_ = LevelSelection::kSingle;
    }
  }
  LevelLoop(I);
}

void DialogRun::LevelLoop(int I) {
  for (int J = 1; J <= LevelCount(); ++J) {
    if (levels_ == LevelSelection::kRestSkipped) continue;
    if (levels_ == LevelSelection::kAll) target_level_ = J;
    // A target at or below a level already passed is never reached.
    if (J != target_level_) continue;
    console_.Write(kLevelHead, {J});
    if (levels_ == LevelSelection::kAll && in_.IMOD == 1) {
      // The values line has to come between question and answer, so the steps are written out
      // instead of using AskYes.
      console_.WriteFree(kAskChangeThisLevel);
      console_.Write(kLevelValues, {ds_.HS(J, I), ds_.BS(J, I), ds_.BSS(J, I), ds_.CM(J, I)});
      if (ReadYes(console_)) ChangeLevel(I, J);
    } else if (levels_ == LevelSelection::kAll) {
      AskElevation(I, J);
      AskChannelWidth(I, J);
      AskInactiveWidth(I, J);
      AskManningN(I, J);
    } else {
      ChangeLevel(I, J);
    }
    // Puts the mode back before the next level, because the branches above and ChangeLevel test
    // IMOD afresh each time.
    in_.IMOD = entry_mode_;
    if (levels_ == LevelSelection::kSingle) {
      if (AskYes(console_, kAskAnotherLevel)) {
        // The loop goes on from J: with 5 levels and level 2 just done, a reply of 4 passes over 3
        // and opens 4.
        AskNumber(console_, kAskWhichLevel, &target_level_);
      } else {
        levels_ = LevelSelection::kRestSkipped;
      }
    }
  }
}

void DialogRun::ChangeLevel(int I, int J) {
  // Called only after a value was changed; a NO to one value goes straight to the next. When IMOD
  // is not 1 the question is not even written and the remaining values follow.
  auto finished = [&] { return in_.IMOD == 1 && AskYes(console_, kAskFinishedLevel); };
  if (AskYes(console_, J == 1 ? kChangeInvert : kChangeElevation, {ds_.HS(J, I)})) {
    in_.IUPD = 1;
    AskElevation(I, J);
    if (finished()) return;
  }
  if (AskYes(console_, kChangeWidth, {ds_.BS(J, I)})) {
    in_.IUPD = 1;
    AskChannelWidth(I, J);
    if (finished()) return;
  }
  if (AskYes(console_, kChangeInactive, {ds_.BSS(J, I)})) {
    in_.IUPD = 1;
    AskInactiveWidth(I, J);
    if (finished()) return;
  }
  if (AskYes(console_, kChangeManning, {ds_.CM(J, I)})) {
    in_.IUPD = 1;
    AskManningN(I, J);
  }
}

void DialogRun::AskElevation(int I, int J) {
  if (J == 1) {
    AskNumber(console_, kAskInvert, &ds_.HS(J, I));
  } else {
    AskNumber(
        console_, [&] { console_.WriteFree(kAskElevation); }, &ds_.HS(J, I));
  }
}

void DialogRun::AskChannelWidth(int I, int J) {
  AskNumber(console_, kAskWidth, &ds_.BS(J, I));
}

void DialogRun::AskInactiveWidth(int I, int J) {
  AskNumber(console_, kAskInactive, &ds_.BSS(J, I));
}

void DialogRun::AskManningN(int I, int J) {
  // The hint is part of the callback, so a read error repeats both lines. A typed zero goes into
  // CM as it is; no default is filled in here.
  AskNumber(
      console_,
      [&] {
        console_.WriteFree(kAskManning);
        console_.Write(J == 1 ? kManningDefaultHint : kManningConstantHint);
      },
      &ds_.CM(J, I));
}

void DialogRun::WholeVariableMode(int I) {
  // Raised on entering the mode, before a variable is named, so it stays set even if no value is
  // then read.
  in_.IUPD = 1;
  const int NCS = LevelCount();
  do {
    console_.WriteFree(kAskWhichVariable);
    console_.Write(kAskVariableName);
    std::string name = ReadAnswerText(console_, 4, 4);
    // Only the exact upper-case names match.
    LevelTable* table = nullptr;
    // Names are compared at their full width of four, trailing blanks included, so a bare
    // two-character HS would not match.
    if (name == "HS  ") table = &ds_.HS;
    if (name == "BS  ") table = &ds_.BS;
    if (name == "BSS ") table = &ds_.BSS;
    if (name == "CM  ") table = &ds_.CM;
    auto write_count = [&] { console_.Write(kEnterValues, {NCS, std::string_view(name)}); };
    if (table == nullptr) {
      write_count();
    } else {
      std::vector<NumberTarget> targets;
      // Targets point into the table in level order: with NCS 3 the numbers go to (1,I), (2,I) and
      // (3,I). After a read error the whole list is read again from level 1.
      for (int J = 1; J <= NCS; ++J) targets.emplace_back(&(*table)(J, I));
      AskNumbers(console_, write_count, targets);
    }
  } while (AskYes(console_, kAskAnotherVariable));
}

}  // namespace flumex::dialog
