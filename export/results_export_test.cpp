// The JSON document and the CSV table of a run: their names in both units,
// nulls where the report shows no value, numbers that read back to exactly
// the computed floats, and the CSV holding the same values as the JSON.
#include <gtest/gtest.h>

#include <sstream>

#include "export/number_text.h"
#include "export/results_csv.h"
#include "export/results_json.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::ReadCheckedDataSet;
using testing::SourcePath;

// Runs the arch dam example once and holds its JSON and CSV against the computed result and
// against each other. The fixture's shared result feeds the ArchDam tests; Document writes it as
// text and parses that text again, so the checks see what a reader of the output would. Keys lists
// an object's members in written order, because the ordered JSON type keeps insertion order, and
// Fields splits a CSV line so that it can be compared by column name. The last two tests build a
// small table and a small document by hand for quoting and for bytes that are not UTF-8.
std::vector<std::string> Keys(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// The arch dam has a hydraulic jump and an unflooded section at the dam.
struct ArchDam : ::testing::Test {
  // GoogleTest calls this once before the first test of the suite, so the flood is computed a
  // single time. The tests share the pointer and must leave the result unchanged.
  static void SetUpTestSuite() {
    result = new FloodResult(ComputeFlood(ReadCheckedDataSet(SourcePath("examples/archdam.dat"))));
  }
  static void TearDownTestSuite() { delete result; }
  // The warning with code "w" plays the part of one from the input checks; a later test looks for
  // it at the head of the list. A whole number such as 1250 is written without a point, so after
  // this round trip it is an integer value and no longer a float.
  static Json Document(ExportUnits units) {
    return Json::parse(JsonText(FloodResultJson(
        *result, {"9.9.9", "dam.dat", units, {{"w", WarningLevel::kWarning, {}, "W.", "W", ""}}})));
  }
  static FloodResult* result;
};
FloodResult* ArchDam::result = nullptr;

TEST_F(ArchDam, NamesCarryTheSuffixOfTheirUnits) {
  // The lists are compared in order, so a field that moves fails here just as a renamed one does.
  // Names in minutes and hours and manning_n are equal in both rows because they are not
  // converted.
  struct Case {
    ExportUnits units;
    std::vector<std::string> dam, breach, section, jump, poi;
  } cases[] = {
      {ExportUnits::kUs,
       {"name", "river", "point_of_interest", "type", "breach_elevation_ft",
        "final_breach_elevation_ft", "breach_height_ft", "volume_acre_ft", "surface_area_acres",
        "breach_width_ft", "failure_time_min", "non_breach_flow_cfs", "defaulted"},
       {"peak_outflow_cfs", "depth_at_dam_ft", "regime"},
       {"section", "river_mile", "invert_ft", "max_flow_cfs", "max_elevation_ft", "max_depth_ft",
        "time_max_depth_h", "time_flooding_h", "time_deflooding_h", "flood_depth_ft",
        "top_width_ft", "velocity_fps", "manning_n", "jump"},
       {"river_mile", "max_elevation_ft", "max_depth_ft"},
       {"section", "river_mile", "name", "max_flow_cfs", "max_depth_ft", "travel_time_h_per_mile",
        "bed_slope_ft_per_mile", "flood_depth_ft", "time_flooding_h", "invert_ft"}},
      {ExportUnits::kSi,
       {"name", "river", "point_of_interest", "type", "breach_elevation_m",
        "final_breach_elevation_m", "breach_height_m", "volume_m3", "surface_area_ha",
        "breach_width_m", "failure_time_min", "non_breach_flow_m3s", "defaulted"},
       {"peak_outflow_m3s", "depth_at_dam_m", "regime"},
       {"section", "river_km", "invert_m", "max_flow_m3s", "max_elevation_m", "max_depth_m",
        "time_max_depth_h", "time_flooding_h", "time_deflooding_h", "flood_depth_m", "top_width_m",
        "velocity_ms", "manning_n", "jump"},
       {"river_km", "max_elevation_m", "max_depth_m"},
       {"section", "river_km", "name", "max_flow_m3s", "max_depth_m", "travel_time_h_per_km",
        "bed_slope_m_per_km", "flood_depth_m", "time_flooding_h", "invert_m"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(UnitsName(c.units)));
    const Json doc = Document(c.units);
    EXPECT_EQ(Keys(doc), (std::vector<std::string>{"program", "version", "schema_version",
                                                   "data_set", "units", "dam", "breach", "sections",
                                                   "point_of_interest", "warnings"}));
    EXPECT_EQ(doc["program"], "FLUMEX");
    EXPECT_EQ(doc["version"], "9.9.9");
    EXPECT_EQ(doc["data_set"], "dam.dat");
    EXPECT_EQ(doc["units"], UnitsName(c.units));
    EXPECT_EQ(Keys(doc["dam"]), c.dam);
    EXPECT_EQ(Keys(doc["breach"]), c.breach);
    EXPECT_EQ(Keys(doc["point_of_interest"]), c.poi);
    ASSERT_EQ(doc["sections"].size(), result->sections.size());
    // Guards against an empty pass: without one section that has a jump, the names inside the jump
    // object would never be compared.
    bool jump_seen = false;
    for (const Json& section : doc["sections"]) {
      EXPECT_EQ(Keys(section), c.section);
      if (!section["jump"].is_null()) {
        EXPECT_EQ(Keys(section["jump"]), c.jump);
        jump_seen = true;
      }
    }
    EXPECT_TRUE(jump_seen);
  }
}

TEST_F(ArchDam, ValuesAreTheComputedFloatsWithNullsWhereTheReportShowsNone) {
  const Json doc = Document(ExportUnits::kUs);
  // get<double> accepts integers as well as floats, which matters because whole numbers come back
  // as integers. Narrowing to float then allows an exact comparison with the computed value.
  auto read = [](const Json& value) { return static_cast<float>(value.get<double>()); };
  EXPECT_EQ(doc["dam"]["type"], "concrete arch");
  EXPECT_EQ(doc["dam"]["defaulted"], Json::array({"dead_storage_manning_n"}));
  EXPECT_EQ(doc["breach"]["regime"], "gradual");
  EXPECT_EQ(read(doc["breach"]["peak_outflow_cfs"]), result->QDM);
  EXPECT_EQ(read(doc["breach"]["depth_at_dam_ft"]), result->YDM);
  // Array index k counts from 0 while the "section" member counts from 1, so element 0 must say
  // section 1.
  for (std::size_t k = 0; k < result->sections.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const SectionResult& s = result->sections[k];
    const Json& j = doc["sections"][k];
    EXPECT_EQ(j["section"], k + 1);
    EXPECT_EQ(read(j["max_flow_cfs"]), s.max_flow_cfs);
    EXPECT_EQ(read(j["max_elevation_ft"]), s.max_elevation_ft);
    EXPECT_EQ(read(j["top_width_ft"]), s.top_width_ft);
    EXPECT_EQ(read(j["velocity_fps"]), s.velocity_fps);
    // Both directions are checked: an unflooded section must have null, and a flooded one must
    // not.
    EXPECT_EQ(j["time_flooding_h"].is_null(), !s.flooded);
    EXPECT_EQ(j["time_deflooding_h"].is_null(), !s.flooded);
    if (s.flooded) {
      EXPECT_EQ(read(j["time_flooding_h"]), s.time_flooding_h);
    }
    EXPECT_EQ(j["jump"].is_null(), !s.has_jump);
    if (s.has_jump) {
      EXPECT_EQ(read(j["jump"]["max_depth_ft"]), s.jump.max_depth_ft);
    }
  }
  // Section 1 has no flood depth, so it is never flooded.
  EXPECT_TRUE(doc["sections"][0]["time_flooding_h"].is_null());
  const Json& poi = doc["point_of_interest"];
  EXPECT_EQ(poi["section"], result->ds.NPOI);
  EXPECT_EQ(poi["name"], "CANYON CITY");
  // get<double> throws on a null, so these two reads also need a point of interest whose catalog
  // values were written.
  EXPECT_EQ(read(poi["max_flow_cfs"]), result->catalog.CQPOI);
  EXPECT_EQ(read(poi["travel_time_h_per_mile"]), result->catalog.CTTPOI);
  // The input checks' warnings come first.
  ASSERT_FALSE(doc["warnings"].empty());
  EXPECT_EQ(doc["warnings"][0]["code"], "w");
}

TEST_F(ArchDam, MetricValuesAreTheUsValuesConverted) {
  const Json us = Document(ExportUnits::kUs);
  const Json si = Document(ExportUnits::kSi);
  struct Case {
    const char* us_name;
    const char* si_name;
    double factor;
  } cases[] = {
      {"volume_acre_ft", "volume_m3", 1233.48183754752},
      {"surface_area_acres", "surface_area_ha", 0.40468564224},
      {"breach_elevation_ft", "breach_elevation_m", 0.3048},
      {"non_breach_flow_cfs", "non_breach_flow_m3s", 0.028316846592},
      {"failure_time_min", "failure_time_min", 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.si_name);
    // The product is formed in double and rounded to float once, so the comparison can be exact. A
    // breach elevation of 100 ft, for example, has to appear as 30.48 m.
    const float expected = static_cast<float>(us["dam"][c.us_name].get<double>() * c.factor);
    EXPECT_EQ(static_cast<float>(si["dam"][c.si_name].get<double>()), expected);
  }
  const Json& s2 = si["sections"][1];
  const Json& u2 = us["sections"][1];
  // The section values are compared within four units in the last place, which leaves room for a
  // different order of rounding in the conversion.
  EXPECT_FLOAT_EQ(static_cast<float>(s2["river_km"].get<double>()),
                  static_cast<float>(u2["river_mile"].get<double>() * 1.609344));
  EXPECT_FLOAT_EQ(static_cast<float>(s2["velocity_ms"].get<double>()),
                  static_cast<float>(u2["velocity_fps"].get<double>() * 0.3048));
  EXPECT_EQ(s2["time_max_depth_h"], u2["time_max_depth_h"]);
}

// The CSV fields of one line.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  // getline yields no field after a final comma, so the empty last one is added here. "1,," gives
  // "1" and "" from the loop and a third, empty field from this line. Quotes are not interpreted,
  // which is enough for rows of numbers and empty fields.
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

TEST_F(ArchDam, CsvRowsHoldTheValuesOfTheJsonSections) {
  for (ExportUnits units : {ExportUnits::kUs, ExportUnits::kSi}) {
    SCOPED_TRACE(std::string(UnitsName(units)));
    const Json doc = Document(units);
    std::istringstream csv(FloodResultCsv(*result, units));
    std::string line;
    ASSERT_TRUE(std::getline(csv, line));
    const std::vector<std::string> header = Fields(line);
    // Thirteen of the section names stand for plain values, and the jump object adds its three: 13
    // + 3 = 16.
    ASSERT_EQ(header.size(), 16u);
    std::size_t rows = 0;
    while (std::getline(csv, line)) {
      const Json& section = doc["sections"][rows++];
      const std::vector<std::string> fields = Fields(line);
      ASSERT_EQ(fields.size(), header.size()) << line;
      for (std::size_t c = 0; c < header.size(); ++c) {
        SCOPED_TRACE(header[c]);
        // A jump column carries its group as a prefix: "jump_max_depth_ft" without its first five
        // characters is "max_depth_ft" inside the jump object.
        const bool in_jump = header[c].rfind("jump_", 0) == 0;
        // The conditional yields a copy, and binding it to a const reference keeps that copy alive
        // to the end of the loop body. For a section without a jump the value is null, so its
        // three jump fields must be empty.
        const Json& value =
            in_jump
                ? (section["jump"].is_null() ? Json(nullptr) : section["jump"][header[c].substr(5)])
                : section[header[c]];
        if (value.is_null()) {
          EXPECT_EQ(fields[c], "");
        } else if (value.is_number_float()) {
          EXPECT_EQ(fields[c], DoubleText(value.get<double>()));
        } else {
          // Section numbers and whole-valued floats end up here, since both parse as integers;
          // dump gives their plain digits, as the CSV has them.
          EXPECT_EQ(fields[c], value.dump());
        }
      }
    }
    // The loop only looks at rows that exist, so a table that ends too early is caught by this
    // count.
    EXPECT_EQ(rows, result->sections.size());
  }
}

TEST(CsvText, TextsWithCommasOrQuotesAreQuoted) {
  // The first column needs quoting for a comma in row 0 and for quotes in row 1; the second has no
  // value in either row.
  std::vector<SectionColumn> columns = {
      {"", "name", [](std::size_t k) -> CellValue { return k == 0 ? "A, B" : "say \"hi\""; }},
      {"", "n", [](std::size_t) -> CellValue { return std::monostate(); }},
  };
  // Quotes inside a quoted text are doubled, and a missing value leaves nothing after the comma.
  EXPECT_EQ(CsvText(columns, 2), "name,n\n\"A, B\",\n\"say \"\"hi\"\"\",\n");
}

TEST(JsonText, TextsThatAreNotUtf8AreWrittenWithoutFailing) {
  Json doc;
  // A lone byte E9 is not valid UTF-8, and the library's default dump throws on it.
  doc["name"] = std::string("DAM \xE9");
  // Division by zero gives infinity, which JsonNumber turns into null.
  doc["values"] = Json::array({JsonNumber(0.1f), JsonNumber(1.0f / 0.0f)});
  const std::string text = JsonText(doc);
  // The comma right after 0.1 shows that the float's short form was written and not the longer
  // digits of the double that holds it.
  EXPECT_NE(text.find("0.1,"), std::string::npos) << text;
  EXPECT_NE(text.find("null"), std::string::npos) << text;
  EXPECT_NO_THROW(Json::parse(text));
}

}  // namespace
}  // namespace flumex
