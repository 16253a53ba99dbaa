// The flood run driver: the fixed order of its steps, and the exchange of the
// names, dam values and results with the caller's catalog record.
#include "run/flood_run.h"

#include <algorithm>
#include <memory>

#include "run/captured_lines.h"
#include "run/finite_results.h"

namespace flumex {
namespace {

// Copies a text into a field, keeping the field's declared length.
void CopyText(std::string& field, const std::string& text) {
  std::size_t length = field.size();
  std::string value = text.substr(0, std::min(length, text.size()));
  value.resize(length, ' ');
  field = value;
}

}  // namespace

void FloodRun(FloodRunState& run, DataSetSource& source, std::string& dam_name,
              std::string& river_name, std::string& poi_name, float& VOL, float& BW, float& TFM,
              float& CQDAM, float& CYDAM, float& CQPOI, float& CYPOI, float& DISTTN, float& CTTPOI,
              float& CSLPOI, float& CFLPOI, float& CTFPOI, float& CHBPOI, std::int32_t& ICAT,
              Session& session, PlotHandler& plots) {
  DamDataSet& ds = run.ds;
  // Reset of the options, the non-breach flow, the area, the river miles and
  // the results the plots draw.
  ds.ISH = 0;
  ds.JNK = 0;
  ds.QO = 0;
  ds.SA = 0;
  for (std::int32_t I = 1; I <= kMaxSections; ++I) {
    ds.D(I) = 0;
    run.results.ELMX(I) = 0;
    run.results.QMX(I) = 0;
  }

  // The caller's values are the starting values of the data set input, and
  // the data set's values flow back.
  CopyText(ds.dam_name, dam_name);
  CopyText(ds.river_name, river_name);
  CopyText(ds.poi_name, poi_name);
  ds.VOL = VOL;
  ds.BW = BW;
  ds.TFM = TFM;
  ds.DISTTN = DISTTN;
  session.catalog.ICAT = ICAT;
  source.Obtain(session, ds, run.input);
  CopyText(dam_name, ds.dam_name);
  CopyText(river_name, ds.river_name);
  CopyText(poi_name, ds.poi_name);
  VOL = ds.VOL;
  BW = ds.BW;
  TFM = ds.TFM;
  DISTTN = ds.DISTTN;

  RefuseUncomputableDataSet(ds, session);

  run.result = ComputeFlood(ds);
  const FloodResult& result = run.result;
  RefuseNonFiniteResults(result, session);
  run.results = result.plots;
  WriteFloodReport(result, session.report);

  // Point-of-interest fields keep their values when the point of interest
  // is the dam's own section.
  CQDAM = result.catalog.CQDAM;
  CYDAM = result.catalog.CYDAM;
  if (result.catalog.poi_written) {
    CQPOI = result.catalog.CQPOI;
    CYPOI = result.catalog.CYPOI;
    CTTPOI = result.catalog.CTTPOI;
    CSLPOI = result.catalog.CSLPOI;
    CFLPOI = result.catalog.CFLPOI;
    CTFPOI = result.catalog.CTFPOI;
    CHBPOI = result.catalog.CHBPOI;
  }

  // Nothing more goes to the report file: it is put in place before the pause
  // and the plots, so that ending the program there keeps it.
  CompleteReportFile(session);
  if (session.report.ConsoleIsDestination()) PauseForEnter(session.console);

  if (ds.IPLT != 0) {
    RunLineWriter lines(result.lines, session.report);
    lines.WriteAt(RunStage::kPlots);
    plots.Show(result.plots);
  }
}

void FloodRun(std::string& dam_name, std::string& river_name, std::string& poi_name, float& VOL,
              float& BW, float& TFM, float& CQDAM, float& CYDAM, float& CQPOI, float& CYPOI,
              float& DISTTN, float& CTTPOI, float& CSLPOI, float& CFLPOI, float& CTFPOI,
              float& CHBPOI, std::int32_t& ICAT, Session& session, PlotHandler& plots) {
  auto run = std::make_unique<FloodRunState>();
  DialogDataSetSource dialog;
  FloodRun(*run, dialog, dam_name, river_name, poi_name, VOL, BW, TFM, CQDAM, CYDAM, CQPOI, CYPOI,
           DISTTN, CTTPOI, CSLPOI, CFLPOI, CTFPOI, CHBPOI, ICAT, session, plots);
}

}  // namespace flumex
