// Refusal of a data set that the flood run cannot compute: it is stopped with
// a message naming the card or cross section and the value, before any table
// is built, so no report shows a result of a division by zero.
#include <cmath>
#include <string_view>

#include "run/data_set_faults.h"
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

// The records of one fault message.
DataSetFault Fault(const char* reason, std::string_view layout, const Values& values = {}) {
  DataSetFault fault{reason, {}};
  FormattedRecords out = FormatRecords(RecordFormat::Get(layout), values.span());
  fault.records = std::move(out.records);
  return fault;
}

}  // namespace

std::vector<DataSetFault> FindUncomputableFaults(const DamDataSet& ds) {
  std::vector<DataSetFault> faults;
  if (ds.NS < 2) faults.push_back(Fault("too_few_sections", kTooFewSections, {ds.NS}));
  if (ds.NS > kMaxSections) faults.push_back(Fault("too_many_sections", kTooManySections, {ds.NS}));
  if (ds.NCS < 2) faults.push_back(Fault("too_few_levels", kTooFewLevels, {ds.NCS}));
  if (ds.NCS > kMaxLevels) faults.push_back(Fault("too_many_levels", kTooManyLevels, {ds.NCS}));
  // Beyond the tables a count does not say which sections and levels the
  // data set holds, so those are checked only under counts that fit.
  const bool sections_fit = ds.NS <= kMaxSections;
  const bool levels_fit = ds.NCS >= 1 && ds.NCS <= kMaxLevels;
  const std::int32_t NS = sections_fit ? ds.NS : 0;
  const std::int32_t NCS = levels_fit ? ds.NCS : 0;
  // Section 1 is at the dam: the first section below it must lie beyond
  // both the dam and the river mile given for section 1.
  for (std::int32_t I = 2; I <= NS; ++I) {
    float above = ds.D(I - 1);
    if (I == 2 && above < 0.0f) above = 0.0f;
    if (!(ds.D(I) > above)) {
      faults.push_back(Fault("river_mile_not_increasing", kMileNotIncreasing, {I, ds.D(I), above}));
    }
  }
  const bool height = ds.HD > 0.0f;
  const bool width = ds.BW > 0.0f;
  if (!height) faults.push_back(Fault("breach_height_not_positive", kBreachHeight, {ds.HD}));
  if (!(ds.VOL > 0.0f)) faults.push_back(Fault("volume_not_positive", kVolume, {ds.VOL}));
  if (!(ds.SA > 0.0f)) faults.push_back(Fault("area_not_positive", kArea, {ds.SA}));
  if (!width) faults.push_back(Fault("breach_width_not_positive", kBreachWidth, {ds.BW}));
  // The reservoir in cubic and square feet, the drawdown coefficient of the
  // breach and the weir flow of the whole breach under its full height must
  // be numbers: beyond the float range the breach outflow and the hydrograph
  // have none.
  if (!std::isfinite(ds.VOL * kSqFtPerAcre)) {
    faults.push_back(Fault("volume_too_large", kVolumeTooLarge));
  }
  const bool area = std::isfinite(ds.SA * kSqFtPerAcre);
  if (!area) faults.push_back(Fault("area_too_large", kAreaTooLarge));
  if (area && width && !std::isfinite(kDrawdownCoef * ds.SA / ds.BW)) {
    faults.push_back(Fault("area_too_large_for_width", kAreaForWidth));
  }
  if (height && width && !std::isfinite(kWeirCoef * ds.BW * std::pow(ds.HD, 1.5f))) {
    faults.push_back(Fault("breach_too_large", kBreachTooLarge));
  }
  for (std::int32_t I = 1; I <= (levels_fit ? NS : 0); ++I) {
    for (std::int32_t J = 2; J <= NCS; ++J) {
      float level_width = ds.BS(J, I) + ds.BSS(J, I);
      if (!(level_width > 0.0f)) {
        faults.push_back(Fault("level_without_width", kNoWidth, {I, J, level_width}));
      }
    }
    // Depths are measured from the lowest level up to the top level and the
    // dam breach elevation.
    const float span = ds.HS(NCS, I) - ds.HS(1, I);
    const float head = ds.HDE - ds.HS(1, I);
    if (!std::isfinite(span) || !std::isfinite(head)) {
      faults.push_back(Fault("levels_too_far_apart", kLevelsTooFarApart, {I}));
    }
  }
  return faults;
}

void RefuseUncomputableDataSet(const DamDataSet& ds, Session& session) {
  const std::vector<DataSetFault> faults = FindUncomputableFaults(ds);
  if (faults.empty()) return;
  // Every reason to the console and, when one is chosen, to the report file,
  // each followed by the stop line; then the program stops.
  Report& report = session.report;
  auto write = [&](RecordSink& sink) {
    for (const DataSetFault& fault : faults) {
      for (const std::string& record : fault.records) sink.PutRecord(record, false);
    }
    sink.Write(kCannotRun);
  };
  write(report.console());
  if (report.FileIsDestination()) write(report.file());
  StopProgram(session.console);
}

}  // namespace flumex
