// The outputs of an ensemble: the JSON and CSV fields from a result made by
// hand, and the table of a small ensemble of the earth dam example.
#include "ensemble/ensemble_outputs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/golden.h"
#include "ensemble/ensemble_run.h"
#include "ensemble/ensemble_test_support.h"

namespace flumex {
namespace {

using Json = nlohmann::json;

// Two sections: the second flooded in 3 of 4 members, the first in none.
EnsembleResult HandMade() {
  // Every value is set by hand and nothing is routed, so the writers are tested apart from the
  // computation. The counts must agree with each other: 4 computed and 1 refused make the 5
  // members asked for, and 3 flooded of 4 computed give the probability 0.75.
  EnsembleResult r;
  r.data_set = "valley.dat";
  r.dam_name = "TEST DAM";
  r.river_name = "TEST RIVER";
  r.members = 5;
  r.seed = 42;
  r.spread = {0.17, 0.5, 0.1, 0};
  r.centre = {250.0f, 90.0f, 1.0f, 45000.0f};
  r.percentiles = {5, 50, 95};
  r.members_computed = 4;
  r.refused = {{"breach_width_not_positive", 1}};
  r.width_reduced = 2;
  // 1000.5 and 3000.25 are exact in binary, so the JSON test can compare them with double literals
  // without a tolerance.
  r.qdm_cfs = {1000.5f, 2000.0f, 3000.25f};
  SectionBand dam;
  dam.section = 1;
  dam.river_mile = 0;
  dam.invert_ft = 1150;
  dam.max_flow_cfs = {1000.5f, 2000.0f, 3000.25f};
  dam.max_elevation_ft = {1180.1f, 1190.2f, 1200.3f};
  dam.max_depth_ft = {30.1f, 40.2f, 50.3f};
  // Copied once the dam's percentiles are filled, so both sections share flows, elevations and
  // depths. The dam keeps its empty times and flood depth 0, which the writers must show as
  // missing.
  SectionBand below = dam;
  below.section = 2;
  below.river_mile = 1.5f;
  below.invert_ft = 1134;
  below.flood_depth_ft = 8;
  below.time_max_depth_h = {0.5f, 1.0f, 2.5f};
  below.time_flooding_h = {0.1f, 0.3f, 1.0f};
  below.members_flooded = 3;
  below.probability_flooded = 0.75;
  r.sections = {dam, below};
  return r;
}

TEST(EnsembleJson, HoldsTheDocumentedFields) {
  // The document is const, so operator[] inserts nothing and needs the key to exist: a field
  // without a value has to be written as an explicit null, not left out.
  const Json doc = Json::parse(EnsembleJson(HandMade()));
  EXPECT_EQ(doc["program"], "FLUMEX");
  EXPECT_TRUE(doc["version"].is_string());
  EXPECT_EQ(doc["data_set"], "valley.dat");
  EXPECT_EQ(doc["dam"], "TEST DAM");
  EXPECT_EQ(doc["river"], "TEST RIVER");
  EXPECT_EQ(doc["units"], "us");
  EXPECT_EQ(doc["members"], 5);
  EXPECT_EQ(doc["seed"], 42);
  EXPECT_TRUE(doc["members_file"].is_null());
  EXPECT_EQ(doc["sampling"]["bw_sigma_log10"], 0.17);
  EXPECT_EQ(doc["sampling"]["vol_sigma_log10"], 0.0);
  EXPECT_EQ(doc["sampling"]["truncation_sigmas"], 2);
  EXPECT_EQ(doc["centre"]["breach_width_ft"], 250.0);
  EXPECT_EQ(doc["percentiles"], Json::array({5.0, 50.0, 95.0}));
  EXPECT_EQ(doc["percentile_definition"], kPercentileDefinition);
  EXPECT_EQ(doc["members_computed"], 4);
  EXPECT_EQ(doc["members_refused"], 1);
  EXPECT_EQ(doc["refused"], Json::object({{"breach_width_not_positive", 1}}));
  EXPECT_EQ(doc["breach_width_limited"], 2);
  // Comparing whole objects also fails on an extra or missing percentile key, whatever the order
  // of the keys.
  EXPECT_EQ(doc["qdm_cfs"], Json::object({{"p5", 1000.5}, {"p50", 2000.0}, {"p95", 3000.25}}));
  // Stops the test here if a section is missing, before the indexing below goes out of range.
  ASSERT_EQ(doc["sections"].size(), 2u);
  const Json& dam = doc["sections"][0];
  EXPECT_EQ(dam["section"], 1);
  EXPECT_EQ(dam["invert_ft"], 1150.0);
  EXPECT_TRUE(dam["time_max_depth_h"].is_null());
  EXPECT_TRUE(dam["time_flooding_h"].is_null());
  // No flood depth at the dam (FLD 0): nothing to pass, so no count and no
  // probability, never 0.
  EXPECT_TRUE(dam["members_flooded"].is_null());
  EXPECT_TRUE(dam["probability_flooded"].is_null());
  const Json& below = doc["sections"][1];
  EXPECT_EQ(below["river_mile"], 1.5);
  EXPECT_EQ(below["flood_depth_ft"], 8.0);
  for (const char* key : {"max_flow_cfs", "max_elevation_ft", "max_depth_ft", "time_max_depth_h",
                          "time_flooding_h"}) {
    ASSERT_TRUE(below[key].is_object()) << key;
    EXPECT_EQ(below[key].size(), 3u) << key;
  }
  EXPECT_EQ(below["time_flooding_h"]["p95"], 1.0);
  EXPECT_EQ(below["members_flooded"], 3);
  EXPECT_EQ(below["probability_flooded"], 0.75);
}

// Numbers are the shortest decimals of the 32-bit values, not the digits of
// their double widening.
TEST(EnsembleJson, NumbersAreTheShortestDecimalsOfTheFloats) {
  // The raw text is searched because parsing would hide how many digits were written.
  const std::string text = EnsembleJson(HandMade());
  EXPECT_NE(text.find("\"p5\": 1180.1"), std::string::npos);
  // The comma closes the number, so 0.10000000149, the widened 0.1f, would not match.
  EXPECT_NE(text.find("\"p5\": 0.1,"), std::string::npos);
  // 1180.1f is really 1180.0999755859375, which is what a plain widening to double would begin to
  // print.
  EXPECT_EQ(text.find("1180.0999"), std::string::npos);
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  EXPECT_EQ(ShortestText(1190.2f), "1190.2");
  // The exponent form wins here because it is shorter than the ten digits of 3000000000.
  EXPECT_EQ(ShortestText(3.0e9f), "3e+09");
}

TEST(EnsembleJson, MembersFileHasNoSeedNorSampling) {
  EnsembleResult r = HandMade();
  // The file name alone must switch both fields to null: the seed 42 and the spreads are still set
  // in the result.
  r.members_file = "design.csv";
  const Json doc = Json::parse(EnsembleJson(r));
  EXPECT_TRUE(doc["seed"].is_null());
  EXPECT_TRUE(doc["sampling"].is_null());
  EXPECT_EQ(doc["members_file"], "design.csv");
}

TEST(EnsembleCsv, HeaderAndOneRowPerSection) {
  const std::string csv = EnsembleCsv(HandMade());
  // Each row has 4 + 5 x 3 + 2 = 21 fields. The dam's row ends in eight empty ones: six times, the
  // count and the probability.
  EXPECT_EQ(csv,
            "section,river_mile,invert_ft,flood_depth_ft,"
            "max_flow_cfs_p5,max_flow_cfs_p50,max_flow_cfs_p95,"
            "max_elevation_ft_p5,max_elevation_ft_p50,max_elevation_ft_p95,"
            "max_depth_ft_p5,max_depth_ft_p50,max_depth_ft_p95,"
            "time_max_depth_h_p5,time_max_depth_h_p50,time_max_depth_h_p95,"
            "time_flooding_h_p5,time_flooding_h_p50,time_flooding_h_p95,"
            "members_flooded,probability_flooded\n"
            "1,0,1150,0,1000.5,2000,3000.25,1180.1,1190.2,1200.3,30.1,40.2,50.3,,,,,,,,\n"
            "2,1.5,1134,8,1000.5,2000,3000.25,1180.1,1190.2,1200.3,30.1,40.2,50.3,"
            "0.5,1,2.5,0.1,0.3,1,3,0.75\n");
}

TEST(EnsembleCsv, ColumnsFollowThePercentiles) {
  EnsembleResult r = HandMade();
  // The percentile list and the vectors must shrink together, since each vector holds one value
  // per percentile.
  r.percentiles = {2.5};
  for (SectionBand& s : r.sections) {
    for (PercentileValues* p : {&s.max_flow_cfs, &s.max_elevation_ft, &s.max_depth_ft,
                                &s.time_max_depth_h, &s.time_flooding_h}) {
      // An empty vector means no value and has to stay empty; front() on it would be undefined.
      // The braces make a vector of one value, where parentheses would ask for a size.
      if (!p->empty()) *p = PercentileValues{p->front()};
    }
  }
  const std::string csv = EnsembleCsv(r);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "section,river_mile,invert_ft,flood_depth_ft,max_flow_cfs_p2.5,"
            "max_elevation_ft_p2.5,max_depth_ft_p2.5,time_max_depth_h_p2.5,time_flooding_h_p2.5,"
            "members_flooded,probability_flooded");
}

// The table of 400 members of the earth dam example, reviewed by eye.
TEST(EnsembleTable, SmallEnsembleOfTheEarthDam) {
  EnsembleRequest request;
  request.defaulted = testing::ReadSourceDataSet("examples/earthdam.dat");
  request.members = 400;
  // A fixed seed keeps the drawn members, and so the golden text, the same from run to run.
  request.seed = 1;
  EnsembleResult r = RunEnsemble(request);
  r.data_set = "examples/earthdam.dat";
  r.dam_name = "LONG VALLEY DAM";
  r.river_name = "CEDAR CREEK";
  testing::ExpectMatchesGolden(EnsembleTable(r), "ensemble/testdata/earthdam_400.txt");
}

TEST(EnsembleTable, RefusedMembersMissingTimesAndWideNumbers) {
  EnsembleResult r = HandMade();
  r.members_file = "design.csv";
  // Ten-digit flows fill their columns completely. All three are exact as floats, so the expected
  // digits are round.
  r.sections[1].max_flow_cfs = {2.5e9f, 3.5e9f, 4.0e9f};
  const std::string table = EnsembleTable(r);
  EXPECT_NE(table.find("Members: 5 from design.csv\n"), std::string::npos) << table;
  EXPECT_NE(table.find("Computed: 4 members; refused: 1 (breach_width_not_positive 1)\n"),
            std::string::npos)
      << table;
  // Empty time percentiles appear as one dash per percentile, each padded to the column width so
  // that the row stays aligned.
  EXPECT_NE(
      table.find("    1     0.00      30.1      40.2      50.3           -         -         -"),
      std::string::npos)
      << table;
  // Numbers wider than their column keep a blank between them.
  EXPECT_NE(table.find("    2     1.50 2500000000 3500000000 4000000000      1180.1"),
            std::string::npos)
      << table;
}

}  // namespace
}  // namespace flumex
