// The flood computation of a checked data set: section tables, routing loop,
// critical slopes, the settled depth of every section and the plot data, the
// relations' lines kept with the results instead of written.
#include <cmath>
#include <memory>

#include "core/warning.h"
#include "hydraulics/hydraulics.h"
#include "run/captured_lines.h"
#include "run/flood_run.h"

namespace flumex {
namespace {

// A failure time this close to the regime threshold HD / 1000 minutes
// (as a share of it) is told: the peak jumps where the regime changes.
constexpr float kRegimeNearShare = 0.1f;

void NoteRegimeThreshold(const DamDataSet& ds, std::vector<Warning>& out) {
  const float threshold = RegimeThresholdMinutes(ds.HD);
  if (!(threshold > 0.0f) || !(std::fabs(ds.TFM - threshold) <= kRegimeNearShare * threshold))
    return;
  out.push_back(MakeWarning(
      "failure_time_near_regime_threshold",
      {{"failure_time_min", ds.TFM}, {"threshold_min", threshold}, {"breach_height_ft", ds.HD}}));
}

// The routed peak never grows downstream: where the routing curves give more
// than the peak above, 0.99 of it is kept. Held at most sections, the
// attenuation is a count of sections, not a property of the valley.
void NoteCappedPeaks(const FloodRunState& run, std::vector<Warning>& out) {
  const std::int32_t routed = run.ds.NS - 1;
  if (routed < 1 || !(2 * run.peaks_capped > routed)) return;
  out.push_back(MakeWarning("routed_peaks_capped",
                            {{"sections_capped", run.peaks_capped}, {"sections_routed", routed}}));
}

}  // namespace

FloodResult ComputeFlood(const DamDataSet& checked) {
  FloodResult result;
  result.ds = checked;
  auto run = std::make_unique<FloodRunState>();
  run->ds = checked;
  DamDataSet& ds = run->ds;
  CapturedLines lines(&result.lines, &result.warnings);
  Hydraulics h{ds, run->tables, run->slopes, run->depth, lines, lines.console()};

  run->depth.HDE = ds.HDE;
  lines.At(RunStage::kTables);
  BuildSectionTables(h);
  // From here on HS holds depths above HBOT.
  run->TRT = 0;
  run->TP = 0;
  run->TMIN = ds.TFM;
  run->depth.QO = ds.QO;

  lines.At(RunStage::kRouting);
  RouteFlood(*run, h);
  result.QDM = run->QDM;
  result.YDM = run->YSA(1);
  result.breach_regime = NearInstantaneousBreach(ds.HD, ds.TFM) ? BreachRegime::kNearInstantaneous
                                                                : BreachRegime::kGradual;

  SettleSectionResults(*run, h, &lines, result);
  SettleWidthsAndVelocities(*run, result);

  lines.At(RunStage::kPlots);
  PreparePlotResults(*run, h);
  result.plots = run->results;

  NoteRegimeThreshold(ds, result.warnings);
  NoteCappedPeaks(*run, result.warnings);
  return result;
}

void WriteFloodReport(const FloodResult& result, Report& report) {
  RunLineWriter lines(result.lines, report);
  lines.WriteAt(RunStage::kTables);
  ClearScreen(report.console());
  WriteResultsHeader(result.ds, report);
  lines.WriteAt(RunStage::kRouting);
  WriteResultsTable(result, report, lines);
}

}  // namespace flumex
