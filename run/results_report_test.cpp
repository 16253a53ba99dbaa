// The report loop and the plot preparation on routing results set by hand: the
// depth each flow regime gives a section, the limits to the dam breach
// elevation and to the elevation upstream, the catalog fields and the
// point-of-interest section handed to the plots.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/hydraulics.h"
#include "run/captured_lines.h"
#include "run/flood_run.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

constexpr float kHDE = 1050.0f;  // ft-msl, 50 ft above the invert of section 1

// Up to three sections a mile apart, falling 10 ft per mile, each with two
// levels 50 ft apart whose active width grows from 100 to 300 ft (no inactive
// width); the report goes to the console only.
struct ReportLoop : testing::HandMadeRun {
  explicit ReportLoop(int NS) {
    DamDataSet& ds = run->ds;
    ds.NS = NS;
    ds.NCS = 2;
    ds.CMS = 0.5f;
    ds.HDE = kHDE;
    ds.BME = 1000.0f;
    ds.HD = ds.HDE - ds.BME;
    ds.VOL = 1000.0f;
    ds.TFM = 60.0f;
    ds.NPOI = NS;
    for (int I = 1; I <= NS; ++I) {
      const float b = 1000.0f - 10.0f * static_cast<float>(I - 1);
      ds.D(I) = static_cast<float>(I - 1);
      ds.FLD(I) = 5.0f;
      ds.HS(1, I) = b;
      ds.HS(2, I) = b + 50.0f;
      ds.BS(1, I) = 100.0f;
      ds.BS(2, I) = 300.0f;
      ds.CM(1, I) = 0.04f;
      ds.CM(2, I) = 0.04f;
      run->QSA(I) = 10000.0f - 1000.0f * static_cast<float>(I - 1);
      run->results.TMXD(I) = 1.0f + 0.5f * static_cast<float>(I - 1);
    }
    run->depth.HDE = ds.HDE;
    BuildSectionTables(h);
  }

  // Routing results: depths, kept slopes and critical slopes of the reaches.
  void Route(std::vector<float> YSA, std::vector<float> SSA, std::vector<float> SC) {
    for (std::size_t k = 0; k < YSA.size(); ++k) run->YSA(static_cast<int>(k) + 1) = YSA[k];
    for (std::size_t k = 0; k < SSA.size(); ++k) run->SSA(static_cast<int>(k) + 1) = SSA[k];
    for (std::size_t k = 0; k < SC.size(); ++k) run->SC(static_cast<int>(k) + 1) = SC[k];
  }

  // The results header and the report loop, as the flood run writes them.
  FloodResult Report() {
    FloodResult result;
    SettleSectionResults(*run, h, nullptr, result);
    WriteResultsHeader(run->ds, session.report);
    RunLineWriter lines(result.lines, session.report);
    WriteResultsTable(result, session.report, lines);
    return result;
  }

  // The numbers of the table rows of section I: its section row, and its jump
  // row (empty when there is none).
  struct Rows {
    std::vector<float> section;
    std::vector<float> jump;
  };
  Rows RowsOf(int I) const {
    std::istringstream lines(out.str());
    std::string line;
    Rows rows;
    int seen = 0;
    bool in_table = false;
    while (std::getline(lines, line)) {
      if (line.find("********  ********") != std::string::npos) {
        in_table = true;
        continue;
      }
      if (!in_table || line.find_first_of("0123456789") == std::string::npos) continue;
      const bool jump = line.find('D') != std::string::npos;
      if (!jump) ++seen;
      if (seen != I) continue;
      std::string numbers = line;
      if (jump) numbers.replace(numbers.find('D'), 1, " ");
      std::istringstream fields(numbers);
      std::vector<float>& target = jump ? rows.jump : rows.section;
      for (float v = 0; fields >> v;) target.push_back(v);
    }
    return rows;
  }
};

// Normal depth of flow Q at section I on slope S in the section's own active
// channel, corrected by the dynamic slope of the report loop.
float ReportNormalDepth(ReportLoop& loop, int I, float Q, float S) {
  FloodRunState& run = *loop.run;
  const float TMIN = run.results.TMXD(I) * 60.0f;
  DepthResult y = NormalDepth(loop.h, kOwnActiveSet, I, 2, Q, S);
  float SD = DynamicSlope(loop.h, I, S, 0.0f, run.YO2, run.AO2, run.WO2, Q, y.Y, y.A, y.W, TMIN, 2,
                          kOwnActiveSet);
  return NormalDepth(loop.h, kOwnActiveSet, I, 2, Q, SD).Y;
}

enum class Expect { kRouted, kCritical, kAveragedSlope };

struct FlowRegimeCase {
  const char* name;
  float S1, S2;       // kept slopes of sections 1 and 2
  float SC1, SC2;     // critical slopes of the reaches above and below section 2
  Expect depth;       // where the depth of section 2 comes from
  bool jump;          // section 2 gets a jump row
  RegimeCase regime;  // the case the results name
};

TEST(ResultsReport, EachFlowRegimeSettlesTheDepthOfAnInnerSection) {
  const FlowRegimeCase cases[] = {
      // A kept slope equal to its critical slope counts as steep.
      {"both steep", 0.002f, 0.002f, 0.002f, 0.002f, Expect::kRouted, false,
       RegimeCase::kBothSteep},
      {"mild into steep", 0.0019f, 0.002f, 0.002f, 0.002f, Expect::kCritical, false,
       RegimeCase::kCritical},
      {"steep into mild", 0.002f, 0.0019f, 0.002f, 0.002f, Expect::kRouted, true,
       RegimeCase::kJump},
      {"both mild", 0.001f, 0.003f, 0.004f, 0.004f, Expect::kAveragedSlope, false,
       RegimeCase::kBothMild},
  };
  for (const FlowRegimeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportLoop loop(3);
    loop.Route({20.0f, 10.0f, 8.0f}, {c.S1, c.S2, 0.002f}, {c.SC1, c.SC2});
    const FloodResult result = loop.Report();
    // The first and last sections keep the depth of the routing loop.
    EXPECT_EQ(result.sections[0].regime, RegimeCase::kRouted);
    EXPECT_EQ(result.sections[1].regime, c.regime);
    EXPECT_EQ(result.sections[1].has_jump, c.jump);
    EXPECT_EQ(result.sections[2].regime, RegimeCase::kRouted);
    const float QS = loop.run->QSA(2);
    ReportLoop::Rows rows = loop.RowsOf(2);
    ASSERT_EQ(rows.section.size(), 8u);
    const float YS = rows.section[3];
    switch (c.depth) {
      case Expect::kRouted:
        EXPECT_FLOAT_EQ(YS, 10.0f);
        break;
      case Expect::kCritical: {
        // Critical flow of the 100 ft bottom widening by 4 ft per ft of depth.
        const float W = 100.0f + 4.0f * YS;
        const float A = (100.0f + W) * YS / 2.0f;
        EXPECT_NEAR(std::sqrt(A * A * A * 32.2f / W), QS, 0.005f * QS);
        break;
      }
      case Expect::kAveragedSlope:
        EXPECT_NEAR(YS, ReportNormalDepth(loop, 2, QS, (c.S1 + c.S2) / 2.0f), 0.005f);
        break;
    }
    EXPECT_NEAR(loop.run->results.ELMX(2), 990.0f + YS, 0.005f);
    if (c.jump) {
      ASSERT_EQ(rows.jump.size(), 5u);
      const float YD = ReportNormalDepth(loop, 2, QS, c.S2);
      EXPECT_NEAR(rows.jump[2], YD, 0.005f);
      EXPECT_NEAR(rows.jump[1], 990.0f + YD, 0.005f);
      EXPECT_NE(loop.out.str().find("D INDICATES VALUES"), std::string::npos);
    } else {
      EXPECT_TRUE(rows.jump.empty());
      EXPECT_EQ(loop.out.str().find("D INDICATES VALUES"), std::string::npos);
    }
  }
}

struct LimitCase {
  const char* name;
  int NS;
  std::vector<float> YSA;
  std::vector<float> EL;  // elevations of the rows
  std::vector<float> YS;  // depths of the rows
};

TEST(ResultsReport, WaterSurfaceIsLimitedByTheDamAtInnerSectionsAndByTheSectionUpstream) {
  // Inverts 1000, 990 and 980 ft-msl; the dam breach elevation is 1050.
  const LimitCase cases[] = {
      {"inner section held at the dam", 3, {60, 70, 5}, {1060, 1050, 985}, {60, 60, 5}},
      {"last section above the dam", 2, {60, 65}, {1060, 1055}, {60, 65}},
      {"held at the section upstream", 3, {5, 20, 30}, {1005, 1005, 1005}, {5, 15, 25}},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    ReportLoop loop(c.NS);
    loop.Route(c.YSA, std::vector<float>(static_cast<std::size_t>(c.NS), 0.01f),
               std::vector<float>(static_cast<std::size_t>(c.NS - 1), 0.001f));
    loop.Report();
    for (int I = 1; I <= c.NS; ++I) {
      SCOPED_TRACE(I);
      ReportLoop::Rows rows = loop.RowsOf(I);
      ASSERT_EQ(rows.section.size(), 8u);
      const std::size_t k = static_cast<std::size_t>(I - 1);
      EXPECT_FLOAT_EQ(loop.run->results.ELMX(I), c.EL[k]);
      EXPECT_FLOAT_EQ(rows.section[2], c.EL[k]);
      EXPECT_FLOAT_EQ(rows.section[3], c.YS[k]);
    }
  }
}

TEST(ResultsReport, PointOfInterestFieldsAreWrittenOnlyForASectionBelowTheDam) {
  for (int NPOI : {1, 2}) {
    SCOPED_TRACE(NPOI);
    ReportLoop loop(3);
    loop.run->ds.NPOI = NPOI;
    loop.Route({20.0f, 10.0f, 8.0f}, {0.01f, 0.01f, 0.01f}, {0.001f, 0.001f});
    const CatalogValues out = loop.Report().catalog;
    const RunResults& r = loop.run->results;
    EXPECT_FLOAT_EQ(out.CQDAM, 10000.0f);
    EXPECT_FLOAT_EQ(out.CYDAM, 20.0f);
    EXPECT_EQ(out.poi_written, NPOI != 1);
    if (NPOI != 1) {
      EXPECT_FLOAT_EQ(out.CQPOI, 9000.0f);
      EXPECT_FLOAT_EQ(out.CYPOI, 10.0f);
      EXPECT_FLOAT_EQ(out.CTTPOI, (1.5f - 1.0f) / 1.0f);
      EXPECT_FLOAT_EQ(out.CSLPOI, (1000.0f - 990.0f) / 1.0f);
      EXPECT_FLOAT_EQ(out.CFLPOI, 5.0f);
      EXPECT_FLOAT_EQ(out.CTFPOI, r.TFLD(2));
      EXPECT_FLOAT_EQ(out.CHBPOI, 990.0f);
    }
  }
}

TEST(ResultsReport, TopWidthAndVelocityAreThoseOfTheActiveSectionAtTheMaximumDepth) {
  ReportLoop loop(3);
  loop.Route({20.0f, 10.0f, 8.0f}, {0.01f, 0.01f, 0.01f}, {0.001f, 0.001f});
  FloodResult result = loop.Report();
  SettleWidthsAndVelocities(*loop.run, result);
  for (const SectionResult& s : result.sections) {
    SCOPED_TRACE(s.river_mile);
    // 100 ft at the bottom, widening by 4 ft per ft of depth.
    const float W = 100.0f + 4.0f * s.max_depth_ft;
    const float A = (100.0f + W) * s.max_depth_ft / 2.0f;
    EXPECT_NEAR(s.top_width_ft, W, 1e-3f * W);
    EXPECT_NEAR(s.velocity_fps, s.max_flow_cfs / A, 1e-3f * s.max_flow_cfs / A);
  }
}

TEST(ResultsReport, PlotSectionIsRaisedToTheRoutedMaximumDepthOnlyWhenItIsHigher) {
  struct Case {
    float YSA2;      // routed maximum depth of the point-of-interest section
    float TWMXP;     // its width there
    float HS2, BS2;  // top level handed to the plots
  } cases[] = {
      {30.0f, 220.0f, 50.0f, 300.0f},  // below the top level: unchanged
      {60.0f, 340.0f, 60.0f, 340.0f},  // above it: the top level is raised
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.YSA2);
    ReportLoop loop(3);
    loop.run->ds.NPOI = 2;
    loop.run->ds.poi_name = std::string(25, ' ');
    loop.Route({20.0f, c.YSA2, 8.0f}, {0.01f, 0.01f, 0.01f}, {0.001f, 0.001f});
    PreparePlotResults(*loop.run, loop.h);
    const RunResults& r = loop.run->results;
    EXPECT_FLOAT_EQ(r.TWFLP, 120.0f);  // at the flood depth of 5 ft
    EXPECT_FLOAT_EQ(r.TWMXP, c.TWMXP);
    EXPECT_FLOAT_EQ(r.HS(2), c.HS2);
    EXPECT_FLOAT_EQ(r.BS(2), c.BS2);
    EXPECT_FLOAT_EQ(loop.run->ds.HS(2, 2), c.HS2);
    EXPECT_EQ(r.poi_index, 1);
    EXPECT_EQ(r.poi_name, "POINT OF INTEREST");
  }
}

}  // namespace
}  // namespace flumex
