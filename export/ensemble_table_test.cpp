// The table of an ensemble: a small ensemble of the earth dam example and a
// result made by hand, in US and metric units.
#include <gtest/gtest.h>

#include "core/golden.h"
#include "ensemble/ensemble_result_fixture.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/ensemble_test_support.h"
#include "export/ensemble_export.h"

namespace flumex {
namespace {

// The table of 400 members of the earth dam example, reviewed by eye.
TEST(EnsembleTable, SmallEnsembleOfTheEarthDam) {
  EnsembleRequest request;
  request.defaulted = testing::ReadSourceDataSet("examples/earthdam.dat");
  request.members = 400;
  request.seed = 1;
  EnsembleResult r = RunEnsemble(request);
  r.data_set = "examples/earthdam.dat";
  r.dam_name = "LONG VALLEY DAM";
  r.river_name = "CEDAR CREEK";
  testing::ExpectMatchesGolden(EnsembleTable(r), "ensemble/testdata/earthdam_400.txt");
}

TEST(EnsembleTable, RefusedMembersMissingTimesAndWideNumbers) {
  EnsembleResult r = testing::HandMadeEnsemble();
  r.members_file = "design.csv";
  r.sections[1].max_flow_cfs = {2.5e9f, 3.5e9f, 4.0e9f};
  const std::string table = EnsembleTable(r);
  EXPECT_NE(table.find("Members: 5 from design.csv\n"), std::string::npos) << table;
  EXPECT_NE(table.find("Computed: 4 members; refused: 1 (breach_width_not_positive 1)\n"),
            std::string::npos)
      << table;
  EXPECT_NE(
      table.find("    1     0.00      30.1      40.2      50.3           -         -         -"),
      std::string::npos)
      << table;
  // Numbers wider than their column keep a blank between them.
  EXPECT_NE(table.find("    2     1.50 2500000000 3500000000 4000000000      1180.1"),
            std::string::npos)
      << table;
}

// The hand-made result in metric units, reviewed by eye: 250 ft is 76.2 m,
// 45,000 acre-ft 55,506,684 m3, 1000.5 cfs 28.3 m3/s, mile 1.5 km 2.41;
// hours and the probability stay as they are.
TEST(EnsembleTable, MetricUnits) {
  testing::ExpectMatchesGolden(EnsembleTable(testing::HandMadeEnsemble(), ExportUnits::kSi),
                               "export/testdata/ensemble_si.txt");
}

}  // namespace
}  // namespace flumex
