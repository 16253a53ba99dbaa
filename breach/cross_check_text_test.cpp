// The plain-text cross-check of the small run: an earth dam with every
// relation, the warning of a peak below the record, a concrete dam with its
// ranges alone, and a dam of no known type. Reviewed goldens.
#include "breach/cross_check_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "breach/breach_test_support.h"
#include "core/golden.h"

namespace flumex {
namespace {

using testing::EarthRun;

std::string Text(const FloodResult& run, const BreachCheckOptions& options) {
  std::ostringstream out;
  WriteCrossCheck(CheckBreach(run, options), run, "birch.dat", out);
  return out.str();
}

TEST(CrossCheckText, EarthDamWithEveryRelation) {
  BreachCheckOptions options;
  options.embankment_width_ft = 300.0;
  options.mean_annual_flood_cfs = 2000.0;
  options.detection_delay_min = 10.0;
  options.failure_mode = FailureMode::kPiping;
  options.dam_height_ft = 110.0;
  testing::ExpectMatchesGolden(Text(EarthRun(), options), "breach/testdata/earth_dam.txt");
}

TEST(CrossCheckText, PeakBelowTheRecordIsWarned) {
  FloodResult run = EarthRun();
  run.QDM = 100000.0f;
  run.ds.TFM = 300.0f;  // 5 h, beyond every agency's failure time
  DefMark(run.ds, 1) = '*';
  testing::ExpectMatchesGolden(Text(run, {}), "breach/testdata/earth_dam_low_peak.txt");
}

TEST(CrossCheckText, ConcreteDamsGetTheirRangesOnly) {
  FloodResult run = EarthRun();
  run.ds.IDAM = 1;
  run.ds.BW = 500.0f;
  run.ds.TFM = 10.0f;
  testing::ExpectMatchesGolden(Text(run, {}), "breach/testdata/gravity_dam.txt");
  run.ds.IDAM = 2;
  run.ds.BW = 1800.0f;
  run.ds.TFM = 5.0f;
  testing::ExpectMatchesGolden(Text(run, {}), "breach/testdata/arch_dam.txt");
}

TEST(CrossCheckText, DamOfNoKnownType) {
  FloodResult run = EarthRun();
  run.ds.IDAM = 7;
  testing::ExpectMatchesGolden(Text(run, {}), "breach/testdata/unknown_dam_type.txt");
}

// The range line under the width and time table explains its ! marks: it
// stands when some value of the table is marked and never when all are inside.
TEST(CrossCheckText, AgencyRangeLineOnlyUnderAMark) {
  struct Case {
    int IDAM;
    float BW;
    float TFM;
    bool outside;
  };
  const Case cases[] = {
      {0, 250.0f, 30.0f, false},  // earth, 250 ft and 0.5 h: inside every range
      {0, 250.0f, 300.0f, true},  // 5 h, beyond every agency's failure time
      {0, 5000.0f, 30.0f, true},  // wider than any agency allows
      {1, 500.0f, 10.0f, false},  // concrete gravity, inside
      {1, 500.0f, 120.0f, true},  // 2 h
      {2, 1800.0f, 5.0f, false},  // concrete arch, inside
      {2, 1800.0f, 60.0f, true},  // 1 h
  };
  for (const Case& c : cases) {
    FloodResult run = EarthRun();
    run.ds.IDAM = c.IDAM;
    run.ds.BW = c.BW;
    run.ds.TFM = c.TFM;
    const std::string text = Text(run, {});
    const std::size_t begin = text.find("BREACH WIDTH AND FAILURE TIME");
    ASSERT_NE(begin, std::string::npos) << text;
    const std::size_t end = text.find("\n\n", begin);
    std::string block = text.substr(begin, end - begin);
    const std::size_t line = block.find("  ! outside every agency range");
    const bool has_line = line != std::string::npos;
    if (has_line) block.erase(line);
    const bool marked = block.find('!') != std::string::npos;
    EXPECT_EQ(has_line, marked) << text;
    EXPECT_EQ(marked, c.outside) << text;
  }
}

TEST(CrossCheckText, NamesAreShownWithUnprintableBytesEscaped) {
  FloodResult run = EarthRun();
  run.ds.dam_name.replace(0, 5, "BIR\x1b[");
  const std::string text = Text(run, {});
  EXPECT_NE(text.find("  dam       BIR\\x1b[ HOLLOW DAM, BIRCH CREEK\n"), std::string::npos)
      << text;
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace flumex
