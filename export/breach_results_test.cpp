// The breach cross-check in the exported results: the "breach_check" object
// of an earth and a concrete dam, the three section fields in JSON and CSV,
// and the metric names and values.
#include "export/breach_results.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "breach/breach_test_support.h"

namespace flumex {
namespace {

using testing::EarthRun;

// Builds the document data that BreachResultsJson takes beside the run and its check. The version
// and data set are fixed filler that no test here reads back; units picks the field names and the
// conversion, so only the metric test passes another value.
ExportInfo Info(ExportUnits units = ExportUnits::kUs) {
  ExportInfo info;
  info.version = "test";
  info.data_set = "birch.dat";
  info.units = units;
  return info;
}

TEST(BreachResultsJson, EarthDamRelationsBandsAndRanges) {
  const FloodResult run = EarthRun();
  BreachCheckOptions options;
  // The one option set here. The others keep their defaults, so the remaining values expected
  // under "options" are what CheckBreach worked with, not what the test supplied.
  options.embankment_width_ft = 300.0;
  const BreachCheck check = CheckBreach(run, options);
  const Json doc = BreachResultsJson(run, check, Info());
  const Json& b = doc["breach_check"];
  EXPECT_EQ(b["applicable"], true);
  EXPECT_EQ(b["dam_type"], "earth");
  EXPECT_EQ(b["qdm_cfs"], 300000.0);
  EXPECT_EQ(b["qdm_below_record"], false);
  EXPECT_EQ(b["options"]["failure_mode"], "overtopping");
  EXPECT_EQ(b["options"]["dam_material"], "homogeneous");
  EXPECT_EQ(b["options"]["erodibility"], "medium");
  EXPECT_EQ(b["options"]["dam_height_ft"], 100.0);
  // The height of 100 ft was not in the options, so the document reports the value used and marks
  // it as not given.
  EXPECT_EQ(b["options"]["dam_height_given"], false);
  EXPECT_EQ(b["options"]["embankment_width_ft"], 300.0);
  EXPECT_EQ(b["options"]["mean_annual_flood_cfs"], 1000.0);
  EXPECT_EQ(b["options"]["detection_delay_min"], 0.0);

  // The order matters as well as the names: the loop uses one index for this list, the JSON array
  // and check.peaks.
  const char* relations[] = {"froehlich_1995a", "mlm_1984_best_fit", "mlm_1984_envelope",
                             "xu_zhang_2009", "froehlich_2016a"};
  // Fatal on a mismatch, because the loop indexes by this list's length and neither the JSON array
  // nor check.peaks is bounds-checked there.
  ASSERT_EQ(b["peak_relations"].size(), std::size(relations));
  for (std::size_t i = 0; i < std::size(relations); ++i) {
    const Json& p = b["peak_relations"][i];
    EXPECT_EQ(p["relation"], relations[i]);
    EXPECT_EQ(p["peak_cfs"], check.peaks[i].peak_cfs);
    // The first three relations carry a 95 % band. The last two have none, and then the low end,
    // the high end and QDM's position must be null together, since a position means nothing
    // without a band.
    const bool banded = i < 3;
    EXPECT_EQ(p["low_cfs"].is_null(), !banded) << relations[i];
    EXPECT_EQ(p["high_cfs"].is_null(), !banded) << relations[i];
    EXPECT_EQ(p["qdm_position"].is_null(), !banded) << relations[i];
  }
  EXPECT_EQ(b["peak_relations"][0]["qdm_position"], "inside");
  // band_cfs is read through an arrow, so this works only for a relation that has a band, such as
  // index 0.
  EXPECT_EQ(b["peak_relations"][0]["low_cfs"], check.peaks[0].band_cfs->low);

  const char* widths[] = {"froehlich_2008", "von_thun_gillette_1990_erodible",
                          "von_thun_gillette_1990_resistant", "xu_zhang_2009"};
  ASSERT_EQ(b["width_time_relations"].size(), std::size(widths));
  for (std::size_t i = 0; i < std::size(widths); ++i) {
    const Json& w = b["width_time_relations"][i];
    EXPECT_EQ(w["relation"], widths[i]);
    EXPECT_EQ(w["width_ft"], check.widths_times[i].width_ft);
    EXPECT_EQ(w["time_h"], check.widths_times[i].time_h);
  }

  const Json& a = b["agency_ranges"];
  // For this earth dam the width ranges are measured against the dam height of 100 ft, so the BW
  // of 250 ft is 2.5 times the basis.
  EXPECT_EQ(a["width_basis"], "dam_height");
  EXPECT_EQ(a["basis_ft"], 100.0);
  EXPECT_EQ(a["bw_ft"], 250.0);
  EXPECT_EQ(a["tfm_h"], 1.5);
  // These two flags speak for the ranges as a group. TFM of 1.5 h counts as inside here although
  // it exceeds the 1.0 h upper limit of the range at index 1, whose own tfm_inside is false below.
  EXPECT_EQ(a["bw_inside"], true);
  EXPECT_EQ(a["tfm_inside"], true);
  ASSERT_EQ(a["ranges"].size(), 4u);
  EXPECT_EQ(a["ranges"][1]["agency"], "ferc");
  EXPECT_EQ(a["ranges"][1]["width_low_ft"], 200.0);
  EXPECT_EQ(a["ranges"][1]["time_high_h"], 1.0);
  EXPECT_EQ(a["ranges"][1]["tfm_inside"], false);
}

// Both cases change IDAM on a local copy of the earth run, so everything but the dam type is the
// same as in the other tests.
TEST(BreachResultsJson, ConcreteDamHasNoRelationsAndOpenLimitsAreNull) {
  FloodResult run = EarthRun();
  run.ds.IDAM = 2;
  // The object is copied, not bound to a reference: operator[] returns a reference into the
  // temporary document, which is gone at the end of this statement.
  const Json b = BreachResultsJson(run, CheckBreach(run, {}), Info())["breach_check"];
  EXPECT_EQ(b["applicable"], false);
  EXPECT_EQ(b["dam_type"], "concrete arch");
  EXPECT_TRUE(b["peak_relations"].empty());
  EXPECT_TRUE(b["width_time_relations"].empty());
  // No relation applies to the arch dam, yet the agency ranges are still given, now measured
  // against the crest length.
  EXPECT_EQ(b["agency_ranges"]["width_basis"], "crest_length");
  // A range without a lower time limit writes null, not 0, and keeps its upper limit of 0.1 h.
  EXPECT_TRUE(b["agency_ranges"]["ranges"][0]["time_low_h"].is_null());
  EXPECT_EQ(b["agency_ranges"]["ranges"][0]["time_high_h"], 0.1);

  // With this value the dam has no type to name, so both the type and the whole agency_ranges
  // object are null rather than empty.
  run.ds.IDAM = 5;
  const Json none = BreachResultsJson(run, CheckBreach(run, {}), Info())["breach_check"];
  EXPECT_TRUE(none["dam_type"].is_null());
  EXPECT_TRUE(none["agency_ranges"].is_null());
}

// The three sections cover the three warning cases: none, some, and not flooded. Section 3 also
// has no top width, so its dv is null while its severity is still given as "low".
TEST(BreachResultsJson, SeverityAndWarningOfEverySection) {
  const FloodResult run = EarthRun();
  const Json doc = BreachResultsJson(run, CheckBreach(run, {}), Info());
  const Json& s = doc["sections"];
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0]["severity"], "medium");
  EXPECT_EQ(s[0]["warning"], "none");
  EXPECT_EQ(s[1]["dv_ft2_s"], 50.0);
  EXPECT_EQ(s[1]["warning"], "some");
  EXPECT_TRUE(s[2]["dv_ft2_s"].is_null());
  EXPECT_EQ(s[2]["severity"], "low");
  EXPECT_TRUE(s[2]["warning"].is_null());
  // The run's own section fields stay as they were.
  EXPECT_EQ(s[1]["max_flow_cfs"], 51000.0);
  // Section numbers count from 1, so index 1 holds section 2.
  EXPECT_EQ(s[1]["section"], 2);
}

// Only the end of each line is compared, because the run's own columns come first and the
// cross-check's three are appended after them.
TEST(BreachResultsCsv, TheSameThreeColumns) {
  const FloodResult run = EarthRun();
  const std::string csv = BreachResultsCsv(run, CheckBreach(run, {}), ExportUnits::kUs);
  std::istringstream lines(csv);
  std::string header, row1, row2, row3;
  std::getline(lines, header);
  std::getline(lines, row1);
  std::getline(lines, row2);
  std::getline(lines, row3);
  // The count must equal the length of the expected tail: 8 + 1 + 8 + 1 + 7 = 25. A line shorter
  // than its tail would make the subtraction wrap around and substr throw std::out_of_range.
  EXPECT_EQ(header.substr(header.size() - 25), "dv_ft2_s,severity,warning");
  EXPECT_EQ(row2.substr(row2.size() - 15), ",50,medium,some");
  // The null warning of the unflooded section is an empty cell, so the row ends in a comma.
  EXPECT_EQ(row3.substr(row3.size() - 5), ",low,");
}

// The check itself stays in US units and only the export converts it. The expected values
// therefore apply the factors to the check's own fields: 0.3048 for a length, its cube for a flow
// and its square for dv.
TEST(BreachResultsJson, MetricNamesAndValues) {
  const FloodResult run = EarthRun();
  BreachCheckOptions options;
  options.embankment_width_ft = 300.0;
  const BreachCheck check = CheckBreach(run, options);
  const Json doc = BreachResultsJson(run, check, Info(ExportUnits::kSi));
  const Json& b = doc["breach_check"];
  // 300,000 cfs is about 8495.05 m3/s. The tolerance leaves room for the rounding of a 32-bit
  // float of that size.
  EXPECT_NEAR(b["qdm_m3s"].get<double>(), 300000.0 * 0.028316846592, 0.01);
  EXPECT_NEAR(b["peak_relations"][0]["peak_m3s"].get<double>(),
              check.peaks[0].peak_cfs * 0.028316846592, 0.01);
  EXPECT_NEAR(b["width_time_relations"][0]["width_m"].get<double>(),
              check.widths_times[0].width_ft * 0.3048, 1e-3);
  EXPECT_NEAR(b["options"]["dam_height_m"].get<double>(), 30.48, 1e-5);
  EXPECT_NEAR(b["options"]["embankment_width_m"].get<double>(), 91.44, 1e-4);
  EXPECT_NEAR(b["options"]["mean_annual_flood_m3s"].get<double>(), 28.3168, 1e-3);
  // 152.4 m is 500 ft.
  EXPECT_NEAR(b["agency_ranges"]["ranges"][0]["width_high_m"].get<double>(), 152.4, 1e-4);
  EXPECT_NEAR(doc["sections"][1]["dv_m2_s"].get<double>(), 50.0 * 0.09290304, 1e-5);
  // The unit is part of the name, so the US field must be gone from the metric document, not
  // merely joined by the metric one.
  EXPECT_FALSE(doc["sections"][1].contains("dv_ft2_s"));
  // Hours are the same in both unit systems, in name and in value.
  EXPECT_EQ(b["agency_ranges"]["tfm_h"], 1.5);
}

}  // namespace
}  // namespace flumex

namespace flumex {
namespace {

// The relations' CSV: a row per peak relation in the order of the JSON, each
// number the JSON's own text, the band and position empty where the relation
// has none, the flow columns named in the units.
TEST(BreachRelationsCsv, OneRowPerRelationWithPeakBandAndPosition) {
  const FloodResult run = testing::EarthRun();
  BreachCheckOptions options;
  options.embankment_width_ft = 300.0;
  const BreachCheck check = CheckBreach(run, options);
  // One check serves both units, since the units matter only when it is written out.
  for (const ExportUnits units : {ExportUnits::kUs, ExportUnits::kSi}) {
    SCOPED_TRACE(std::string(UnitsName(units)));
    const std::string csv = BreachRelationsCsv(check, units);
    std::istringstream in(csv);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, units == ExportUnits::kUs
                        ? "relation,name,peak_cfs,low_cfs,high_cfs,qdm_position"
                        : "relation,name,peak_m3s,low_m3s,high_m3s,qdm_position");
    const Json relations = BreachCheckJson(check, units)["peak_relations"];
    const std::string peak = FieldName("peak", Quantity::kFlow, units);
    const std::string low = FieldName("low", Quantity::kFlow, units);
    const std::string high = FieldName("high", Quantity::kFlow, units);
    // Turns a JSON value into its expected CSV cell: null becomes empty, and a number becomes
    // JsonText's output without its last character.
    auto text = [](const Json& v) {
      if (v.is_null()) return std::string();
      std::string t = JsonText(v);
      t.pop_back();
      return t;
    };
    for (std::size_t i = 0; i < check.peaks.size(); ++i) {
      ASSERT_TRUE(std::getline(in, line)) << i;
      const Json& p = relations[i];
      const std::string name(RelationName(check.peaks[i].relation));
      // A name with a comma must be quoted to stay one cell. "Xu & Zhang (2009)" has none and
      // stays bare.
      const std::string quoted = name.find(',') != std::string::npos ? "\"" + name + "\"" : name;
      EXPECT_EQ(line,
                p["relation"].get<std::string>() + "," + quoted + "," + text(p[peak]) + "," +
                    text(p[low]) + "," + text(p[high]) + "," +
                    (p["qdm_position"].is_null() ? "" : p["qdm_position"].get<std::string>()));
    }
    // The newline after the last row does not count as another line for getline, so a line read
    // here would be a surplus row.
    EXPECT_FALSE(std::getline(in, line)) << line;
  }
  // A relation without a band has its band and position empty.
  const std::string us = BreachRelationsCsv(check, ExportUnits::kUs);
  EXPECT_NE(us.find("\nxu_zhang_2009,Xu & Zhang (2009),"), std::string::npos) << us;
  // Three commas before the line end are a peak followed by an empty low, high and position.
  EXPECT_NE(us.find(",,,\n"), std::string::npos) << us;
}

}  // namespace
}  // namespace flumex
