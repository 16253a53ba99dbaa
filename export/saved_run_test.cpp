// The run's results read back for the flood maps: the answers read from a
// document equal the ones the run maps, exactly in US units and to the
// rounding of the metric floats in SI; every fault of a document is named by
// its field.
#include "export/saved_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "export/dynamic_export.h"
#include "export/results_json.h"
#include "maps/answer_water.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::ReadCheckedDataSet;
using testing::SourcePath;

// Computes the flood of one example data set once for the suite, derives a dynamic answer from it,
// and lets each test write both to JSON text and read that text back. The round-trip test compares
// the answers read with those the maps' own functions build from the same results. The other
// fixture tests alter the document between writing and reading, to see what is left out or how the
// fault is reported. The classic result must exist before the dynamic one, which is filled section
// by section from it.
struct SavedArchDam : ::testing::Test {
  static void SetUpTestSuite() {
    result = new FloodResult(ComputeFlood(ReadCheckedDataSet(SourcePath("examples/archdam.dat"))));
    // A dynamic answer a little above the classic one, with three stages.
    routed = new dynamic::DynamicResult;
    routed->ok = true;
    for (const SectionResult& s : result->sections) {
      dynamic::DynamicSection d;
      d.river_mile = s.river_mile;
      d.invert_ft = s.invert_ft;
      d.max_flow_cfs = 0.9 * s.max_flow_cfs;
      // The same offset goes on elevation and depth, so the difference between the two stays that
      // of the classic answer.
      d.max_elevation_ft = s.max_elevation_ft + 0.123456789;
      d.max_depth_ft = s.max_depth_ft + 0.123456789;
      d.time_max_depth_h = s.time_max_depth_h + 0.1;
      d.top_width_ft = s.top_width_ft;
      d.velocity_fps = s.velocity_fps;
      d.flooded = s.flooded;
      d.time_flooding_h = 0.5;
      routed->sections.push_back(d);
      const double e = d.max_elevation_ft;
      // Times, flows and stages, in that order. The times are the same for each section because
      // the reader refuses a hydrograph whose times differ from those of section 1. The highest
      // stage, e at 0.1 h, is the section's own maximum elevation, and the third of a foot has no
      // exact binary form, so it tests that the text keeps full precision.
      routed->hydrographs.push_back({{0, 0.1, 0.25}, {1, 2, 1}, {e - 3, e, e - 1.0 / 3}});
    }
  }
  static void TearDownTestSuite() {
    delete result;
    delete routed;
  }
  // Built anew on each call, so a test may change its document without touching another's. The
  // dynamic answer is a separate object, added under its own key.
  static Json Document(ExportUnits units) {
    Json doc = FloodResultJson(*result, {"9.9.9", "dam.dat", units, {}});
    doc["dynamic"] = DynamicResultJson(*result, *routed, units);
    return doc;
  }
  // Goes through the text rather than handing over the Json, so number formatting and parsing are
  // tested too. The name given here is the prefix the expected messages begin with.
  static std::optional<SavedRun> Read(const Json& doc, std::string& error) {
    return ReadSavedRun(JsonText(doc), "r.json", error);
  }
  // Static because gtest makes a new fixture object for each test, while these results serve the
  // whole suite.
  static FloodResult* result;
  static dynamic::DynamicResult* routed;
};
FloodResult* SavedArchDam::result = nullptr;
dynamic::DynamicResult* SavedArchDam::routed = nullptr;

// Two answers section by section, within a relative tolerance (0: equal).
void ExpectSameWater(const maps::ValleyWater& a, const maps::ValleyWater& b, double tolerance) {
  // NaN never equals itself, so a missing value is matched by asking for NaN on both sides; NaN on
  // one side only is a failure.
  auto same = [&](double x, double y, const std::string& what) {
    if (std::isnan(x) || std::isnan(y)) {
      EXPECT_TRUE(std::isnan(x) && std::isnan(y)) << what;
    } else if (tolerance == 0) {
      EXPECT_EQ(x, y) << what;
    } else {
      // Relative to the expected value above 1 and absolute below it: at 1e-6, a stage of 5000 ft
      // may differ by 0.005 ft, an n of 0.04 by 0.000001.
      EXPECT_NEAR(x, y, tolerance * std::max(1.0, std::abs(y))) << what;
    }
  };
  // The loop indexes b by a's count, so unequal sizes must stop here. A failed ASSERT leaves only
  // this helper; the calling test goes on.
  ASSERT_EQ(a.sections.size(), b.sections.size());
  EXPECT_EQ(a.has_hydrographs, b.has_hydrographs);
  for (std::size_t k = 0; k < a.sections.size(); ++k) {
    const maps::SectionWater& s = a.sections[k];
    const maps::SectionWater& t = b.sections[k];
    const std::string at = "section " + std::to_string(k + 1) + ": ";
    same(s.water_surface_ft, t.water_surface_ft, at + "water surface");
    same(s.manning_n, t.manning_n, at + "n");
    same(s.friction_slope, t.friction_slope, at + "friction slope");
    same(s.time_max_depth_h, t.time_max_depth_h, at + "time of maximum depth");
    ASSERT_EQ(s.time_h.size(), t.time_h.size());
    for (std::size_t j = 0; j < s.time_h.size(); ++j) {
      same(s.time_h[j], t.time_h[j], at + "time");
      same(s.stage_ft[j], t.stage_ft[j], at + "stage");
    }
    ASSERT_EQ(s.results.size(), t.results.size());
    for (std::size_t j = 0; j < s.results.size(); ++j) {
      EXPECT_EQ(s.results[j].first, t.results[j].first);
      same(s.results[j].second, t.results[j].second, at + s.results[j].first);
    }
  }
}

TEST_F(SavedArchDam, AnswersReadBackAreTheRunsAnswers) {
  // The floats of SI values are the US ones converted and rounded: a
  // millionth at most when read back.
  for (const auto& [units, tolerance] :
       {std::pair{ExportUnits::kUs, 0.0}, std::pair{ExportUnits::kSi, 1e-6}}) {
    SCOPED_TRACE(std::string(UnitsName(units)));
    std::string error;
    const auto run = Read(Document(units), error);
    // Must come before run is dereferenced; a failure ends the whole test, including the units not
    // yet tried.
    ASSERT_TRUE(run) << error;
    EXPECT_EQ(run->units, units);
    EXPECT_EQ(run->data_set, "dam.dat");
    ExpectSameWater(run->answers.classic, maps::ClassicWater(*result), tolerance);
    ASSERT_TRUE(run->answers.dynamic);
    EXPECT_TRUE(run->answers.dynamic->has_hydrographs);
    ExpectSameWater(*run->answers.dynamic, maps::DynamicWater(*result, *routed), tolerance);
    EXPECT_EQ(run->answers.poi_section, result->ds.NPOI);
    EXPECT_EQ(run->answers.poi_name, "CANYON CITY");
    EXPECT_TRUE(run->answers.members.empty());
  }
}

TEST_F(SavedArchDam, ARoutingThatStoppedAndOneWithoutHydrographsMapNoTimes) {
  Json stopped = Document(ExportUnits::kUs);
  stopped["dynamic"]["completed"] = false;
  // A routing marked as not completed may have no sections and the document still reads, with the
  // dynamic answer left out; in a completed one a wrong number of sections is a fault.
  stopped["dynamic"]["sections"] = Json::array();
  Json untimed = Document(ExportUnits::kUs);
  // Without hydrographs the dynamic answer itself is kept and only its has_hydrographs is false.
  untimed["dynamic"]["hydrographs"] = Json::array();
  std::string error;
  const auto a = Read(stopped, error);
  ASSERT_TRUE(a) << error;
  EXPECT_FALSE(a->answers.dynamic);
  const auto b = Read(untimed, error);
  ASSERT_TRUE(b) << error;
  ASSERT_TRUE(b->answers.dynamic);
  EXPECT_FALSE(b->answers.dynamic->has_hydrographs);
}

TEST_F(SavedArchDam, EveryFaultIsNamedByItsField) {
  struct Case {
    // Compared as a beginning only, so a case can stop before a count that depends on the data
    // set, as "1 sections for the run's" does.
    std::string message;  // after "r.json: "
    std::function<void(Json&)> change;
  };
  const Case cases[] = {
      {"not the results of a FLUMEX run (its \"program\" is not \"FLUMEX\")",
       [](Json& d) { d["program"] = "OTHER"; }},
      {"not the results of a FLUMEX run",
       [](Json& d) {
         d = Json::array({1, 2});
       }},
      {"schema_version: missing", [](Json& d) { d.erase("schema_version"); }},
      {"the results of an ensemble (flumex ensemble --json), not of a run",
       [](Json& d) {
         // The version is removed here as in the case before, yet the message differs: the
         // ensemble has to be recognised before a missing version is reported.
         d.erase("schema_version");
         d["members"] = 100;
         d["percentiles"] = Json::array({5, 50, 95});
       }},
      {"schema_version 2: this FLUMEX reads version 1", [](Json& d) { d["schema_version"] = 2; }},
      {"schema_version: not a whole number", [](Json& d) { d["schema_version"] = "1"; }},
      {"schema_version: out of range",
       [](Json& d) { d["schema_version"] = 18446744073709551615u; }},
      {"units: \"imperial\", not us or si", [](Json& d) { d["units"] = "imperial"; }},
      {"sections: no section", [](Json& d) { d["sections"] = Json::array(); }},
      {"sections: not an array", [](Json& d) { d["sections"] = 3; }},
      {"sections[2]: not an object", [](Json& d) { d["sections"][2] = 7; }},
      {"sections[2].max_elevation_ft: missing",
       [](Json& d) { d["sections"][2].erase("max_elevation_ft"); }},
      {"sections[0].max_flow_cfs: not a number or null",
       [](Json& d) { d["sections"][0]["max_flow_cfs"] = "big"; }},
      {"sections[1].top_width_ft: out of range",
       [](Json& d) { d["sections"][1]["top_width_ft"] = 1e300; }},
      {"sections[1].section: 5 where section 2 belongs",
       [](Json& d) { d["sections"][1]["section"] = 5; }},
      {"sections[1].section: not a whole number",
       [](Json& d) { d["sections"][1]["section"] = 2.5; }},
      {"sections[0].manning_n: not a number",
       [](Json& d) { d["sections"][0]["manning_n"] = nullptr; }},
      {"point_of_interest.section: out of range",
       [](Json& d) { d["point_of_interest"]["section"] = 99; }},
      {"point_of_interest.name: not a text", [](Json& d) { d["point_of_interest"]["name"] = 1; }},
      {"dynamic.completed: not true or false", [](Json& d) { d["dynamic"]["completed"] = 1; }},
      {"dynamic.sections: 1 sections for the run's",
       [](Json& d) { d["dynamic"]["sections"] = Json::array({d["dynamic"]["sections"][0]}); }},
      {"dynamic.hydrographs: 1 hydrographs for",
       [](Json& d) {
         d["dynamic"]["hydrographs"] = Json::array({d["dynamic"]["hydrographs"][0]});
       }},
      {"dynamic.hydrographs[1].time_h: not the times of section 1",
       [](Json& d) { d["dynamic"]["hydrographs"][1]["time_h"][2] = 0.3; }},
      {"dynamic.hydrographs[0].elevation_ft: 2 stages for 3 times",
       [](Json& d) { d["dynamic"]["hydrographs"][0]["elevation_ft"].erase(1); }},
      {"dynamic.hydrographs[0].time_h[2]: earlier than the time before it",
       [](Json& d) { d["dynamic"]["hydrographs"][0]["time_h"][2] = 0.05; }},
      {"dynamic.hydrographs[0].time_h: no times",
       [](Json& d) {
         // Both arrays are emptied so that their lengths still agree; otherwise the fault could be
         // reported as stages not matching times.
         d["dynamic"]["hydrographs"][0]["time_h"] = Json::array();
         d["dynamic"]["hydrographs"][0]["elevation_ft"] = Json::array();
       }},
      {"dynamic.hydrographs[0].time_h[1]: not a number",
       [](Json& d) { d["dynamic"]["hydrographs"][0]["time_h"][1] = nullptr; }},
  };
  for (const Case& c : cases) {
    Json doc = Document(ExportUnits::kUs);
    c.change(doc);
    std::string error;
    EXPECT_FALSE(Read(doc, error)) << c.message;
    // rfind from position 0 can match only at the very start, so this is a test for a prefix.
    EXPECT_EQ(error.rfind("r.json: " + c.message, 0), 0u) << error;
  }
}

TEST(SavedRun, TextThatIsNoJsonIsSaidSoInPrintableWords) {
  const std::pair<std::string, std::string> cases[] = {
      {"[1, 2", "r.json: not a JSON document: parse error at line 1, column 6"},
      {"{\"program\": \"FL\xff\"}", "r.json: not a JSON document: "},
      {"", "r.json: not a JSON document: "},
      {"{\"sections\": [1e999]}", "r.json: not a JSON document: number overflow parsing '1e999'"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ReadSavedRun(text, "r.json", error));
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
    // The byte 0xFF is never valid in UTF-8, so a message quoting the bad input must not carry it
    // along.
    EXPECT_EQ(error.find('\xff'), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace flumex
