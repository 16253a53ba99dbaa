// Refusal of a data set that the flood run cannot compute: it is stopped with
// a message naming the card or cross section and the value, before any table
// is built, so no report shows a result of a division by zero.
#include <cmath>
#include <string_view>

#include "run/flood_run.h"

namespace flumex {
namespace {

constexpr std::string_view kTooFewSections =
    "/,' ***** CARD C5: NS =',I4,'.  THE FLOOD RUN NEEDS AT LEAST 2 CROSS SECTIONS.'";
constexpr std::string_view kTooFewLevels =
    "/,' ***** CARD C5: NCS =',I4,'.  THE FLOOD RUN NEEDS AT LEAST 2 LEVELS PER CROSS SECTION.'";
constexpr std::string_view kTooManySections =
    "/,' ***** CARD C5: NS =',I4,'.  THE MAXIMUM NUMBER OF CROSS SECTIONS IS 50.'";
constexpr std::string_view kTooManyLevels =
    "/,' ***** CARD C5: NCS =',I4,'.  THE MAXIMUM NUMBER OF LEVELS IS 8.'";
constexpr std::string_view kMileNotIncreasing =
    "/,' ***** CROSS SECTION',I3,': RIVER MILE (D) ',F10.2,' IS NOT GREATER THAN',F10.2,'.'/"
    "' ***** RIVER MILES MUST INCREASE DOWNSTREAM FROM THE DAM.'";
constexpr std::string_view kBreachHeight =
    "/,' ***** CARD C4: BREACH HEIGHT (HDE - BME) ',F10.2,' FT IS NOT POSITIVE.'";
constexpr std::string_view kVolume =
    "/,' ***** CARD C4: VOLUME OF RESERVOIR (VOL) ',F10.0,' ACRE-FT IS NOT POSITIVE.'";
constexpr std::string_view kArea =
    "/,' ***** CARD C4: SURFACE AREA OF RESERVOIR (SA) ',F10.2,' ACRES IS NOT POSITIVE.'";
constexpr std::string_view kBreachWidth =
    "/,' ***** CARD C4: FINAL BREACH WIDTH (BW) ',F10.2,' FT IS NOT POSITIVE.'";
constexpr std::string_view kNoWidth =
    "/,' ***** CROSS SECTION',I3,', LEVEL',I2,': TOTAL TOP WIDTH (BS + BSS) ',F10.2,"
    "' FT IS NOT POSITIVE.'";
constexpr std::string_view kVolumeTooLarge =
    "/,' ***** CARD C4: VOLUME OF RESERVOIR (VOL) IS TOO LARGE TO BE ROUTED.'";
constexpr std::string_view kAreaTooLarge =
    "/,' ***** CARD C4: SURFACE AREA OF RESERVOIR (SA) IS TOO LARGE TO BE ROUTED.'";
constexpr std::string_view kAreaForWidth =
    "/,' ***** CARD C4: SURFACE AREA (SA) IS TOO LARGE FOR THE BREACH WIDTH (BW) TO BE ROUTED.'";
constexpr std::string_view kBreachTooLarge =
    "/,' ***** CARD C4: BREACH WIDTH (BW) AND HEIGHT (HDE - BME) ARE TOO LARGE TO BE ROUTED.'";
constexpr std::string_view kLevelsTooFarApart =
    "/,' ***** CROSS SECTION',I3,': THE ELEVATIONS (HS) ARE TOO FAR APART TO BE ROUTED.'";
constexpr std::string_view kCannotRun =
    "' ***** THIS DATA SET CANNOT BE ROUTED.  PROGRAM TERMINATED.'";

constexpr float kSqFtPerAcre = 43560.0f;  // ft2/acre
constexpr float kWeirCoef = 3.1f;         // ft^(1/2)/s, broad-crested weir coefficient
constexpr float kDrawdownCoef = 23.4f;    // h ft^(3/2)/acre, of C = 23.4 SA / BW

// Writes the reason to the console and, when one is chosen, to the report
// file, then stops the program.
[[noreturn]] void Refuse(Session& session, std::string_view layout, const Values& values) {
  Report& report = session.report;
  report.console().Write(layout, values);
  report.console().Write(kCannotRun);
  if (report.FileIsDestination()) {
    report.file().Write(layout, values);
    report.file().Write(kCannotRun);
  }
  StopProgram(session.console);
}

}  // namespace

void RefuseUncomputableDataSet(const DamDataSet& ds, Session& session) {
  if (ds.NS < 2) Refuse(session, kTooFewSections, {ds.NS});
  if (ds.NS > kMaxSections) Refuse(session, kTooManySections, {ds.NS});
  if (ds.NCS < 2) Refuse(session, kTooFewLevels, {ds.NCS});
  if (ds.NCS > kMaxLevels) Refuse(session, kTooManyLevels, {ds.NCS});
  // Section 1 is at the dam: the first section below it must lie beyond
  // both the dam and the river mile given for section 1.
  for (std::int32_t I = 2; I <= ds.NS; ++I) {
    float above = ds.D(I - 1);
    if (I == 2 && above < 0.0f) above = 0.0f;
    if (!(ds.D(I) > above)) Refuse(session, kMileNotIncreasing, {I, ds.D(I), above});
  }
  if (!(ds.HD > 0.0f)) Refuse(session, kBreachHeight, {ds.HD});
  if (!(ds.VOL > 0.0f)) Refuse(session, kVolume, {ds.VOL});
  if (!(ds.SA > 0.0f)) Refuse(session, kArea, {ds.SA});
  if (!(ds.BW > 0.0f)) Refuse(session, kBreachWidth, {ds.BW});
  // The reservoir in cubic and square feet, the drawdown coefficient of the
  // breach and the weir flow of the whole breach under its full height must
  // be numbers: beyond the float range the breach outflow and the hydrograph
  // have none.
  if (!std::isfinite(ds.VOL * kSqFtPerAcre)) Refuse(session, kVolumeTooLarge, {});
  if (!std::isfinite(ds.SA * kSqFtPerAcre)) Refuse(session, kAreaTooLarge, {});
  if (!std::isfinite(kDrawdownCoef * ds.SA / ds.BW)) Refuse(session, kAreaForWidth, {});
  if (!std::isfinite(kWeirCoef * ds.BW * std::pow(ds.HD, 1.5f))) {
    Refuse(session, kBreachTooLarge, {});
  }
  for (std::int32_t I = 1; I <= ds.NS; ++I) {
    for (std::int32_t J = 2; J <= ds.NCS; ++J) {
      float width = ds.BS(J, I) + ds.BSS(J, I);
      if (!(width > 0.0f)) Refuse(session, kNoWidth, {I, J, width});
    }
    // Depths are measured from the lowest level up to the top level and the
    // dam breach elevation.
    const float span = ds.HS(ds.NCS, I) - ds.HS(1, I);
    const float head = ds.HDE - ds.HS(1, I);
    if (!std::isfinite(span) || !std::isfinite(head)) Refuse(session, kLevelsTooFarApart, {I});
  }
}

}  // namespace flumex
