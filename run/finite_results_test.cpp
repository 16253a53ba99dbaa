// No report shows a value that is not a finite number: the last guard names
// such values and refuses the run.
#include "run/finite_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

// Plants a bad value in a copy of a sound result and compares the whole returned string, so a
// missing name, an extra name or a wrong order fails alike.
TEST(FiniteResults, EveryReportedValueIsCheckedAndNamedWithItsSection) {
  const FloodResult sound = ComputeFlood(
      testing::ReadCheckedDataSet(testing::SourcePath("run/testdata/small_valley.dat")));
  // The untouched result must give no names, or the names found below could not be put down to the
  // planted value.
  ASSERT_EQ(NonFiniteResultNames(sound), "");
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    void (*plant)(FloodResult&, float);
    const char* names;
  };
  // The sections vector counts from 0 but the names count from 1, so sections[2] is reported as
  // TMXD(3). The third case plants two values at once and fixes the order and the single space
  // between names.
  const Case cases[] = {
      {[](FloodResult& r, float v) { r.QDM = v; }, "QDM"},
      {[](FloodResult& r, float v) { r.sections[2].time_max_depth_h = v; }, "TMXD(3)"},
      {[](FloodResult& r, float v) { r.sections[1].max_flow_cfs = r.sections[3].top_width_ft = v; },
       "QMX(2) TW(4)"},
      {[](FloodResult& r, float v) { r.catalog.CSLPOI = v; }, "CSLPOI"},
      {[](FloodResult& r, float v) { r.plots.TWFLP = v; }, "TWFLP"},
      {[](FloodResult& r, float v) { r.plots.BS(2) = v; }, "BS(2)"},
      // The last plot level is checked as every other.
      {[](FloodResult& r, float v) { r.plots.HS(r.plots.NCS) = v; }, "HS(3)"},
  };
  // The expected HS(3) holds only while the data set gives three plot levels; another count stops
  // the test here.
  ASSERT_EQ(sound.plots.NCS, 3);
  for (const Case& c : cases) {
    for (float bad : {inf, -inf, nan}) {
      // A fresh copy for each of the 21 combinations, so no earlier value lingers.
      FloodResult r = sound;
      c.plant(r, bad);
      EXPECT_EQ(NonFiniteResultNames(r), c.names) << bad;
    }
  }
}

TEST(FiniteResults, ARunWithSuchAValueIsRefusedWithTheirNames) {
  FloodResult r = ComputeFlood(
      testing::ReadCheckedDataSet(testing::SourcePath("run/testdata/small_valley.dat")));
  r.sections[2].time_max_depth_h = std::numeric_limits<float>::infinity();
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  Session session(console);
  TextRecordSink report;
  session.report.SendFileRecordsTo(report);
  // With both destinations chosen, the loop below can demand the same text from the console and
  // the report file.
  session.report.destination = OutputDestination::kBoth;
  EXPECT_THROW(RefuseNonFiniteResults(r, session), ProgramExit);
  for (const std::string& shown : {out.str(), report.text()}) {
    EXPECT_NE(shown.find("THE RESULTS OF THIS DATA SET HOLD VALUES THAT ARE NOT NUMBERS:"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("***** TMXD(3)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("THIS DATA SET CANNOT BE ROUTED"), std::string::npos) << shown;
  }
}

}  // namespace
}  // namespace flumex
