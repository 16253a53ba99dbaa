// The flood computation of a checked data set: section tables, routing loop,
// critical slopes, the settled depth of every section and the plot data, the
// relations' lines kept with the results instead of written.
#include <memory>

#include "core/message_text.h"
#include "hydraulics/hydraulics.h"
#include "run/captured_lines.h"
#include "run/flood_run.h"

namespace flumex {

FloodResult ComputeFlood(const DamDataSet& checked) {
  FloodResult result;
  result.ds = checked;
  auto run = std::make_unique<FloodRunState>();
  run->ds = checked;
  DamDataSet& ds = run->ds;
  CapturedLines lines(&result.lines);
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

  // Consecutive records of the results channel are one message.
  std::vector<std::string> message;
  for (std::size_t k = 0; k <= result.lines.size(); ++k) {
    const bool results =
        k < result.lines.size() && result.lines[k].channel == LineChannel::kResults;
    if (results) message.push_back(result.lines[k].record);
    if (!results && !message.empty()) {
      result.warnings.push_back(MessageText(message));
      message.clear();
    }
  }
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
