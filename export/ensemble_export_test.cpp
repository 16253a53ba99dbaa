// The JSON and CSV of an ensemble: their fields from a result made by hand,
// in US and metric units.
#include "export/ensemble_export.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ensemble/ensemble_result_fixture.h"
#include "ensemble/percentiles.h"

namespace flumex {
namespace {

using Json = nlohmann::json;
using testing::HandMadeEnsemble;

// The text is parsed back, so this test sees fields and values but not how the numbers are
// spelled; the next test checks the spelling. Text that is not JSON makes parse throw, which fails
// the test.
TEST(EnsembleJson, HoldsTheDocumentedFields) {
  const Json doc = Json::parse(EnsembleJson(HandMadeEnsemble()));
  EXPECT_EQ(doc["program"], "FLUMEX");
  EXPECT_TRUE(doc["version"].is_string());
  EXPECT_EQ(doc["data_set"], "valley.dat");
  EXPECT_EQ(doc["dam"], "TEST DAM");
  EXPECT_EQ(doc["river"], "TEST RIVER");
  EXPECT_EQ(doc["units"], "us");
  EXPECT_EQ(doc["members"], 5);
  EXPECT_EQ(doc["seed"], 42);
  // Null because these members were drawn by sampling, with the seed above. The members_file test
  // covers the opposite case.
  EXPECT_TRUE(doc["members_file"].is_null());
  EXPECT_EQ(doc["sampling"]["bw_sigma_log10"], 0.17);
  EXPECT_EQ(doc["sampling"]["vol_sigma_log10"], 0.0);
  EXPECT_EQ(doc["sampling"]["truncation_sigmas"], 2);
  EXPECT_EQ(doc["centre"]["breach_width_ft"], 250.0);
  EXPECT_EQ(doc["percentiles"], Json::array({5.0, 50.0, 95.0}));
  EXPECT_EQ(doc["percentile_definition"], kPercentileDefinition);
  // Computed and refused members add up to the 5 requested.
  EXPECT_EQ(doc["members_computed"], 4);
  EXPECT_EQ(doc["members_refused"], 1);
  EXPECT_EQ(doc["refused"], Json::object({{"breach_width_not_positive", 1}}));
  EXPECT_EQ(doc["breach_width_limited"], 2);
  // Results are keyed by percentile name, in step with the percentiles 5, 50 and 95 above.
  EXPECT_EQ(doc["qdm_cfs"], Json::object({{"p5", 1000.5}, {"p50", 2000.0}, {"p95", 3000.25}}));
  ASSERT_EQ(doc["sections"].size(), 2u);
  const Json& dam = doc["sections"][0];
  EXPECT_EQ(dam["section"], 1);
  EXPECT_EQ(dam["invert_ft"], 1150.0);
  // A quantity without values is null as a whole, not an object of null percentiles.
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
  // 3 of the 4 computed members. The refused one does not count in the divisor; 3 of 5 would be
  // 0.6.
  EXPECT_EQ(below["probability_flooded"], 0.75);
}

// Numbers are the shortest decimals of the 32-bit values, not the digits of
// their double widening.
TEST(EnsembleJson, NumbersAreTheShortestDecimalsOfTheFloats) {
  // The raw text is searched because parsing would hide the difference. The float nearest 1180.1
  // is 1180.0999755859375 when widened to double, so the digits "1180.0999" would show that a
  // widened value had been written.
  const std::string text = EnsembleJson(HandMadeEnsemble());
  EXPECT_NE(text.find("\"p5\": 1180.1"), std::string::npos);
  // The comma closes the number, so 0.10000000149 would not match.
  EXPECT_NE(text.find("\"p5\": 0.1,"), std::string::npos);
  EXPECT_EQ(text.find("1180.0999"), std::string::npos);
  EXPECT_EQ(ShortestText(0.1f), "0.1");
  EXPECT_EQ(ShortestText(1190.2f), "1190.2");
  // Exponent form is used where it is shorter than the plain digits.
  EXPECT_EQ(ShortestText(3.0e9f), "3e+09");
}

// Only members_file is changed. The result still holds its seed and sampling, and the document
// must leave them out because they had no part in members read from a file.
TEST(EnsembleJson, MembersFileHasNoSeedNorSampling) {
  EnsembleResult r = HandMadeEnsemble();
  r.members_file = "design.csv";
  const Json doc = Json::parse(EnsembleJson(r));
  EXPECT_TRUE(doc["seed"].is_null());
  EXPECT_TRUE(doc["sampling"].is_null());
  EXPECT_EQ(doc["members_file"], "design.csv");
}

// Factors written out from their definitions (international foot, statute
// mile, acre of 43,560 ft2), not taken from the program's table.
constexpr double kFoot = 0.3048;
constexpr double kCubicFoot = kFoot * kFoot * kFoot;
// 1.609344 km.
constexpr double kMileKm = 5280 * kFoot / 1000;
// About 1233.48 m3.
constexpr double kAcreFootM3 = 43560 * kCubicFoot;

// A field of the US document, its name in the metric one, and one US unit
// in the metric unit (1: the same in both).
struct MetricField {
  // A JSON pointer in the JSON test and a column name in the CSV test.
  const char* us;
  const char* si;
  double factor;
};

// Both documents come from the same result, so the US one serves as the reference and each metric
// field is checked against it by name and by value.
TEST(EnsembleJson, MetricFieldsAreTheUsValuesTimesTheirFactors) {
  const Json us = Json::parse(EnsembleJson(HandMadeEnsemble(), ExportUnits::kUs));
  const Json si = Json::parse(EnsembleJson(HandMadeEnsemble(), ExportUnits::kSi));
  EXPECT_EQ(us["units"], "us");
  EXPECT_EQ(si["units"], "si");
  // Index 1 is the section below the dam. The section at the dam has null times and a null flood
  // count, which could not be read as numbers.
  const MetricField fields[] = {
      {"/centre/breach_width_ft", "/centre/breach_width_m", kFoot},
      {"/centre/volume_acre_ft", "/centre/volume_m3", kAcreFootM3},
      {"/centre/failure_time_min", "/centre/failure_time_min", 1},
      {"/qdm_cfs/p5", "/qdm_m3s/p5", kCubicFoot},
      {"/qdm_cfs/p95", "/qdm_m3s/p95", kCubicFoot},
      {"/sections/1/river_mile", "/sections/1/river_km", kMileKm},
      {"/sections/1/invert_ft", "/sections/1/invert_m", kFoot},
      {"/sections/1/flood_depth_ft", "/sections/1/flood_depth_m", kFoot},
      {"/sections/1/max_flow_cfs/p50", "/sections/1/max_flow_m3s/p50", kCubicFoot},
      {"/sections/1/max_elevation_ft/p5", "/sections/1/max_elevation_m/p5", kFoot},
      {"/sections/1/max_depth_ft/p95", "/sections/1/max_depth_m/p95", kFoot},
      {"/sections/1/time_max_depth_h/p50", "/sections/1/time_max_depth_h/p50", 1},
      {"/sections/1/time_flooding_h/p95", "/sections/1/time_flooding_h/p95", 1},
      {"/sections/1/members_flooded", "/sections/1/members_flooded", 1},
      {"/sections/1/probability_flooded", "/sections/1/probability_flooded", 1},
  };
  for (const MetricField& f : fields) {
    SCOPED_TRACE(f.si);
    // at() throws when the path does not exist, so a renamed or dropped field fails the test
    // instead of passing as a null.
    const double value = us.at(Json::json_pointer(f.us)).get<double>();
    // EXPECT_FLOAT_EQ allows 4 units in the last place, because the expected value is multiplied
    // in double and rounded once, while the exported one may have been rounded along the way.
    EXPECT_FLOAT_EQ(si.at(Json::json_pointer(f.si)).get<float>(),
                    static_cast<float>(value * f.factor));
  }
  // No US name is left in the metric document.
  EXPECT_EQ(EnsembleJson(HandMadeEnsemble(), ExportUnits::kSi).find("_ft\""), std::string::npos);
  EXPECT_EQ(EnsembleJson(HandMadeEnsemble(), ExportUnits::kSi).find("_cfs\""), std::string::npos);
}

// The fields of the CSV's second section row, by column name.
std::map<std::string, std::string> SecondRow(const std::string& csv) {
  // Splits at each comma, which is enough for this table because its cells hold only numbers or
  // nothing. at() throws if there are fewer than three lines.
  std::vector<std::vector<std::string>> lines;
  std::istringstream in(csv);
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> cells;
    std::istringstream fields(line);
    // getline yields no cell after a final comma, so a row that ends in empty cells comes out
    // shorter than the header. The pairing loop below therefore stops at the shorter of the two.
    for (std::string cell; std::getline(fields, cell, ',');) cells.push_back(cell);
    lines.push_back(cells);
  }
  std::map<std::string, std::string> row;
  for (std::size_t k = 0; k < lines.at(0).size() && k < lines.at(2).size(); ++k) {
    row[lines[0][k]] = lines[2][k];
  }
  return row;
}

TEST(EnsembleCsv, MetricColumnsAreTheUsValuesTimesTheirFactors) {
  const std::map<std::string, std::string> us =
      SecondRow(EnsembleCsv(HandMadeEnsemble(), ExportUnits::kUs));
  const std::map<std::string, std::string> si =
      SecondRow(EnsembleCsv(HandMadeEnsemble(), ExportUnits::kSi));
  const MetricField columns[] = {
      {"river_mile", "river_km", kMileKm},
      {"invert_ft", "invert_m", kFoot},
      {"flood_depth_ft", "flood_depth_m", kFoot},
      {"max_flow_cfs_p95", "max_flow_m3s_p95", kCubicFoot},
      {"max_elevation_ft_p50", "max_elevation_m_p50", kFoot},
      {"max_depth_ft_p5", "max_depth_m_p5", kFoot},
      {"time_max_depth_h_p50", "time_max_depth_h_p50", 1},
      {"time_flooding_h_p5", "time_flooding_h_p5", 1},
      {"probability_flooded", "probability_flooded", 1},
  };
  // Changing the units renames columns but must not add or drop one. A repeated name would also
  // lower this count, since the row is a map.
  EXPECT_EQ(si.size(), us.size());
  for (const MetricField& c : columns) {
    SCOPED_TRACE(c.si);
    // Checked before at() is called, and for both tables, so that a missing column is reported
    // under its metric name.
    ASSERT_TRUE(us.count(c.us) == 1 && si.count(c.si) == 1);
    // For the river column, 1.5 miles must give 2.414016 km.
    EXPECT_FLOAT_EQ(std::stof(si.at(c.si)), static_cast<float>(std::stod(us.at(c.us)) * c.factor));
  }
}

// The whole text is compared, which fixes the column order, the number format and the final
// newline. The dam's row ends in eight empty cells: six for its two times at three percentiles,
// then the flooded count and the probability.
TEST(EnsembleCsv, HeaderAndOneRowPerSection) {
  const std::string csv = EnsembleCsv(HandMadeEnsemble());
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
  EnsembleResult r = HandMadeEnsemble();
  // A single fractional percentile shows that the number of columns follows the list and that the
  // name keeps its decimal: p2.5.
  r.percentiles = {2.5};
  for (SectionBand& s : r.sections) {
    for (PercentileValues* p : {&s.max_flow_cfs, &s.max_elevation_ft, &s.max_depth_ft,
                                &s.time_max_depth_h, &s.time_flooding_h}) {
      // Each band is cut to one value to match the single percentile. Empty bands are left alone,
      // since front() on an empty vector is undefined.
      if (!p->empty()) *p = PercentileValues{p->front()};
    }
  }
  const std::string csv = EnsembleCsv(r);
  // Only the header is compared, up to the first newline: four section columns, five quantities
  // with one percentile each, and the two flood columns.
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "section,river_mile,invert_ft,flood_depth_ft,max_flow_cfs_p2.5,"
            "max_elevation_ft_p2.5,max_depth_ft_p2.5,time_max_depth_h_p2.5,time_flooding_h_p2.5,"
            "members_flooded,probability_flooded");
}

}  // namespace
}  // namespace flumex
