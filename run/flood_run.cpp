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

void ObtainFloodRunDataSet(FloodRunState& run, DataSetSource& source, CatalogRecord& record,
                           Session& session) {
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
  CopyText(ds.dam_name, record.dam_name);
  CopyText(ds.river_name, record.river_name);
  CopyText(ds.poi_name, record.poi_name);
  ds.VOL = record.VOL;
  ds.BW = record.BW;
  ds.TFM = record.TFM;
  ds.DISTTN = record.DISTTN;
  source.Obtain(session, ds, run.input);
  CopyText(record.dam_name, ds.dam_name);
  CopyText(record.river_name, ds.river_name);
  CopyText(record.poi_name, ds.poi_name);
  record.VOL = ds.VOL;
  record.BW = ds.BW;
  record.TFM = ds.TFM;
  record.DISTTN = ds.DISTTN;

  RefuseUncomputableDataSet(ds, session);
}

void ComputeFloodRun(FloodRunState& run, CatalogRecord& record, Session& session) {
  const DamDataSet& ds = run.ds;
  run.result = ComputeFlood(ds);
  const FloodResult& result = run.result;
  RefuseNonFiniteResults(result, session);
  run.results = result.plots;
  WriteFloodReport(result, session.report);

  // Point-of-interest fields keep their values when the point of interest
  // is the dam's own section.
  const CatalogValues& c = result.catalog;
  record.CQDAM = c.CQDAM;
  record.CYDAM = c.CYDAM;
  if (c.poi_written) {
    record.CQPOI = c.CQPOI;
    record.CYPOI = c.CYPOI;
    record.CTTPOI = c.CTTPOI;
    record.CSLPOI = c.CSLPOI;
    record.CFLPOI = c.CFLPOI;
    record.CTFPOI = c.CTFPOI;
    record.CHBPOI = c.CHBPOI;
  }

  // Nothing more goes to the report file: it is put in place before the pause
  // and the plots, so that ending the program there keeps it.
  CompleteReportFile(session);
  if (session.report.ConsoleIsDestination()) PauseForEnter(session.console);
}

void ShowFloodRunPlots(FloodRunState& run, Session& session, PlotHandler& plots) {
  const DamDataSet& ds = run.ds;
  const FloodResult& result = run.result;
  if (ds.IPLT != 0) {
    RunLineWriter lines(result.lines, session.report);
    lines.WriteAt(RunStage::kPlots);
    plots.Show(result.plots);
  }
}

void FloodRun(FloodRunState& run, DataSetSource& source, CatalogRecord& record, Session& session,
              PlotHandler& plots) {
  ObtainFloodRunDataSet(run, source, record, session);
  ComputeFloodRun(run, record, session);
  ShowFloodRunPlots(run, session, plots);
}

void FloodRun(CatalogRecord& record, Session& session, PlotHandler& plots) {
  auto run = std::make_unique<FloodRunState>();
  DialogDataSetSource dialog;
  FloodRun(*run, dialog, record, session, plots);
}

}  // namespace flumex
