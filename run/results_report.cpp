// The results report: the header, one row per cross section with the depth
// settled by the flow regime of the reaches on either side (critical depth,
// hydraulic jump, averaged slope), the closing lines, and the plot data.
#include <cmath>
#include <string_view>

#include "hydraulics/hydraulic_constants.h"
#include "hydraulics/hydraulics.h"
#include "run/captured_lines.h"
#include "run/flood_run.h"

namespace flumex {
namespace {

constexpr float kCriticalDepthTol = 0.01f;    // ft, end of the critical-depth search
constexpr float kCriticalDepthFloor = 0.01f;  // ft, lower bound of the search
constexpr float kCriticalDepthRoom = 100.0f;  // ft above the top level, upper bound
constexpr std::int32_t kCriticalDepthPasses = 50;

constexpr std::string_view kNameLine = "1X,'NAME OF DAM: ',A20,5X,'NAME OF RIVER: ',A20";
constexpr std::string_view kColumnHeader =
    "/,'  RVR MILE  MAX FLOW  MAX ELEV  MAX DEPTH TIME(HR)  TIME(HR)  TIME(HR)   FLOOD'/"
    "'  FROM DAM    (CFS)   (FT-MSL)    (FT)   MAX DEPTH   FLOOD    DEFLOOD  DEPTH(FT)'/"
    "'  ********',7('  ********')";
constexpr std::string_view kSectionRow = "F10.2,F10.0,6F10.2";
constexpr std::string_view kJumpRow = "F10.2,'D',9X,2F10.2,10X,2F10.2";
constexpr std::string_view kFootnote =
    "/,'D INDICATES VALUES ON THE DOWNSTREAM SIDE OF A HYDRAULIC JUMP.'/";
// The console takes the first character of a record as carriage control and
// would swallow the key letter D; its copy carries a blank before it, so the
// operator reads the footnote as the report file has it.
constexpr std::string_view kFootnoteConsole =
    "/,' D INDICATES VALUES ON THE DOWNSTREAM SIDE OF A HYDRAULIC JUMP.'/";
constexpr std::string_view kEndLine = "/,10X,'ANALYSIS IS COMPLETE'/";
constexpr std::string_view kPageText = " HIT RETURN KEY TO CONTINUE .";
constexpr std::string_view kBlankPoiName = "POINT OF INTEREST";

// Critical depth of the flow QS in the active section of section I by
// bisection; n is the Manning n at the last midpoint.
struct CriticalDepth {
  float Y = 0;
  float n = 0;
};

CriticalDepth SearchCriticalDepth(Hydraulics& h, std::int32_t I, std::int32_t NCS, float QS) {
  float lower = h.ds.HS(1, I) + kCriticalDepthFloor;
  float upper = h.ds.HS(NCS, I) + kCriticalDepthRoom;
  float previous = upper;
  CriticalDepth c;
  for (std::int32_t pass = 1; pass <= kCriticalDepthPasses; ++pass) {
    float YM = (lower + upper) / 2.0f;
    Props p = SectionProps(h, kOwnActiveSet, I, NCS, YM);
    // A section without active width at YM carries no critical flow there.
    float QC = p.W > 0.0f ? std::sqrt(p.A * p.A * p.A * kGravityFt / p.W) : 0.0f;
    if (QS - QC < 0.0f) {
      upper = YM;
    } else {
      lower = YM;
    }
    c.Y = YM;
    c.n = p.n;
    if (std::fabs(YM - previous) < kCriticalDepthTol) break;
    previous = YM;
  }
  return c;
}

std::string_view TrimTrailing(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

void WriteResultsHeader(const DamDataSet& ds, Report& report) {
  report.Block([&](RecordSink& sink, bool) {
    sink.Write(kNameLine, {std::string_view(ds.dam_name), std::string_view(ds.river_name)});
    sink.Write(kColumnHeader);
  });
}

void SettleSectionResults(FloodRunState& run, Hydraulics& h, CapturedLines* lines,
                          FloodResult& result) {
  DamDataSet& ds = run.ds;
  SectionTables& t = run.tables;
  RunResults& r = run.results;
  const std::int32_t NCS = ds.NCS;
  const std::int32_t NS = ds.NS;
  float T1 = 0;
  result.sections.assign(static_cast<std::size_t>(NS), SectionResult{});

  for (std::int32_t I = 1; I <= NS; ++I) {
    if (lines != nullptr) lines->At(RunStage::kResults, I);
    SectionResult& row = result.sections[static_cast<std::size_t>(I - 1)];
    const float QS = run.QSA(I);
    const float TP = r.TMXD(I);
    const float TMIN = TP * 60.0f;
    float YS = 0;
    float S = 0;

    if (I == 1) {
      YS = run.YSA(1);
      S = run.SSA(1);
    } else if (I == NS) {
      YS = run.YSA(NS);
      S = run.SSA(NS - 1);
    } else {
      const float S1 = run.SSA(I - 1);
      const float S2 = run.SSA(I);
      const bool upstream_steep = S1 >= run.SC(I - 1);
      const bool downstream_steep = S2 >= run.SC(I);
      if (upstream_steep && downstream_steep) {
        row.regime = RegimeCase::kBothSteep;
        YS = run.YSA(I);
        S = S1;
      } else if (!upstream_steep && downstream_steep) {
        // The flow passes critical depth at the section.
        row.regime = RegimeCase::kCritical;
        CriticalDepth c = SearchCriticalDepth(h, I, NCS, QS);
        YS = c.Y;
        S = kCriticalSlopeCoef * (c.n * c.n);
      } else if (upstream_steep && !downstream_steep) {
        // Hydraulic jump: the depth below it comes from the mild reach.
        row.regime = RegimeCase::kJump;
        DepthResult y = NormalDepth(h, kOwnActiveSet, I, NCS, QS, S2);
        float S2D = DynamicSlope(h, I, S2, ds.QO, run.YO2, run.AO2, run.WO2, QS, y.Y, y.A, y.W,
                                 TMIN, NCS, kOwnActiveSet);
        y = NormalDepth(h, kOwnActiveSet, I, NCS, QS, S2D);
        FloodTimesResult ft = FloodTimes(h, I, NCS, ds.VOL, ds.TFM, ds.FLD(I), S2D, ds.QO, QS, TP);
        row.has_jump = true;
        row.jump = JumpValues{t.HBOT(I) + y.Y, y.Y, ft.TFLOOD, ft.TDEFL};
        YS = run.YSA(I);
        S = S1;
      } else {
        row.regime = RegimeCase::kBothMild;
        S = (S1 + S2) / 2.0f;
        DepthResult y = NormalDepth(h, kOwnActiveSet, I, NCS, QS, S);
        S = DynamicSlope(h, I, S, ds.QO, run.YO2, run.AO2, run.WO2, QS, y.Y, y.A, y.W, TMIN, NCS,
                         kOwnActiveSet);
        y = NormalDepth(h, kOwnActiveSet, I, NCS, QS, S);
        YS = y.Y;
      }
      // The water surface never rises above the dam breach elevation.
      if (ds.HDE - t.HBOT(I) < YS) YS = ds.HDE - t.HBOT(I);
    }

    FloodTimesResult ft = FloodTimes(h, I, NCS, ds.VOL, ds.TFM, ds.FLD(I), S, ds.QO, QS, TP);

    // The maximum water surface never rises in the downstream direction.
    float EL = t.HBOT(I) + YS;
    if (I > 1 && r.ELMX(I - 1) < EL) {
      EL = r.ELMX(I - 1);
      YS = EL - t.HBOT(I);
    }
    r.ELMX(I) = EL;
    r.QMX(I) = QS;
    r.TFLD(I) = ft.TFLOOD;
    r.TDFL(I) = ft.TDEFL;

    row.river_mile = ds.D(I);
    row.invert_ft = t.HBOT(I);
    row.max_flow_cfs = QS;
    row.max_elevation_ft = EL;
    row.max_depth_ft = YS;
    row.time_max_depth_h = TP;
    row.time_flooding_h = ft.TFLOOD;
    row.time_deflooding_h = ft.TDEFL;
    row.flood_depth_ft = ds.FLD(I);
    row.flooded = ft.flooded;
    row.routed_depth_ft = run.YSA(I);

    CatalogValues& out = result.catalog;
    if (I == 1) {
      out.CQDAM = QS;
      out.CYDAM = YS;
      T1 = TP;
    } else if (I == ds.NPOI) {
      out.CQPOI = QS;
      out.CYPOI = YS;
      out.CTTPOI = (TP - T1) / ds.D(I);
      out.CSLPOI = (t.HBOT(1) - t.HBOT(I)) / ds.D(I);
      out.CFLPOI = ds.FLD(I);
      out.CTFPOI = ft.TFLOOD;
      out.CHBPOI = t.HBOT(I);
      out.poi_written = true;
    }
  }
}

void SettleWidthsAndVelocities(FloodRunState& run, FloodResult& result) {
  // The relations' lines are not part of the run here; a copy of the shared
  // slopes keeps those of the run as they were.
  CapturedLines quiet(nullptr);
  SharedSlopes slopes = run.slopes;
  Hydraulics h{run.ds, run.tables, slopes, run.depth, quiet, quiet.console()};
  for (std::int32_t I = 1; I <= run.ds.NS; ++I) {
    SectionResult& row = result.sections[static_cast<std::size_t>(I - 1)];
    const Props p = SectionProps(h, kOwnActiveSet, I, run.ds.NCS, row.max_depth_ft);
    row.top_width_ft = p.W;
    row.velocity_fps = p.A > 0.0f ? row.max_flow_cfs / p.A : 0.0f;
  }
}

void WriteResultsTable(const FloodResult& result, Report& report, RunLineWriter& lines) {
  bool footnote = false;
  std::int32_t NPAGE = 20;
  const std::int32_t NS = static_cast<std::int32_t>(result.sections.size());
  for (std::int32_t I = 1; I <= NS; ++I) {
    lines.WriteAt(RunStage::kResults, I);
    const SectionResult& s = result.sections[static_cast<std::size_t>(I - 1)];
    report.Block([&](RecordSink& sink, bool) {
      sink.Write(kSectionRow,
                 {s.river_mile, s.max_flow_cfs, s.max_elevation_ft, s.max_depth_ft,
                  s.time_max_depth_h, s.time_flooding_h, s.time_deflooding_h, s.flood_depth_ft});
      if (s.has_jump) {
        sink.Write(kJumpRow, {s.river_mile, s.jump.max_elevation_ft, s.jump.max_depth_ft,
                              s.jump.time_flooding_h, s.jump.time_deflooding_h});
      }
    });
    footnote = footnote || s.has_jump;

    if (report.destination == OutputDestination::kConsole && I == NPAGE) {
      Console& console = report.console();
      if (!console.quiet()) {
        console.WriteFree(kPageText);
        ReadAnswerChar(console);
      }
      NPAGE += 20;
    }
  }

  report.Block([&](RecordSink& sink, bool to_console) {
    if (footnote) sink.Write(to_console ? kFootnoteConsole : kFootnote);
    sink.Write(kEndLine);
  });
}

void PreparePlotResults(FloodRunState& run, Hydraulics& h) {
  DamDataSet& ds = run.ds;
  RunResults& r = run.results;
  const std::int32_t P = ds.NPOI;
  const std::int32_t NCS = ds.NCS;
  r.TWFLP = SectionProps(h, kOwnActiveSet, P, NCS, ds.FLD(P)).W;
  r.TWMXP = SectionProps(h, kOwnActiveSet, P, NCS, run.YSA(P)).W;
  // The section drawn reaches the maximum water level.
  if (ds.HS(NCS, P) < run.YSA(P)) {
    ds.HS(NCS, P) = run.YSA(P);
    ds.BS(NCS, P) = r.TWMXP;
  }
  for (std::int32_t I = 1; I <= kMaxSections; ++I) {
    r.D(I) = ds.D(I);
    r.HBOT(I) = run.tables.HBOT(I);
    r.FLD(I) = ds.FLD(I);
  }
  for (std::int32_t J = 1; J <= kMaxLevels; ++J) {
    r.BS(J) = ds.BS(J, P);
    r.HS(J) = ds.HS(J, P);
  }
  r.HDE = ds.HDE;
  r.dam_name = std::string(TrimTrailing(ds.dam_name));
  r.river_name = std::string(TrimTrailing(ds.river_name));
  std::string_view poi = TrimTrailing(ds.poi_name);
  r.poi_name = std::string(poi.empty() ? kBlankPoiName : poi);
  r.poi_index = P - 1;
  r.NS = ds.NS;
  r.NCS = NCS;
}

}  // namespace flumex
