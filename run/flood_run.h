// The flood run: obtains one data set, builds the section tables, routes the
// flood from the dam down the valley, writes the results report and hands the
// results to the plots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "catalog/catalog_record.h"
#include "core/program.h"
#include "dataset/dam_data_set.h"
#include "dataset/data_input.h"
#include "hydraulics/section_tables.h"
#include "run/flood_result.h"
#include "run/plot_handler.h"
#include "run/run_results.h"

namespace flumex {

// Where the data set of a run comes from: the console dialog of the data set
// input, or a file named on the command line.
class DataSetSource {
 public:
  virtual ~DataSetSource() = default;
  // Fills the data set (checked and defaulted, summary written) and chooses
  // the report destinations; ends the program itself on a terminating error.
  virtual void Obtain(Session& session, DamDataSet& ds, DataInput& input) = 0;
};

// The data set input with its questions, as the console program asks them.
class DialogDataSetSource : public DataSetSource {
 public:
  void Obtain(Session& session, DamDataSet& ds, DataInput& input) override;
};

// Everything one flood run owns: the data set, the derived tables, the
// routing state and the per-section results.
struct FloodRunState {
  DamDataSet ds;
  DataInput input;
  SectionTables tables;
  SharedSlopes slopes;
  DepthRecord depth;

  // Routing state carried from section to section.
  float QDM = 0;   // cfs, peak outflow at the dam
  float TRT = 0;   // hours, travel time of the peak from the dam
  float TP = 0;    // hours, time of the peak at the section last routed
  float TMIN = 0;  // minutes, the same time, the rise time for the dynamic slope

  // Non-breach flow in the active section of the last section routed (the
  // report loop uses these for every section).
  float YO2 = 0, AO2 = 0, WO2 = 0;

  // Sections whose routed peak was held at 0.99 of the peak above it.
  std::int32_t peaks_capped = 0;

  SectionArray YSA;  // ft, maximum depth of each section
  SectionArray QSA;  // cfs, peak flow of each section
  SectionArray SSA;  // ft/ft, slope kept for each section
  SectionArray SC;   // ft/ft, critical slope of the reach below each section

  RunResults results;  // ELMX, QMX, TFLD, TDFL, TMXD and the plot data

  // The results of the run as the report was written from them.
  FloodResult result;
};

class CapturedLines;
class RunLineWriter;

// The flood run of one program run on the caller's catalog record: the
// names (41, 41 and 26 characters), VOL, BW, TFM and DISTTN are the starting
// values of the data set input and receive the data set's values; CQDAM,
// CYDAM and the point-of-interest results CQPOI to CHBPOI receive the results
// (those of the point of interest keep their values when it is the dam's own
// section). session.catalog.ICAT says whether the record is stored afterwards.
void FloodRun(CatalogRecord& record, Session& session, PlotHandler& plots);

// The same run with its data set source and state supplied by the caller:
// ObtainFloodRunDataSet, ComputeFloodRun, then ShowFloodRunPlots.
void FloodRun(FloodRunState& run, DataSetSource& source, CatalogRecord& record, Session& session,
              PlotHandler& plots);

// The first half of a flood run: the data set obtained from the source with
// the record's starting values, the names and dam values handed back to the
// record, and a data set the run cannot compute refused (the program stops).
void ObtainFloodRunDataSet(FloodRunState& run, DataSetSource& source, CatalogRecord& record,
                           Session& session);
// The second half, on the data set obtained: the computation, the refusal of
// results that are not finite, the report, the results handed back to the
// record and the report file completed.
void ComputeFloodRun(FloodRunState& run, CatalogRecord& record, Session& session);
// With IPLT, the lines of the plot preparation (after the completed report,
// on its channels) and the plots shown.
void ShowFloodRunPlots(FloodRunState& run, Session& session, PlotHandler& plots);

// The report of a computed run: the lines of the section tables, the results
// header, the lines of the routing loop, the results table with the lines of
// each section before its row, and the closing lines.
void WriteFloodReport(const FloodResult& result, Report& report);

// The routing loop and the critical slopes.
void RouteFlood(FloodRunState& run, Hydraulics& h);

// The report loop's computation: the depth of every section settled by the
// flow regime of the reaches on either side, its flood times, the jump row
// and the catalog values, into result. With lines, the relations' records
// are marked as written before the row of their section.
void SettleSectionResults(FloodRunState& run, Hydraulics& h, CapturedLines* lines,
                          FloodResult& result);
// The active top width and the mean velocity of every section at its
// maximum depth (after SettleSectionResults).
void SettleWidthsAndVelocities(FloodRunState& run, FloodResult& result);

// Results header, results table with its closing lines, plot preparation.
void WriteResultsHeader(const DamDataSet& ds, Report& report);
void WriteResultsTable(const FloodResult& result, Report& report, RunLineWriter& lines);
void PreparePlotResults(FloodRunState& run, Hydraulics& h);

// A data set the run cannot compute (FindUncomputableFaults is not empty):
// writes every reason, naming the card or section and the value, then the
// stop line, and stops the program.
void RefuseUncomputableDataSet(const DamDataSet& ds, Session& session);

// Refuses the data set: the reasons that write writes, then the stop line, to
// the console and, when one is chosen, to the report file; then stops the
// program.
[[noreturn]] void RefuseDataSet(Session& session, const std::function<void(RecordSink&)>& write);

}  // namespace flumex
