// Refusal of a data set that the flood run cannot compute: it is stopped with
// a message naming the card or cross section and the value, before any table
// is built, so no report shows a result of a division by zero.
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
constexpr std::string_view kCannotRun =
    "' ***** THIS DATA SET CANNOT BE ROUTED.  PROGRAM TERMINATED.'";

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
  for (std::int32_t I = 1; I <= ds.NS; ++I) {
    for (std::int32_t J = 2; J <= ds.NCS; ++J) {
      float width = ds.BS(J, I) + ds.BSS(J, I);
      if (!(width > 0.0f)) Refuse(session, kNoWidth, {I, J, width});
    }
  }
}

}  // namespace flumex
