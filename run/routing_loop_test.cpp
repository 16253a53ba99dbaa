// The routing loop on hand-made valleys whose last reach drops steeply into
// a narrow gorge: the pass limit of the depth iteration, the peak that may
// not grow downstream and the peak time that grows by at least one percent.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hydraulics/hydraulics.h"
#include "run/flood_run.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

// Sections at miles 0, 1 and 1.01: a wide, almost flat first reach (section 2
// W2 ft wide at the bottom, invert B2, Manning n N2), then a drop to 948 ft-msl
// within 53 ft of river into a 50 ft wide gorge. Debug level 1.
struct GorgeValley : testing::HandMadeRun {
  GorgeValley(float W2, float B2, float N2) {
    DamDataSet& ds = run->ds;
    ds.NS = 3;
    ds.NCS = 2;
    ds.JNK = 1;
    ds.CMS = 0.5f;
    ds.HDE = 1100.0f;
    ds.BME = 1000.0f;
    ds.HD = ds.HDE - ds.BME;
    ds.VOL = 50000.0f;
    ds.SA = 1000.0f;
    ds.BW = 300.0f;
    ds.TFM = 30.0f;
    const float miles[] = {0.0f, 1.0f, 1.01f};
    const float bottom[] = {1000.0f, B2, 948.0f};
    const float width[] = {500.0f, W2, 50.0f};
    for (int I = 1; I <= ds.NS; ++I) {
      ds.D(I) = miles[I - 1];
      ds.HS(1, I) = bottom[I - 1];
      ds.HS(2, I) = bottom[I - 1] + 200.0f;
      ds.BS(1, I) = width[I - 1];
      ds.BS(2, I) = 2.0f * width[I - 1];
      ds.CM(1, I) = I == 2 ? N2 : 0.04f;
      ds.CM(2, I) = I == 2 ? N2 : 0.04f;
      ds.FLD(I) = 5.0f;
    }
    run->depth.HDE = ds.HDE;
    BuildSectionTables(h);
    run->TMIN = ds.TFM;
  }

  // The F1 trace lines written for each section below the dam, in order.
  std::vector<std::vector<std::string>> IterationTraces() const {
    std::vector<std::vector<std::string>> sections(1);
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) {
      if (line.find("F1=") != std::string::npos) sections.back().push_back(line);
      if (line.find("QA=") != std::string::npos) sections.emplace_back();
    }
    sections.pop_back();
    return sections;
  }
};

struct GorgeCase {
  float W2, B2, N2;
  std::size_t passes;  // passes of the depth iteration at section 2
};

TEST(RoutingLoop, GorgeValleyMeetsThePassLimitAndTheDownstreamRulesOfThePeak) {
  const GorgeCase cases[] = {
      {1000.0f, 999.5f, 0.03f, 11},  // would settle on its 20th pass: stopped after the 11th
      {2000.0f, 999.0f, 0.04f, 11},  // settles on its 11th pass, the last one allowed
      {2000.0f, 998.0f, 0.04f, 8},   // settles on its 8th pass
  };
  for (const GorgeCase& c : cases) {
    SCOPED_TRACE(c.W2);
    SCOPED_TRACE(c.B2);
    GorgeValley v(c.W2, c.B2, c.N2);
    RouteFlood(*v.run, v.h);
    const FloodRunState& run = *v.run;

    // The dam's peak arrives when the breach is complete.
    EXPECT_FLOAT_EQ(run.results.TMXD(1), 30.0f / 60.0f);
    // The gorge carries the wave faster than the flat reach above it: its
    // peak time is one percent later than that of section 2, and its routed
    // peak, larger than the peak at section 2, is cut to 99 percent of it.
    EXPECT_EQ(run.results.TMXD(3), run.results.TMXD(2) * 1.01f);
    EXPECT_EQ(run.QSA(3), 0.99f * run.QSA(2));
    EXPECT_EQ(run.TMIN, run.results.TMXD(3) * 60.0f);

    // One F1 line per pass; the iteration of section 3 settles on its second.
    std::vector<std::vector<std::string>> traces = v.IterationTraces();
    ASSERT_EQ(traces.size(), 2u);
    EXPECT_EQ(traces[0].size(), c.passes);
    EXPECT_EQ(traces[1].size(), 2u);
    // Each pass shows the F1 it used, the F1N of the pass before.
    for (const std::vector<std::string>& section : traces) {
      for (std::size_t k = 1; k < section.size(); ++k) {
        EXPECT_EQ(section[k].substr(5, 6), section[k - 1].substr(17, 6)) << section[k];
      }
    }
  }
}

}  // namespace
}  // namespace flumex
