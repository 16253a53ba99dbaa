// Defaults, the breach-width constraint and the point of interest for a
// complete data set, and the data summary with the default marks.
#include "dataset/data_set_checks.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "core/warning.h"

namespace flumex {
namespace {

// Divisors of the breach height giving the failure time (minutes) by dam type.
constexpr float kFailureDivisorEarth = 10.0f;
constexpr float kFailureDivisorGravity = 40.0f;
constexpr float kFailureDivisorArch = 50.0f;
// Multipliers of the breach height giving the breach width (ft).
constexpr float kWidthFactorEarth = 3.0f;
constexpr float kWidthFactorGravity = 5.0f;
// Share of the top width of section 1 taken by an arch dam breach.
constexpr float kArchWidthShare = 0.9f;
// A breach wider than this many times the second channel width of section 1
// is reduced to two thirds of the entered width.
constexpr float kWidthConstraint = 1.5f;
constexpr float kWidthReduction = 0.6666667f;
constexpr float kNegativeWidth = -0.1f;   // ft; below it the constraint is not applied
constexpr float kWidthThreshold = 0.01f;  // ft; an arch dam breach narrower gets its default
constexpr float kCmsThreshold = 0.01f;    // dead-storage n at or below it gets the default
constexpr float kDefaultCms = 0.5f;
constexpr float kDefaultManningN = 0.05f;
constexpr float kManningNThreshold = 0.0001f;
constexpr float kDistanceThreshold = 0.0001f;  // miles; a point of interest at the dam

constexpr std::string_view kWidthWarning =
    "//25X,'******** W A R N I N G ********'//,2X,'ORIGINAL BREACH WIDTH (',F6.1,') WAS "
    "CHANGED TO(',F6.1,') BECAUSE IT WAS WIDER'/2X,'THAN 1.5*(THE 2ND CHANNEL WIDTH) OF THE 1ST "
    "CROSS SECTION.  THIS CONSTRAINT'/2X,'CAN BE REMOVED BY ENTERING BW AS A NEGATIVE VALUE OR "
    "BY ENLARGING THE LOWER'/2X,'PORTION OF THE 1ST CROSS SECTION OR BY RAISING THE BOTTOM "
    "BREACH ELEVATION'/2X,'TO MORE NEARLY CONFORM WITH THE NATURAL TOPOGRAPHY OF THE 1ST "
    "SECTION.'/";
constexpr std::string_view kPointOfInterestMoved =
    "//' ***** DISTANCE TO PRIMARY POINT OF INTEREST MOVED TO THE CROSS SECTION'/' ***** "
    "CLOSEST TO THIS LOCATION (MI ',F6.2,')'";

constexpr std::string_view kSummaryTitle = "//' THE DATA FOR THIS DAM IS AS FOLLOWS:'/";
constexpr std::string_view kTypeEarth = "' TYPE OF DAM    (IDAM)            EARTH'";
constexpr std::string_view kTypeGravity = "' TYPE OF DAM    (IDAM)            CONCRETE GRAVITY'";
constexpr std::string_view kTypeArch = "' TYPE OF DAM    (IDAM)            CONCRETE ARCH'";
constexpr std::string_view kSummaryDam =
    "' DAM BREACH ELEVATION  (HDE)',16X,F10.2,' FT'/' FINAL BREACH ELEVATION  (BME)',14X,F10.2,"
    "' FT'/' VOLUME OF RESERVOIR  (VOL)',17X,F10.0,' ACRE-FT',3X,A1/' SURFACE AREA OF RESERVOIR "
    " (SA)',12X,F10.2,' ACRES',5X,A1/' FINAL BREACH WIDTH  (BW)',19X,F10.2,' FT',8X,A1/' TIME OF "
    "DAM FAILURE  (TFM)',17X,F10.2,' MINUTES',3X,A1/' NON-BREACH FLOW  (QO)',22X,F10.2,' CFS'/' "
    "DISTANCE TO PRIMARY PT OF INTEREST (DISTTN)',F10.2,' MILES'/' DEAD STORAGE EQUIV. MANN. N "
    "(CMS)',10X,F10.2,11X,A1//";
constexpr std::string_view kSectionNumber = "//' CROSS SECTION NO.',I3";
constexpr std::string_view kReachLength = "' REACH LENGTH  (D)   ',F10.2,' MI'";
constexpr std::string_view kFloodDepth = "' FLOOD DEPTH  (FLD)  ',F10.2,' FT'/";
constexpr std::string_view kElevations = "' ELEV.(FT) (HS)       ',8F8.1";
constexpr std::string_view kWidths = "' TWIDTHS(FT) (BS)     ',8F8.1";
constexpr std::string_view kInactiveWidths = "' INACTIVE TW(FT) (BSS)',8F8.1";
constexpr std::string_view kManningN = "' MANNING N (CM)       ',A1,8F8.3";
constexpr std::string_view kAsteriskNote =
    "///,' AN ASTERISK (*) BESIDE A PARAMETER IMPLIES THAT A DEFAULT VALUE WAS COMPUTED'//";

// Total top width (active and inactive) of level J of section 1; a level the
// data set does not have counts as zero width.
float TopWidthOfFirstSection(const DamDataSet& ds, int J) {
  if (ds.NS < 1 || J < 1 || J > ds.NCS || J > kMaxLevels) return 0.0f;
  return ds.BS(J, 1) + ds.BSS(J, 1);
}

std::string_view Mark(const DamDataSet& ds, int position) {
  return std::string_view(&ds.DEFMARK[static_cast<std::size_t>(position - 1)], 1);
}

// Step 10: the point of interest moves onto the nearest cross section.
void PlacePointOfInterest(DamDataSet& ds) {
  const int NS = ds.NS;
  if (NS == 1) {
    ds.NPOI = 1;
    ds.DISTTN = ds.D(1);
  } else {
    ds.NPOI = NS;
    for (int K = 2; K <= NS; ++K) {
      if (ds.D(K) >= ds.DISTTN) {
        int chosen =
            std::fabs(ds.DISTTN - ds.D(K - 1)) < std::fabs(ds.DISTTN - ds.D(K)) ? K - 1 : K;
        ds.DISTTN = ds.D(chosen);
        ds.NPOI = chosen;
        break;
      }
    }
    if (ds.DISTTN <= kDistanceThreshold || ds.D(NS) < ds.DISTTN) {
      ds.DISTTN = ds.D(NS);
      ds.NPOI = NS;
    }
  }
}

// A data set without sections has no point of interest to move onto.
bool HasSectionsToPlaceOn(const DamDataSet& ds) {
  return ds.NS >= 1 && ds.NS <= kMaxSections;
}

void WriteSummaryPass(Session& session, const DamDataSet& ds, RecordSink& out, bool to_console) {
  out.Write(kSummaryTitle);
  switch (ds.IDAM) {
    case 0:
      out.Write(kTypeEarth);
      break;
    case 1:
      out.Write(kTypeGravity);
      break;
    case 2:
      out.Write(kTypeArch);
      break;
    default:
      break;
  }
  out.Write(kSummaryDam, {ds.HDE, ds.BME, ds.VOL, Mark(ds, kDefMarkVOL), ds.SA,
                          Mark(ds, kDefMarkSA), ds.BW, Mark(ds, kDefMarkBW), ds.TFM,
                          Mark(ds, kDefMarkTFM), ds.QO, ds.DISTTN, ds.CMS, Mark(ds, kDefMarkCMS)});
  if (to_console) PauseForEnter(session.console);

  if (!to_console || session.report.IXSTERM != 0) {
    const int NS = ds.NS > kMaxSections ? kMaxSections : ds.NS;
    const int NCS = ds.NCS < 0 ? 0 : (ds.NCS > kMaxLevels ? kMaxLevels : ds.NCS);
    for (int I = 1; I <= NS; ++I) {
      out.Write(kSectionNumber, {I});
      if (I != 1) out.Write(kReachLength, {ds.D(I)});
      out.Write(kFloodDepth, {ds.FLD(I)});
      out.Write(kElevations, Values().Add(ds.HS.Column(I), NCS));
      out.Write(kWidths, Values().Add(ds.BS.Column(I), NCS));
      out.Write(kInactiveWidths, Values().Add(ds.BSS.Column(I), NCS));
      out.Write(kManningN, Values{Mark(ds, kDefMarkManningN)}.Add(ds.CM.Column(I), NCS));
    }
  }

  out.Write(kAsteriskNote);
  if (to_console) PauseForEnter(session.console);
}

}  // namespace

BreachWidthLimit LimitBreachWidth(const DamDataSet& ds, float entered_BW) {
  // A negative width lifts the limit.
  if (entered_BW < kNegativeWidth) return {-entered_BW, false};
  if (BreachWidthLimitFt(ds) < entered_BW) return {entered_BW * kWidthReduction, true};
  return {entered_BW, false};
}

float BreachWidthLimitFt(const DamDataSet& ds) {
  return kWidthConstraint * TopWidthOfFirstSection(ds, 2);
}

float SurfaceAreaFromVolume(const DamDataSet& ds) {
  return ds.HD != 0.0f ? 2.0f * ds.VOL / ds.HD : 0.0f;
}

void ApplyDataSetDefaults(DamDataSet& ds) {
  // 1. Breach height.
  ds.HD = ds.HDE - ds.BME;

  // 2. Failure time by dam type; another type keeps its value.
  if (ds.TFM <= 0.0f) {
    if (ds.IDAM == 0) ds.TFM = ds.HD / kFailureDivisorEarth;
    if (ds.IDAM == 1) ds.TFM = ds.HD / kFailureDivisorGravity;
    if (ds.IDAM == 2) ds.TFM = ds.HD / kFailureDivisorArch;
    DefMark(ds, kDefMarkTFM) = '*';
  }

  // 3. Breach width by dam type; the arch dam gets its width in step 7.
  if (ds.BW == 0.0f) {
    if (ds.IDAM == 0) ds.BW = kWidthFactorEarth * ds.HD;
    if (ds.IDAM == 1) ds.BW = kWidthFactorGravity * ds.HD;
    DefMark(ds, kDefMarkBW) = '*';
  }

  // 4. and 5. Volume from the area, area from the volume. Without a breach
  // height the area cannot be computed and is left at 0.
  if (ds.VOL <= 0.0f) {
    ds.VOL = ds.HD * ds.SA / 2.0f;
    DefMark(ds, kDefMarkVOL) = '*';
  }
  if (ds.SA <= 0.0f) {
    ds.SA = SurfaceAreaFromVolume(ds);
    DefMark(ds, kDefMarkSA) = '*';
  }

  // 6. Manning n: a missing level-1 value gets the default, a missing higher
  // level takes the level-1 value of its section.
  const int NS = ds.NS > kMaxSections ? kMaxSections : ds.NS;
  const int NCS = ds.NCS > kMaxLevels ? kMaxLevels : ds.NCS;
  bool n_defaulted = false;
  for (int I = 1; I <= NS; ++I) {
    if (NCS >= 1 && ds.CM(1, I) <= 0.0f) {
      ds.CM(1, I) = kDefaultManningN;
      n_defaulted = true;
    }
    for (int J = 1; J <= NCS; ++J) {
      if (ds.CM(J, I) < kManningNThreshold) {
        n_defaulted = true;
        if (J >= 2) ds.CM(J, I) = ds.CM(1, I);
      }
    }
  }
  if (n_defaulted) DefMark(ds, kDefMarkManningN) = '*';

  // 7. Arch dam: nine tenths of the top width of section 1 at its highest level.
  if (ds.BW < kWidthThreshold && ds.IDAM == 2) {
    ds.BW = kArchWidthShare * TopWidthOfFirstSection(ds, ds.NCS);
  }

  // 8. The breach width limit of section 1 is LimitBreachWidth.

  // 9. Dead-storage equivalent Manning n.
  if (ds.CMS <= kCmsThreshold) {
    ds.CMS = kDefaultCms;
    DefMark(ds, kDefMarkCMS) = '*';
  }

  // 10. The point of interest moves onto the nearest cross section.
  if (HasSectionsToPlaceOn(ds)) PlacePointOfInterest(ds);
}

void CheckDataSet(Session& session, DamDataSet& ds, std::vector<Warning>* warnings) {
  auto warn = [&](Warning w) {
    if (warnings != nullptr) warnings->push_back(std::move(w));
  };
  const float card_BW = ds.BW;
  const float card_DISTTN = ds.DISTTN;
  ApplyDataSetDefaults(ds);

  // 8. The breach may not be much wider than the lower part of section 1.
  const float entered = ds.BW;
  const BreachWidthLimit limit = LimitBreachWidth(ds, entered);
  ds.BW = limit.BW;
  if (limit.reduced) {
    const Values values{entered, ds.BW};
    session.report.Line(kWidthWarning, values);
    const float allowed = BreachWidthLimitFt(ds);
    warn(MakeWarning(
        "breach_width_limited",
        {{"entered_width_ft", entered}, {"width_ft", ds.BW}, {"limit_width_ft", allowed}},
        ClassicText(kWidthWarning, values)));
    // An arch dam's negative width gets the default width, which the limit
    // then cuts: the way out the classic warning gives does not work.
    if (ds.IDAM == 2 && card_BW < kNegativeWidth) {
      warn(MakeWarning(
          "arch_negative_width_limited",
          {{"entered_width_ft", card_BW}, {"default_width_ft", entered}, {"width_ft", ds.BW}}));
    }
    PauseForEnter(session.console);
  }

  if (HasSectionsToPlaceOn(ds)) {
    const Values values{ds.DISTTN};
    session.report.Line(kPointOfInterestMoved, values);
    warn(MakeWarning(
        "point_of_interest_moved",
        {{"entered_river_mile", card_DISTTN}, {"river_mile", ds.DISTTN}, {"section", ds.NPOI}},
        ClassicText(kPointOfInterestMoved, values)));
  }
}

void PrintDataSummary(Session& session, const DamDataSet& ds) {
  session.report.Block(
      [&](RecordSink& out, bool to_console) { WriteSummaryPass(session, ds, out, to_console); });
}

}  // namespace flumex
