// The derived cross-section tables built once per run from the data set, and
// the context (data set, tables, shared records, report) every hydraulic
// relation works in.
#pragma once

#include <cstdint>

#include "core/console.h"
#include "core/report.h"
#include "dataset/dam_data_set.h"
#include "hydraulics/newton_starts.h"

namespace flumex {

// Tables derived from the levels of every cross section. Index order is level
// J first, section I second. The reach-averaged tables (W...) are written for
// sections 2..NS only; those of section 1 stay zero.
struct SectionTables {
  SectionArray HBOT;    // ft-msl, elevation of the lowest level of section I
  LevelTable BT;        // ft, total top width BS + BSS
  LevelTable AT;        // ft2, cumulative total area below level J
  LevelTable AA;        // ft2, cumulative active area below level J
  LevelTable CN;        // composite Manning n of the total section
  LevelTable WBT;       // ft, reach-averaged total top width
  LevelTable WAT;       // ft2, cumulative area of WBT
  LevelTable WCN;       // reach-averaged composite n
  LevelTable WBS;       // ft, reach-averaged active top width
  LevelTable WAA;       // ft2, cumulative area of WBS
  LevelTable WCM;       // reach-averaged Manning n
  NewtonStarts starts;  // the first Newton step of the normal-depth solves, kept
};

// Left by every SectionProps call for the interval it used; NormalDepth reads
// them right after its own lookup.
struct SharedSlopes {
  float dWdy = 0;  // ft/ft, width change per foot of depth
  float dndy = 0;  // 1/ft, change of Manning n per foot of depth
};

// The small record NormalDepth reads: the breach elevation (read with the data
// set) and a copy of the non-breach flow (stored by the run driver after the
// tables are built).
struct DepthRecord {
  float HDE = 0;  // ft-msl, water elevation when the dam breaches
  float QO = 0;   // cfs, non-breach flow
};

// What the hydraulic relations read and write. After BuildSectionTables,
// ds.HS holds depths above t.HBOT. Trace and notice lines go to the report
// destinations (report.Line); the level-check message goes to the console
// only. Both may be the console run's own or a record kept with the results.
struct Hydraulics {
  DamDataSet& ds;
  SectionTables& t;
  SharedSlopes& slopes;
  DepthRecord& depth;
  ReportLines& report;
  RecordSink& console;
};

// Converts the level elevations of ds.HS to depths above HBOT (in place) and
// builds the ten derived tables; when ds.JNK is not 0, writes the property
// listing to the report destinations (the console copy only when
// report.IXSTERM is not 0). Runs once per run: a second pass would find HS
// already converted.
void BuildSectionTables(Hydraulics& h);

}  // namespace flumex
