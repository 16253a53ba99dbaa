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
