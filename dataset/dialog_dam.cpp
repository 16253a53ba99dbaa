// The title and option questions, the dam and reservoir questions with their
// change menus, and the dam summary of the data set dialog.
#include <string_view>

#include "dataset/dialog_questions.h"
#include "dataset/dialog_run.h"
#include "dataset/file_selection.h"

namespace flumex::dialog {
namespace {

// Title questions of a new data set.
constexpr std::string_view kAskDamName = R"(\,' ENTER THE NAME OF THE DAM: ',\)";
// The closing backslash in a layout holds the line open, so that the answer is typed beside the
// question. Layouts without it end the line first.
constexpr std::string_view kAskRiverName = R"(' ENTER THE NAME OF THE RIVER: ',\)";

// Option questions.
constexpr std::string_view kAskDebug =
    R"(' DO YOU WANT EXTRA INFORMATION PRINTED OUT FOR DEBUGGING? (ENTER YES OR NO) ',\)";
constexpr std::string_view kAskSuppressDebug =
    R"(' DO YOU WANT TO SUPPRESS DEBUG INFORMATION? ',\)";
constexpr std::string_view kAskPlots = R"(' DO YOU WANT TO PLOT THE PROFILES? ',\)";
constexpr std::string_view kAskSuppressPlots =
    R"(' DO YOU WANT TO SUPPRESS THE PROFILE PLOTS? ',\)";
constexpr std::string_view kAskAddRecordNumber = R"(' DO YOU WANT TO ADD THE DAM RECORD NO.? ',\)";
constexpr std::string_view kAskRecordNumber =
    "' WHAT IS THE SEQUENCE NO. OF THE DAM IN THE CATALOG.'/"
    "' *** IF UNKNOWN, THEN ENTER ZERO AND IT WILL BE FOUND LATER.'";

// The dam group, in order.
enum DamValue { kPoi = 1, kType, kHDE, kBME, kVOL, kSA, kBW, kTFM, kQO };

// The change questions show the value now held, so their edit descriptors have to suit what
// AskDamChange passes: text here, nothing for the type, and one number for each of the others.
constexpr std::string_view kChangePoi =
    "' DO YOU WANT TO CHANGE THE POINT OF INTEREST OR TOWN: ',A25";
constexpr std::string_view kChangeType =
    R"(' DO YOU WANT TO CHANGE THE TYPE OF DAM?  (ENTER YES OR NO) ',\)";
constexpr std::string_view kChangeHDE =
    R"(' DO YOU WANT TO CHANGE THE DAM BREACH ELEVATION:',F10.2,' FT ',\)";
constexpr std::string_view kChangeBME =
    R"(' DO YOU WANT TO CHANGE THE FINAL BREACH ELEVATION:',F10.2,' FT ',\)";
constexpr std::string_view kChangeVOL =
    R"(' DO YOU WANT TO CHANGE THE VOLUME OF THE RESERVOIR:',F10.0,' ACRE-FT ',\)";
constexpr std::string_view kChangeSA =
    R"(' DO YOU WANT TO CHANGE THE SURFACE AREA:',F10.2,' ACRES ',\)";
constexpr std::string_view kChangeBW =
    R"(' DO YOU WANT TO CHANGE THE BREACH WIDTH:',F10.2,' FT ',\)";
constexpr std::string_view kChangeTFM =
    R"(' DO YOU WANT TO CHANGE THE BREACH DEVELOPMENT TIME :',F10.2,' MINUTES ',\)";
constexpr std::string_view kChangeQO =
    R"(' DO YOU WANT TO CHANGE THE NON-BREACH FLOW:',F10.0,' CFS ',\)";

constexpr std::string_view kAskPoi =
    "' ENTER THE NAME OF THE PRIMARY POINT OF INTEREST OR TOWN ALONG THE ROUTING REACH'";
constexpr std::string_view kAskType =
    "//' WHAT KIND OF DAM DO YOU HAVE? YOUR CHOICES ARE:'/"
    "'        EARTH DAM                ENTER 0'/"
    "'        CONCRETE GRAVITY DAM     ENTER 1'/"
    "'        CONCRETE ARCH DAM        ENTER 2'";
constexpr std::string_view kAskHDE =
    "' WHAT IS THE ELEVATION (FT-MSL) OF THE WATER WHEN THE DAM BREACHES?'/"
    "' *****  IF UNKNOWN, ENTER THE ELEVATION (FT-MSL) OF THE CREST OF THE DAM'";
constexpr std::string_view kAskBME =
    R"(' WHAT IS THE FINAL ELEVATION (FT-MSL) OF THE BREACH BOTTOM? ',\)";
// Plain text without inner quotes, because it is written with WriteFree and not used as a layout.
constexpr std::string_view kAskVOL = " WHAT IS THE VOLUME (ACRE-FT) OF THE RESERVOIR?";
// Kept apart from the question so that it can be left out when ISH is not 0.
constexpr std::string_view kVolumeHint =
    "' *****  IF UNKNOWN, ENTER ZERO AND A DEFAULT VALUE WILL BE USED '/"
    "' *****  BASED ON THE SURFACE AREA OF THE RESERVOIR.'";
constexpr std::string_view kAskSA =
    "' WHAT IS THE SURFACE AREA (ACRES) OF THE RESERVOIR AT THE DAM CREST?'/"
    "' *****  IF UNKNOWN, ENTER ZERO AND A DEFAULT VALUE WILL BE USED '/"
    "' *****  BASED ON THE VOLUME OF THE RESERVOIR.'";
constexpr std::string_view kAskBW =
    "' WHAT IS THE WIDTH (FT) OF THE RECTANGULAR BREACH?'/"
    "' ***** IF UNKNOWN, ENTER ZERO AND A DEFAULT VALUE IS USED BASED ON THE DAM TYPE.'";
constexpr std::string_view kAskTFM =
    "' WHAT IS THE TIME (MINUTES) FOR THE BREACH TO DEVELOP?'/"
    "' *****  IF UNKNOWN, ENTER A ZERO AND A DEFAULT VALUE IS USED'/"
    "' *****  BASED ON THE DAM HEIGHT AND THE TYPE OF DAM'";
constexpr std::string_view kAskQO =
    "' WHAT IS THE NON-BREACH FLOW (SPILLWAY AND OVERTOPPING) (CFS)'/"
    "' WHICH OCCURS WITH THE MAXIMUM BREACH FLOW?'";

// Written when both reservoir values were given as 0. The first line starts
// with a blank for its carriage control, like its second line, so that the
// operator reads "THE RESERVOIR ..." and not "HE RESERVOIR ...".
constexpr std::string_view kVolumeAndAreaZero =
    "/,' THE RESERVOIR VOLUME AND SURFACE AREA CANNOT BOTH BE READ'/' IN AS 0.'/";

constexpr std::string_view kAskFinishedGroup =
    R"(/,' ARE YOU FINISHED UPDATING THIS GROUP OF PARAMETERS? ',\)";

// Dam summary.
constexpr std::string_view kDamSummaryHead = "' THE FOLLOWING DAM INFORMATION WAS READ IN:'/";
constexpr std::string_view kDamSummaryNames =
    "' DAM: ',A40/' RIVER: ',A40/' POINT OF INTEREST: ',A25";
// Takes seven numbers in the order HDE, BME, VOL, SA, BW, TFM, QO. WriteDamSummary has to pass
// them in that same order.
constexpr std::string_view kDamSummaryValues =
    "' DAM BREACH ELEVATION     ',F10.2,' FT'/"
    "' FINAL BREACH ELEVATION   ',F10.2,' FT'/"
    "' VOLUME OF RESERVOIR      ',F10.0,' ACRE-FT'/"
    "' SURFACE AREA OF RESERVOIR',F10.2,' ACRES'/"
    "' FINAL BREACH WIDTH       ',F10.2,' FT'/"
    "' TIME OF DAM FAILURE      ',F10.2,' MINUTES'/"
    "' NON-BREACH FLOW          ',F10.2,' CFS'//";
constexpr std::string_view kAskChangeDam =
    R"(' DO YOU WANT TO CHANGE ANY OF THESE PARAMETERS?  (ENTER YES OR NO) ',\)";

// Cards whose reading leaves a dam group value out while resuming.
std::int32_t CardsNeeded(int value) {
  // The point of interest is on card 2, the dam type on card 3 and the seven numbers on card 4.
  // After a file of three cards the first two are left out and the questions begin at HDE.
  if (value == kPoi) return 2;
  if (value == kType) return 3;
  return 4;
}

}  // namespace

// CardWasRead is false unless a data set is being resumed, so a new one is asked everything. When
// resuming, what the read cards already supplied is skipped.
void DialogRun::TitleQuestions() {
  if (!CardWasRead(1)) {
    console_.Write(kAskDamName);
    ds_.dam_name = ReadAnswerText(console_, 40, 40);
  }
  if (!CardWasRead(2)) {
    console_.Write(kAskRiverName);
    ds_.river_name = ReadAnswerText(console_, 40, 40);
  }
  if (!CardWasRead(3)) NewOptionQuestions();
}

// Clears the options before asking, so a NO needs no action. ISH ends at 0, which keeps the volume
// hint and the numbers of the dam summary switched on.
void DialogRun::NewOptionQuestions() {
  ds_.ISH = 0;
  ds_.JNK = 0;
  ds_.IPLT = 0;
  ds_.IREC = 0;
  if (AskYes(console_, kAskDebug)) ds_.JNK = 1;
  if (AskYes(console_, kAskPlots)) ds_.IPLT = 1;
}

// The wording follows the present setting: an option that is off is offered, one that is on can be
// suppressed. A NO therefore leaves the setting as it was, and a YES turns it round.
void DialogRun::OptionQuestions() {
  if (ds_.JNK < 1) {
    if (AskYes(console_, kAskDebug)) ds_.JNK = 1;
  } else if (AskYes(console_, kAskSuppressDebug)) {
    ds_.JNK = 0;
  }
  if (ds_.IPLT == 1) {
    if (AskYes(console_, kAskSuppressPlots)) ds_.IPLT = 0;
  } else if (AskYes(console_, kAskPlots)) {
    ds_.IPLT = 1;
  }
  AskTerminalSuppression(session_);
  // The question stands last in the condition, so an answer is read only when a catalog is in use
  // and no record number is held yet.
  if (session_.catalog.ICAT != 0 && ds_.IREC == 0 && AskYes(console_, kAskAddRecordNumber)) {
    AskNumber(console_, kAskRecordNumber, &ds_.IREC);
  }
}

// Walks the values from the first to the last. With IMOD 0 each value is simply asked; with IMOD 1
// a change question comes first, and a NO moves on. IMOD is looked at anew for each value because
// a new dam type clears it on the way.
void DialogRun::DamGroup(bool leave_out_read_cards) {
  // A catalog dam has only its elevations asked; its other values come from
  // the catalog record.
  const int last = in_.IBC == 4 ? kBME : kQO;
  // The first pass of a catalog dam asks HDE and BME alone. From the change menu, where IMOD is 1,
  // it starts at the point of interest but still stops after BME.
  int value = (in_.IBC == 4 && in_.IMOD == 0) ? kHDE : kPoi;
  while (value <= last) {
    if (leave_out_read_cards && CardWasRead(CardsNeeded(value))) {
      ++value;
      continue;
    }
    if (in_.IMOD == 1) {
      if (!AskDamChange(value)) {
        if (value == last) break;
        ++value;
        continue;
      }
      // Set as soon as the change is agreed to, before the new value is typed.
      in_.IUPD = 1;
    }
    AskDamValue(value);
    if (value == kType) {
      // After a new dam type every dam value is asked again.
      in_.IMOD = 0;
      ++value;
      continue;
    }
    // Reached only when the area has just been entered. Going back to the volume keeps the loop
    // here until one of the two is at least 0.001, or until a change menu passes over the area
    // with a NO.
    if (value == kSA && ds_.SA < 0.001f && ds_.VOL < 0.001f) {
      console_.Write(kVolumeAndAreaZero);
      value = kVOL;
      continue;
    }
    // Leaves before the question below, which would make no sense after the last value.
    if (value == last) break;
    if (in_.IMOD == 1 && AskFinishedGroup()) break;
    ++value;
  }
}

bool DialogRun::AskDamChange(int value) {
  switch (value) {
    case kPoi:
      return AskYes(console_, kChangePoi, {std::string_view(ds_.poi_name)});
    case kType:
      return AskYes(console_, kChangeType);
    case kHDE:
      return AskYes(console_, kChangeHDE, {ds_.HDE});
    case kBME:
      return AskYes(console_, kChangeBME, {ds_.BME});
    case kVOL:
      return AskYes(console_, kChangeVOL, {ds_.VOL});
    case kSA:
      return AskYes(console_, kChangeSA, {ds_.SA});
    case kBW:
      return AskYes(console_, kChangeBW, {ds_.BW});
    case kTFM:
      return AskYes(console_, kChangeTFM, {ds_.TFM});
    // Stands for kQO. A value added to the enum without a case of its own would end up here and
    // ask about the flow.
    default:
      return AskYes(console_, kChangeQO, {ds_.QO});
  }
}

// Asks for one value and stores it straight into the data set. The test of volume against area is
// left to DamGroup, which sees both.
void DialogRun::AskDamValue(int value) {
  switch (value) {
    case kPoi:
      console_.Write(kAskPoi);
      ds_.poi_name = ReadAnswerText(console_, 25, 25);
      return;
    case kType:
      // Any integer is taken; only 0, 1 and 2 have defaults of their own.
      AskNumber(console_, kAskType, &ds_.IDAM);
      return;
    case kHDE:
      AskNumber(console_, kAskHDE, &ds_.HDE);
      return;
    case kBME:
      AskNumber(console_, kAskBME, &ds_.BME);
      return;
    case kVOL:
      // The question consists of two pieces written by different calls, one of them conditional,
      // so a callable is passed in place of a single layout.
      AskNumber(
          console_,
          [&] {
            console_.WriteFree(kAskVOL);
            if (ds_.ISH == 0) console_.Write(kVolumeHint);
          },
          &ds_.VOL);
      return;
    case kSA:
      AskNumber(console_, kAskSA, &ds_.SA);
      return;
    case kBW:
      AskNumber(console_, kAskBW, &ds_.BW);
      return;
    case kTFM:
      AskNumber(console_, kAskTFM, &ds_.TFM);
      return;
    default:
      AskNumber(console_, kAskQO, &ds_.QO);
      return;
  }
}

bool DialogRun::AskFinishedGroup() {
  return AskYes(console_, kAskFinishedGroup);
}

// Shows the summary again after each round of changes until the operator answers NO. DamGroup may
// leave IMOD at 0, so it is set to 1 for each round.
void DialogRun::DamSummaryLoop() {
  for (;;) {
    WriteDamSummary();
    if (!AskYes(console_, kAskChangeDam)) break;
    in_.IMOD = 1;
    // Nothing is left out here, even while resuming: a value that came from a card must be open to
    // change too.
    DamGroup(/*leave_out_read_cards=*/false);
  }
  // Gives back the mode that Pass or ModifyTitleCards stored, since the steps after the summary
  // depend on it and not on the change mode.
  in_.IMOD = entry_mode_;
}

void DialogRun::WriteDamSummary() {
  console_.Write(kDamSummaryHead);
  console_.Write(kDamSummaryNames,
                 {std::string_view(ds_.dam_name), std::string_view(ds_.river_name),
                  std::string_view(ds_.poi_name)});
  switch (ds_.IDAM) {
    case 0:
      console_.WriteFree("TYPE OF DAM        EARTH");
      break;
    case 1:
      console_.WriteFree("TYPE OF DAM        CONCRETE GRAVITY");
      break;
    case 2:
      console_.WriteFree("TYPE OF DAM        CONCRETE ARCH");
      break;
    default:
      break;  // a dam type of its own has no name
  }
  // With ISH set, the names and the dam type are still shown, but not the numbers.
  if (ds_.ISH == 0) {
    console_.Write(kDamSummaryValues, {ds_.HDE, ds_.BME, ds_.VOL, ds_.SA, ds_.BW, ds_.TFM, ds_.QO});
  }
}

}  // namespace flumex::dialog
