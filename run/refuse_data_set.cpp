// Refusal of a data set that the flood run cannot compute: it is stopped with
// a message naming the card or cross section and the value, before any table
// is built, so no report shows a result of a division by zero.
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

#include "hydraulics/hydraulic_constants.h"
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
// Values no real valley or dam can have. The value is shown as text, since
// such a value is often too wide for a fixed layout.
constexpr std::string_view kElevationOutside =
    "/,' ***** CARD C4: ',A,' ',A,' FT-MSL IS OUTSIDE -30000 TO 30000 FT-MSL.'";
constexpr std::string_view kLevelElevationOutside =
    "/,' ***** CROSS SECTION',I3,', LEVEL',I2,': ELEVATION (HS) ',A,"
    "' FT-MSL IS OUTSIDE -30000 TO 30000 FT-MSL.'";
constexpr std::string_view kMilesTooClose =
    "/,' ***** CROSS SECTION',I3,': RIVER MILE (D) ',A,' IS LESS THAN 0.01 MILE BEYOND',F10.2,'.'/"
    "' ***** CROSS SECTIONS MUST BE AT LEAST 0.01 MILE APART.'";
constexpr std::string_view kMileTooFar =
    "/,' ***** CROSS SECTION',I3,': RIVER MILE (D) ',A,' IS BEYOND 5000 MILES FROM THE DAM.'";
constexpr std::string_view kBreachHeightOutside =
    "/,' ***** CARD C4: BREACH HEIGHT (HDE - BME) ',A,' FT IS OUTSIDE 1 TO 2000 FT.'";
constexpr std::string_view kVolumeOutside =
    "/,' ***** CARD C4: VOLUME OF RESERVOIR (VOL) ',A,' ACRE-FT IS OUTSIDE 0.01 TO 3.E9 ACRE-FT.'";
constexpr std::string_view kAreaOutside =
    "/,' ***** CARD C4: SURFACE AREA OF RESERVOIR (SA) ',A,' ACRES IS OUTSIDE 0.01 TO 2.E7 "
    "ACRES.'";
constexpr std::string_view kBreachWidthOutside =
    "/,' ***** CARD C4: FINAL BREACH WIDTH (BW) ',A,' FT IS OUTSIDE 1 TO 100000 FT.'";
constexpr std::string_view kBaseFlowOutside =
    "/,' ***** CARD C4: NON-BREACH FLOW (QO) ',A,' CFS IS OUTSIDE -1.E8 TO 1.E8 CFS.'";
constexpr std::string_view kFloodDepthOutside =
    "/,' ***** CROSS SECTION',I3,': FLOOD DEPTH (FLD) ',A,' FT IS OUTSIDE -60000 TO 60000 FT.'";
constexpr std::string_view kWidthTooLarge =
    "/,' ***** CROSS SECTION',I3,', LEVEL',I2,': TOTAL TOP WIDTH (BS + BSS) ',A,"
    "' FT IS MORE THAN 1000000 FT.'";
constexpr std::string_view kFailureTimeOutside =
    "/,' ***** CARD C4: TIME OF DAM FAILURE (TFM) ',A,' MINUTES IS MORE THAN 100000 MINUTES.'";
constexpr std::string_view kDeadStorageNOutside =
    "/,' ***** CARD C5: DEAD STORAGE EQUIV. MANN. N (CMS) ',A,' IS MORE THAN 10.'";
constexpr std::string_view kLevelWidthOutside =
    "/,' ***** CROSS SECTION',I3,', LEVEL',I2,': ',A,' ',A,' FT IS MORE THAN 1000000 FT.'";
constexpr std::string_view kCannotRun =
    "' ***** THIS DATA SET CANNOT BE ROUTED.  PROGRAM TERMINATED.'";

// Bounds a real valley and its dam never pass. Inside them every relation of
// the run stays within the float range.
constexpr float kMaxElevation = 30000.0f;     // ft-msl, above the highest mountain
constexpr float kMinMilesApart = 0.01f;       // miles between neighbouring sections
constexpr float kMaxRiverMile = 5000.0f;      // miles from the dam, beyond the longest river
constexpr float kMinBreachHeight = 1.0f;      // ft
constexpr float kMaxBreachHeight = 2000.0f;   // ft, twice the highest dam
constexpr float kMinVolume = 0.01f;           // acre-ft
constexpr float kMaxVolume = 3.0e9f;          // acre-ft, above the largest reservoir
constexpr float kMinArea = 0.01f;             // acres
constexpr float kMaxArea = 2.0e7f;            // acres, above the largest reservoir
constexpr float kMinBreachWidth = 1.0f;       // ft
constexpr float kMaxBreachWidth = 100000.0f;  // ft
constexpr float kMaxBaseFlow = 1.0e8f;        // cfs, more than any river carries
constexpr float kMaxFloodDepth = 60000.0f;    // ft, the span of the elevations
constexpr float kMaxLevelWidth = 1.0e6f;      // ft
constexpr float kMaxFailureTime = 1.0e5f;     // minutes, about ten weeks: beyond the slowest breach
constexpr float kMaxDeadStorageN = 10.0f;     // far rougher than any channel or flood plain

bool Within(float value, float low, float high) {
  return value >= low && value <= high;
}

// A value for a message: with two decimals when they fit in twelve columns,
// otherwise in exponent form.
std::string ShownValue(float value) {
  char text[32];
  const double v = static_cast<double>(value);
  if (std::isfinite(value) && std::fabs(v) < 1e8 && !(v != 0.0 && std::fabs(v) < 0.01)) {
    std::snprintf(text, sizeof text, "%.2f", v);
  } else {
    std::snprintf(text, sizeof text, "%.3E", v);
  }
  return text;
}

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
    const std::string mile = ShownValue(ds.D(I));
    if (!(ds.D(I) > above)) {
      faults.push_back(Fault("river_mile_not_increasing", kMileNotIncreasing, {I, ds.D(I), above}));
    } else if (!(ds.D(I) - above >= kMinMilesApart)) {
      faults.push_back(
          Fault("river_miles_too_close", kMilesTooClose, {I, std::string_view(mile), above}));
    } else if (!(ds.D(I) <= kMaxRiverMile)) {
      faults.push_back(Fault("river_mile_too_far", kMileTooFar, {I, std::string_view(mile)}));
    }
  }
  for (const auto& [name, value] : {std::pair{"BREACH ELEVATION (HDE)", ds.HDE},
                                    std::pair{"BREACH BOTTOM ELEVATION (BME)", ds.BME}}) {
    if (!Within(value, -kMaxElevation, kMaxElevation)) {
      const std::string shown = ShownValue(value);
      faults.push_back(Fault("elevation_outside_bounds", kElevationOutside,
                             {std::string_view(name), std::string_view(shown)}));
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
  const bool breach_in_range =
      height && width && std::isfinite(kWeirCoef * ds.BW * std::pow(ds.HD, 1.5f));
  if (height && width && !breach_in_range) {
    faults.push_back(Fault("breach_too_large", kBreachTooLarge));
  }
  // Values inside the float range that no dam can have; each is told once,
  // by the first message that fits it.
  auto outside = [&](bool checked, float value, float low, float high, const char* reason,
                     std::string_view layout) {
    if (!checked || Within(value, low, high)) return;
    const std::string shown = ShownValue(value);
    faults.push_back(Fault(reason, layout, {std::string_view(shown)}));
  };
  outside(height && breach_in_range, ds.HD, kMinBreachHeight, kMaxBreachHeight,
          "breach_height_outside_bounds", kBreachHeightOutside);
  outside(ds.VOL > 0.0f && std::isfinite(ds.VOL * kSqFtPerAcre), ds.VOL, kMinVolume, kMaxVolume,
          "volume_outside_bounds", kVolumeOutside);
  outside(ds.SA > 0.0f && area, ds.SA, kMinArea, kMaxArea, "area_outside_bounds", kAreaOutside);
  outside(width && breach_in_range, ds.BW, kMinBreachWidth, kMaxBreachWidth,
          "breach_width_outside_bounds", kBreachWidthOutside);
  outside(true, ds.QO, -kMaxBaseFlow, kMaxBaseFlow, "base_flow_outside_bounds", kBaseFlowOutside);
  // Values with no upper bound of their own above: the failure time and the
  // dead storage's roughness. (The point of interest is always on a section.)
  auto above = [&](float value, float high, const char* reason, std::string_view layout) {
    if (!(value > high) && !std::isnan(value)) return;
    const std::string shown = ShownValue(value);
    faults.push_back(Fault(reason, layout, {std::string_view(shown)}));
  };
  // A default failure time from a breach height already refused is not told again.
  if (breach_in_range || std::isfinite(ds.TFM)) {
    above(ds.TFM, kMaxFailureTime, "failure_time_outside_bounds", kFailureTimeOutside);
  }
  above(ds.CMS, kMaxDeadStorageN, "dead_storage_n_outside_bounds", kDeadStorageNOutside);
  for (std::int32_t I = 1; I <= (levels_fit ? NS : 0); ++I) {
    if (!Within(ds.FLD(I), -kMaxFloodDepth, kMaxFloodDepth)) {
      const std::string shown = ShownValue(ds.FLD(I));
      faults.push_back(
          Fault("flood_depth_outside_bounds", kFloodDepthOutside, {I, std::string_view(shown)}));
    }
    for (std::int32_t J = 1; J <= NCS; ++J) {
      if (!Within(ds.HS(J, I), -kMaxElevation, kMaxElevation)) {
        const std::string shown = ShownValue(ds.HS(J, I));
        faults.push_back(Fault("level_elevation_outside_bounds", kLevelElevationOutside,
                               {I, J, std::string_view(shown)}));
      }
    }
    for (std::int32_t J = 1; J <= NCS; ++J) {
      const float level_width = ds.BS(J, I) + ds.BSS(J, I);
      if (J >= 2 && !(level_width > 0.0f)) {
        faults.push_back(Fault("level_without_width", kNoWidth, {I, J, level_width}));
      } else if (J >= 2 && !(level_width <= kMaxLevelWidth)) {
        const std::string shown = ShownValue(level_width);
        faults.push_back(Fault("level_too_wide", kWidthTooLarge, {I, J, std::string_view(shown)}));
      } else {
        // Each width on its own, when their sum does not tell it already.
        for (const auto& [name, part] : {std::pair{"ACTIVE TOP WIDTH (BS)", ds.BS(J, I)},
                                         std::pair{"INACTIVE TOP WIDTH (BSS)", ds.BSS(J, I)}}) {
          if (part > kMaxLevelWidth) {
            const std::string shown = ShownValue(part);
            faults.push_back(Fault("level_width_outside_bounds", kLevelWidthOutside,
                                   {I, J, std::string_view(name), std::string_view(shown)}));
          }
        }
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
  RefuseDataSet(session, [&](RecordSink& sink) {
    for (const DataSetFault& fault : faults) {
      for (const std::string& record : fault.records) sink.PutRecord(record, false);
    }
  });
}

void RefuseDataSet(Session& session, const std::function<void(RecordSink&)>& write) {
  Report& report = session.report;
  auto refuse = [&](RecordSink& sink) {
    write(sink);
    sink.Write(kCannotRun);
  };
  refuse(report.console());
  if (report.FileIsDestination()) refuse(report.file());
  StopProgram(session.console, 1);
}

}  // namespace flumex
