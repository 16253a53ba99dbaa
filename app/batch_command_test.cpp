// "flumex batch": shards that together give exactly the whole batch, a batch
// killed half way and resumed that ends as an uninterrupted one, and a list
// with refused, missing and same-named data sets.
#include "app/batch_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/ensemble_command.h"
#include "app/generated_valleys.h"
#include "app/killed_batch_test_support.h"
#include "app/run_command.h"
#include "batch/batch_summary.h"
#include "core/golden.h"
#include "export/export_units.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using flumex::testing::GeneratedDataSet;
using flumex::testing::ReadFileBytes;

class BatchCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("flumex-batch-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Put(const std::string& name, const std::string& text) {
    std::ofstream(root_ / name, std::ios::binary) << text;
    return (root_ / name).string();
  }
  // Data sets in two folders, some with the same file names.
  std::vector<std::string> Valleys(int count, int sections) {
    std::vector<std::string> paths;
    for (int k = 0; k < count; ++k) {
      const std::string folder = k % 3 == 0 ? "b/" : "a/";
      paths.push_back(Put(folder + "dam" + std::to_string(k / 2) + ".dat",
                          GeneratedDataSet(static_cast<std::uint32_t>(100 + k), sections)));
    }
    return paths;
  }
  int Run(BatchCommandOptions o) {
    std::ostringstream out, err;
    int status = BatchCommand(o, out, err);
    last_err_ = err.str();
    last_out_ = out.str();
    return status;
  }
  // Every file under the folder but the summaries, by name.
  static std::map<std::string, std::string> Outputs(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
      if (!e.is_regular_file()) continue;
      const std::string name = fs::relative(e.path(), dir).string();
      if (name.rfind("summary", 0) == 0) continue;
      files[name] = ReadFileBytes(e.path());
    }
    return files;
  }

  fs::path root_;
  std::string last_err_, last_out_;
};

TEST_F(BatchCommandTest, ShardsTogetherGiveExactlyTheWholeBatch) {
  BatchCommandOptions whole;
  whole.datasets = Valleys(11, 12);
  whole.out_dir = (root_ / "whole").string();
  whole.jobs = 2;
  ASSERT_EQ(Run(whole), 0) << last_err_;
  const std::string summary = ReadFileBytes(root_ / "whole" / "summary.csv");

  for (int N : {1, 3, 4}) {
    const fs::path dir = root_ / ("sharded-" + std::to_string(N));
    for (int K = N; K >= 1; --K) {
      BatchCommandOptions shard = whole;
      shard.out_dir = dir.string();
      shard.shard = std::to_string(K) + "/" + std::to_string(N);
      shard.jobs = K % 2 + 1;
      ASSERT_EQ(Run(shard), 0) << last_err_;
      EXPECT_TRUE(fs::exists(dir / ("summary-" + shard.shard.replace(1, 1, "-of-") + ".csv")));
    }
    BatchCommandOptions merge;
    merge.merge = {dir.string()};
    merge.summary = (root_ / ("merged-" + std::to_string(N) + ".csv")).string();
    ASSERT_EQ(Run(merge), 0) << last_err_;
    EXPECT_EQ(ReadFileBytes(merge.summary), summary) << N;
    EXPECT_EQ(Outputs(dir), Outputs(root_ / "whole")) << N;
  }

  // A shard missing from the folder is not merged.
  fs::remove(root_ / "sharded-4" / "summary-2-of-4.csv");
  BatchCommandOptions merge;
  merge.merge = {(root_ / "sharded-4").string()};
  EXPECT_EQ(Run(merge), 1);
  EXPECT_NE(last_err_.find("3 of the 4 shard summaries"), std::string::npos) << last_err_;
  // Nor is one missing from summaries named one by one.
  merge.merge = {(root_ / "sharded-4" / "summary-1-of-4.csv").string(),
                 (root_ / "sharded-4" / "summary-3-of-4.csv").string(),
                 (root_ / "sharded-4" / "summary-4-of-4.csv").string()};
  EXPECT_EQ(Run(merge), 1);
  EXPECT_NE(last_err_.find("shard 2 of 4 is in none of the summaries"), std::string::npos)
      << last_err_;
  EXPECT_EQ(last_out_, "");
}

TEST_F(BatchCommandTest, AKilledBatchResumedEndsAsAnUninterruptedOne) {
  BatchCommandOptions whole;
  whole.datasets = Valleys(60, 50);
  whole.out_dir = (root_ / "whole").string();
  whole.jobs = 1;
  ASSERT_EQ(Run(whole), 0) << last_err_;

  BatchCommandOptions killed = whole;
  killed.out_dir = (root_ / "killed").string();
  // Killed once a few data sets are done.
  const int done_before = testing::KillBatchAfterRows(killed, 3);
  EXPECT_LT(done_before, 60) << "the batch finished before it could be killed";
  EXPECT_FALSE(fs::exists(fs::path(killed.out_dir) / "summary.csv"));

  killed.resume = true;
  ASSERT_EQ(Run(killed), 0) << last_err_;
  EXPECT_EQ(ReadFileBytes(fs::path(killed.out_dir) / "summary.csv"),
            ReadFileBytes(root_ / "whole" / "summary.csv"));
  // Same outputs; a temporary file the killed job left beside one is not one.
  std::map<std::string, std::string> resumed = Outputs(killed.out_dir);
  std::erase_if(resumed, [](const auto& f) {
    return f.first.find(".flumex-") != std::string::npos && f.first.ends_with(".tmp");
  });
  EXPECT_EQ(resumed, Outputs(root_ / "whole"));
}

// The names of cards C1 and C2 reach the summary as the report shows them:
// a control byte or a byte of no UTF-8 character is written as \xNN, so
// the summary holds no terminal sequence, NUL or lone carriage return.
TEST_F(BatchCommandTest, UnprintableBytesOfTheNamesAreEscapedInTheSummary) {
  std::string text = GeneratedDataSet(3, 6);
  const std::string name = "GENERATED DAM 3";
  text.replace(text.find(name), name.size(), std::string("A\rB\x1b[2J\0S\xc9N\xc3\x89  ", 15));
  const std::string good = GeneratedDataSet(4, 6);
  std::string refused = text;  // breach bottom above the breach elevation
  refused.replace(refused.find("C4") + 20, 10, std::string(10 - 7, ' ') + "9999.00");
  BatchCommandOptions o;
  o.datasets = {Put("a/odd.dat", text), Put("a/odd-refused.dat", refused)};
  o.out_dir = (root_ / "out").string();
  o.summary = "-";
  EXPECT_EQ(Run(o), 1);
  const std::string escaped = "A\\x0dB\\x1b[2J\\x00S\\xc9N\xc3\x89";
  EXPECT_NE(last_out_.find(",odd," + escaped + ",GENERATED RIVER,ok,"), std::string::npos)
      << last_out_;
  EXPECT_NE(last_out_.find(",odd-refused," + escaped + ",GENERATED RIVER,refused,"),
            std::string::npos)
      << last_out_;
  for (char c : {'\r', '\x1b', '\0'}) EXPECT_EQ(last_out_.find(c), std::string::npos);
}

TEST_F(BatchCommandTest, RefusedMissingAndSameNamedDataSetsAreAllInTheSummary) {
  const std::string good = GeneratedDataSet(1, 6);
  std::string low = good;  // breach bottom above the breach elevation
  low.replace(low.find("C4") + 20, 10, std::string(10 - 7, ' ') + "9999.00");
  Put("a/same.dat", good);
  Put("b/same.dat", GeneratedDataSet(2, 6));
  Put("a/low.dat", low);
  Put("a/short.dat", good.substr(0, good.find("C6- 3")));
  std::ofstream(root_ / "list.txt") << "# inventory\na/same.dat\nb/same.dat\na/low.dat\n"
                                       "a/short.dat\na/missing.dat\na/same.dat\n";
  BatchCommandOptions o;
  o.list = (root_ / "list.txt").string();
  o.out_dir = (root_ / "out").string();
  EXPECT_EQ(Run(o), 1);
  EXPECT_NE(last_err_.find("3 of 5 data sets did not run"), std::string::npos) << last_err_;

  const std::string summary = ReadFileBytes(root_ / "out" / "summary.csv");
  std::istringstream lines(summary);
  std::string line;
  std::vector<std::string> rows;
  while (std::getline(lines, line)) rows.push_back(line);
  ASSERT_EQ(rows.size(), 6u) << summary;
  EXPECT_NE(rows[1].find("/a/low.dat,low,GENERATED DAM 1,GENERATED RIVER,refused,"),
            std::string::npos)
      << rows[1];
  EXPECT_NE(rows[1].find("IS NOT POSITIVE"), std::string::npos) << rows[1];
  EXPECT_NE(rows[2].find("/a/missing.dat,missing,,,refused,"), std::string::npos) << rows[2];
  EXPECT_NE(rows[2].find("cannot open the data set"), std::string::npos) << rows[2];
  EXPECT_NE(rows[3].find("/a/same.dat,same,GENERATED DAM 1,GENERATED RIVER,ok,,"),
            std::string::npos)
      << rows[3];
  EXPECT_NE(rows[4].find("/a/short.dat,short,"), std::string::npos) << rows[4];
  EXPECT_NE(rows[4].find("refused,"), std::string::npos) << rows[4];
  EXPECT_NE(rows[5].find("/b/same.dat,same~2,GENERATED DAM 2,GENERATED RIVER,ok,,"),
            std::string::npos)
      << rows[5];
  EXPECT_TRUE(fs::exists(root_ / "out" / "same.report"));
  EXPECT_TRUE(fs::exists(root_ / "out" / "same~2.report"));
  EXPECT_NE(ReadFileBytes(root_ / "out" / "same.report"),
            ReadFileBytes(root_ / "out" / "same~2.report"));
  EXPECT_FALSE(fs::exists(root_ / "out" / "low.report"));
}

// An output folder or a summary's folder that nothing can be written in is
// found before the first dam is computed: no dam's failure is reported, no
// dam's file is made.
TEST_F(BatchCommandTest, AFolderThatCannotBeWrittenInIsFoundBeforeTheFirstDam) {
  const std::vector<std::string> data_sets = Valleys(2, 6);
  const fs::path read_only = root_ / "read-only";
  fs::create_directories(read_only);
  fs::permissions(read_only, fs::perms::owner_read | fs::perms::owner_exec);
  const std::string out = (root_ / "out").string();
  struct Case {
    std::string out_dir, summary, message;
    bool needs_permissions;  // a read-only folder stops everyone but root
  };
  const Case cases[] = {
      {"/proc", "", "--out /proc: cannot write in this folder (", false},
      {read_only.string(), "", "--out " + read_only.string() + ": cannot write in this folder (",
       true},
      {out, "/proc/summary.csv", "--summary /proc/summary.csv: cannot write in the folder /proc (",
       false},
      {out, (read_only / "summary.csv").string(),
       "cannot write in the folder " + read_only.string() + " (Permission denied)", true},
  };
  for (const Case& c : cases) {
    if (c.needs_permissions && ::geteuid() == 0) continue;
    BatchCommandOptions o;
    o.datasets = data_sets;
    o.out_dir = c.out_dir;
    o.summary = c.summary;
    EXPECT_EQ(Run(o), 1) << c.out_dir << " " << c.summary;
    EXPECT_NE(last_err_.find("flumex: " + c.message), std::string::npos) << last_err_;
    EXPECT_EQ(last_err_.find(data_sets[0]), std::string::npos) << last_err_;
    EXPECT_FALSE(fs::exists(fs::path(out) / "dam0.report")) << c.summary;
  }
  fs::permissions(read_only, fs::perms::owner_all);
}

// A summary that cannot be written loses nothing the console would have
// said: the dams that did not end ok are named before the summary's fault.
TEST_F(BatchCommandTest, TheDamsThatFailedAreSaidEvenWhenTheSummaryCannotBeWritten) {
  BatchCommandOptions o;
  o.datasets = Valleys(1, 6);
  o.datasets.push_back((root_ / "a" / "missing.dat").string());
  o.out_dir = (root_ / "out").string();
  o.summary = "-";
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);  // standard output closed
  EXPECT_EQ(BatchCommand(o, out, err), 1);
  const std::string said = err.str();
  const std::size_t missing = said.find("missing.dat: refused: ");
  const std::size_t summary = said.find("cannot write the summary to standard output");
  ASSERT_NE(missing, std::string::npos) << said;
  ASSERT_NE(summary, std::string::npos) << said;
  EXPECT_LT(missing, summary) << said;
}

// "N of M did not run" counts the refused alone; a data set that ran but
// whose output could not be written is counted apart, by the batch and by
// the merge of its summary.
TEST_F(BatchCommandTest, RefusedAndFailedDataSetsAreCountedApart) {
  const std::string good = GeneratedDataSet(1, 6);
  std::string low = good;  // breach bottom above the breach elevation
  low.replace(low.find("C4") + 20, 10, std::string(10 - 7, ' ') + "9999.00");
  BatchCommandOptions o;
  o.datasets = {Put("a/one.dat", good), Put("a/low.dat", low),
                Put("a/two.dat", GeneratedDataSet(2, 6))};
  o.out_dir = (root_ / "out").string();
  o.json = true;
  fs::create_directories(root_ / "out" / "two.json");  // the JSON cannot be written
  EXPECT_EQ(Run(o), 1);
  const std::string counts =
      "1 of 3 data sets did not run, 1 of 3 data sets ran but failed (an output or the dynamic "
      "routing)";
  EXPECT_NE(last_err_.find("flumex: " + counts + "; see "), std::string::npos) << last_err_;
  BatchCommandOptions merge;
  merge.merge = {(root_ / "out" / "summary.csv").string()};
  merge.summary = (root_ / "merged.csv").string();
  EXPECT_EQ(Run(merge), 1);
  EXPECT_NE(last_err_.find("flumex: " + counts + "; the summary says which"), std::string::npos)
      << last_err_;
}

// A dynamic answer a physical check cannot trust (the small valley failing
// over 3E38 minutes: its flood has not passed when the routing runs out of
// time) fails the data set's row with the check's sentence.
TEST_F(BatchCommandTest, AnUntrustedDynamicAnswerFailsItsRow) {
  std::string slow =
      ReadFileBytes(std::string(FLUMEX_SOURCE_DIR) + "/run/testdata/small_valley.dat");
  // A reservoir of 5E7 acre-ft failing through a breach of one foot over
  // 100000 minutes: the dynamic routing runs out of steps.
  const std::size_t c4 = slow.find("C4  ");
  slow.replace(c4, slow.find('\n', c4) - c4,
               "C4            560.00    500.00      5.E7      1.E6     -1.00    100000    150.00");
  BatchCommandOptions o;
  o.datasets = {Put("a/slow.dat", slow)};
  o.out_dir = (root_ / "out").string();
  o.dynamic = true;
  o.summary = "-";
  EXPECT_EQ(Run(o), 1);
  std::vector<SummaryRow> rows;
  ASSERT_TRUE(ParseSummary(last_out_, "summary", rows, nullptr)) << last_out_;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].status, "failed");
  EXPECT_NE(rows[0].message.find("the dynamic answer cannot be trusted: The routing reached its "
                                 "limit"),
            std::string::npos)
      << rows[0].message;
  EXPECT_TRUE(fs::exists(root_ / "out" / "slow.report"));
}

// --hydrograph-sections reaches every dam's document through its plan: the
// earth dam's 12 sections have both chosen, the gravity dam's 10 have the
// first, and its document says it lacks the other.
TEST_F(BatchCommandTest, EachDamsDocumentHasTheChosenHydrographs) {
  BatchCommandOptions o;
  o.datasets = {std::string(FLUMEX_SOURCE_DIR) + "/examples/earthdam.dat",
                std::string(FLUMEX_SOURCE_DIR) + "/examples/gravity.dat"};
  o.out_dir = (root_ / "out").string();
  o.dynamic = true;
  o.html = true;
  o.hydrograph_sections = "2,12";
  ASSERT_EQ(Run(o), 0) << last_err_;
  const struct {
    const char* document;
    bool has_12;
  } dams[] = {{"earthdam.html", true}, {"gravity.html", false}};
  for (const auto& d : dams) {
    SCOPED_TRACE(d.document);
    const std::string html = ReadFileBytes(root_ / "out" / d.document);
    EXPECT_NE(html.find("id=\"chart-hydrograph-stage-2\""), std::string::npos);
    EXPECT_NE(html.find("id=\"chart-hydrograph-flow-2\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"chart-hydrograph-stage-1\""), std::string::npos);
    EXPECT_EQ(html.find("id=\"chart-hydrograph-flow-12\"") != std::string::npos, d.has_12);
    EXPECT_EQ(html.find("Section 12 was chosen, but the data set's sections are numbered 1 to "
                        "10: it has no hydrographs.") != std::string::npos,
              !d.has_12);
  }
}

// The summary's point-of-interest values and its no-warning section are
// those of the single run's JSON, section for section: on the arch dam the
// point of interest is section 7 and section 2 floods at 0.04 h, the first
// within 15 minutes (the dam's section, with no flood depth, never floods).
TEST_F(BatchCommandTest, SummaryValuesAreThoseOfTheSingleRun) {
  const std::string arch = std::string(FLUMEX_SOURCE_DIR) + "/examples/archdam.dat";
  RunCommandOptions single(arch, "", "");
  single.json = "-";
  std::ostringstream json_out, json_err;
  ASSERT_EQ(RunCommand(single, json_out, json_err), 0) << json_err.str();
  const nlohmann::json doc = nlohmann::json::parse(json_out.str());
  const nlohmann::json& poi = doc["point_of_interest"];
  ASSERT_EQ(poi["section"], 7);
  BatchCommandOptions o;
  o.datasets = {arch};
  o.out_dir = (root_ / "out").string();
  o.summary = "-";
  ASSERT_EQ(Run(o), 0) << last_err_;
  std::vector<SummaryRow> rows;
  ASSERT_TRUE(ParseSummary(last_out_, "summary", rows, nullptr)) << last_out_;
  ASSERT_EQ(rows.size(), 1u);
  const SummaryRow& row = rows[0];
  const auto number = [](const std::string& text) { return std::stod(text); };
  EXPECT_DOUBLE_EQ(number(row.poi_river_distance), poi["river_mile"].get<double>());
  EXPECT_DOUBLE_EQ(number(row.poi_max_flow), poi["max_flow_cfs"].get<double>());
  EXPECT_DOUBLE_EQ(number(row.poi_max_depth), poi["max_depth_ft"].get<double>());
  EXPECT_DOUBLE_EQ(number(row.poi_time_flooding_h), poi["time_flooding_h"].get<double>());
  const nlohmann::json& second = doc["sections"][1];
  ASSERT_LT(second["time_flooding_h"].get<double>(), 0.25);
  EXPECT_EQ(row.no_warning_section, "2");
  EXPECT_DOUBLE_EQ(number(row.no_warning_river_distance), second["river_mile"].get<double>());
}

// The three bundled examples as one batch, their summary in the units with
// the scratch folder's name left out of the paths: a golden reviewed by eye.
std::string ExamplesSummary(const fs::path& root, ExportUnits units,
                            std::string (*run)(BatchCommandOptions)) {
  BatchCommandOptions o;
  for (const char* name : {"archdam.dat", "earthdam.dat", "gravity.dat"}) {
    fs::copy_file(fs::path(FLUMEX_SOURCE_DIR) / "examples" / name, root / name,
                  fs::copy_options::overwrite_existing);
    o.datasets.push_back((root / name).string());
  }
  o.out_dir = (root / ("out-" + std::string(UnitsName(units)))).string();
  o.units = units;
  o.summary = "-";
  std::string summary = run(o);
  const std::string prefix = (root / "").string();
  for (std::size_t at; (at = summary.find(prefix)) != std::string::npos;) {
    summary.erase(at, prefix.size());
  }
  return summary;
}

// The US summary stays as it always was; the SI one names the same columns
// in metric units.
TEST_F(BatchCommandTest, TheExamplesSummaryInEachUnits) {
  auto run = [](BatchCommandOptions o) {
    std::ostringstream out, said;
    EXPECT_EQ(BatchCommand(o, out, said), 0) << said.str();
    return out.str();
  };
  testing::ExpectMatchesGolden(ExamplesSummary(root_, ExportUnits::kUs, run),
                               "app/testdata/batch_summary_examples_us.csv");
  testing::ExpectMatchesGolden(ExamplesSummary(root_, ExportUnits::kSi, run),
                               "app/testdata/batch_summary_examples_si.csv");
}

// --units si: each measured column named as the run's SI JSON names its
// quantity, its value the US one times the factor written out here from the
// definitions (international foot, statute mile, acre of 43,560 ft2); every
// other column as in US.
TEST_F(BatchCommandTest, SiSummaryIsTheUsOneTimesOneFactorEachColumn) {
  const std::string arch = std::string(FLUMEX_SOURCE_DIR) + "/examples/archdam.dat";
  BatchCommandOptions us;
  us.datasets = Valleys(2, 12);
  us.datasets.push_back(arch);
  us.datasets.push_back(Put("b/empty.dat", ""));  // refused: its values are empty
  us.out_dir = (root_ / "us").string();
  us.summary = "-";
  ASSERT_EQ(Run(us), 1) << last_err_;
  const std::string us_text = last_out_;
  BatchCommandOptions si = us;
  si.out_dir = (root_ / "si").string();
  si.units = ExportUnits::kSi;
  si.json = true;
  ASSERT_EQ(Run(si), 1) << last_err_;
  const std::string si_text = last_out_;

  std::vector<SummaryRow> us_rows, si_rows;
  std::string us_units, si_units;
  ASSERT_TRUE(ParseSummary(us_text, "us", us_rows, nullptr, &us_units)) << us_text;
  ASSERT_TRUE(ParseSummary(si_text, "si", si_rows, nullptr, &si_units)) << si_text;
  EXPECT_EQ(us_units, "us");
  EXPECT_EQ(si_units, "si");
  ASSERT_EQ(us_rows.size(), 4u);
  ASSERT_EQ(si_rows.size(), 4u);

  const double foot = 0.3048, mile = 1.609344;
  const struct {
    const char* us_column;
    const char* si_column;
    std::string SummaryRow::*field;
    double factor;
  } columns[] = {
      {"qdm_cfs", "qdm_m3s", &SummaryRow::qdm, foot * foot * foot},
      {"poi_river_mile", "poi_river_km", &SummaryRow::poi_river_distance, mile},
      {"poi_max_flow_cfs", "poi_max_flow_m3s", &SummaryRow::poi_max_flow, foot * foot * foot},
      {"poi_max_depth_ft", "poi_max_depth_m", &SummaryRow::poi_max_depth, foot},
      {"no_warning_river_mile", "no_warning_river_km", &SummaryRow::no_warning_river_distance,
       mile},
      {"flooded_area_acres", "flooded_area_ha", &SummaryRow::flooded_area,
       43560 * foot * foot / 10000},
  };
  std::string us_header = us_text.substr(0, us_text.find('\n'));
  std::string si_header = si_text.substr(0, si_text.find('\n'));
  for (const auto& c : columns) {
    SCOPED_TRACE(c.si_column);
    const std::size_t at = us_header.find(std::string(",") + c.us_column + ",");
    ASSERT_NE(at, std::string::npos) << us_header;
    us_header.replace(at + 1, std::string(c.us_column).size(), c.si_column);
    for (std::size_t k = 0; k < us_rows.size(); ++k) {
      const std::string& in_us = us_rows[k].*(c.field);
      const std::string& in_si = si_rows[k].*(c.field);
      if (in_us.empty()) {
        EXPECT_EQ(in_si, "") << us_rows[k].path;
        continue;
      }
      const double expected = std::stod(in_us) * c.factor;
      EXPECT_NEAR(std::stod(in_si), expected, 1e-6 * std::abs(expected)) << us_rows[k].path;
      // A measured value other than 0 is never the same in both.
      if (expected != 0) {
        EXPECT_NE(in_si, in_us) << us_rows[k].path;
      }
      us_rows[k].*(c.field) = in_si;
    }
  }
  // Everything else is the same text.
  EXPECT_EQ(si_header, us_header);
  for (std::size_t k = 0; k < us_rows.size(); ++k) {
    EXPECT_EQ(SummaryLine(si_rows[k]), SummaryLine(us_rows[k]));
  }
  // The same names and numbers as the dam's own SI JSON.
  const auto arch_at = std::find_if(si_rows.begin(), si_rows.end(),
                                    [&](const SummaryRow& r) { return r.path == arch; });
  ASSERT_NE(arch_at, si_rows.end());
  const SummaryRow& arch_row = *arch_at;
  const nlohmann::json doc = nlohmann::json::parse(ReadFileBytes(root_ / "si" / "archdam.json"));
  const nlohmann::json& poi = doc["point_of_interest"];
  EXPECT_EQ(std::stod(arch_row.poi_river_distance), poi["river_km"].get<double>());
  EXPECT_EQ(std::stod(arch_row.poi_max_flow), poi["max_flow_m3s"].get<double>());
  EXPECT_EQ(std::stod(arch_row.poi_max_depth), poi["max_depth_m"].get<double>());
  EXPECT_EQ(std::stod(arch_row.no_warning_river_distance),
            doc["sections"][1]["river_km"].get<double>());
}

// A resumed batch keeps the units it began in: rows or a summary left in
// other units are refused, naming the file and both units, and nothing is
// written; resumed in its own units it carries on.
TEST_F(BatchCommandTest, AResumedBatchInOtherUnitsIsRefused) {
  const std::vector<std::string> datasets = Valleys(3, 12);
  for (const auto& [first, then] : {std::pair{ExportUnits::kUs, ExportUnits::kSi},
                                    std::pair{ExportUnits::kSi, ExportUnits::kUs}}) {
    const std::string was(UnitsName(first)), now(UnitsName(then));
    SCOPED_TRACE(was + " then " + now);
    BatchCommandOptions o;
    o.datasets = datasets;
    o.out_dir = (root_ / ("out-" + was)).string();
    o.units = first;
    ASSERT_EQ(Run(o), 0) << last_err_;
    const fs::path summary = root_ / ("out-" + was) / "summary.csv";
    const std::string written = ReadFileBytes(summary);
    const std::map<std::string, std::string> outputs = Outputs(o.out_dir);

    BatchCommandOptions resumed = o;
    resumed.resume = true;
    resumed.units = then;
    const std::string says = ": written in " + was + " units, and this run writes " + now +
                             " units: a resumed batch keeps the units it was started in "
                             "(--units " +
                             was + "), or starts afresh in another folder";
    EXPECT_EQ(Run(resumed), 1);
    EXPECT_NE(last_err_.find("flumex: " + summary.string() + says), std::string::npos) << last_err_;
    EXPECT_EQ(ReadFileBytes(summary), written);
    // Without the summary, the first row file in the other units is named.
    fs::remove(summary);
    EXPECT_EQ(Run(resumed), 1);
    EXPECT_NE(last_err_.find(".row.csv" + says), std::string::npos) << last_err_;
    EXPECT_FALSE(fs::exists(summary));
    EXPECT_EQ(Outputs(o.out_dir), outputs);

    resumed.units = first;
    ASSERT_EQ(Run(resumed), 0) << last_err_;
    EXPECT_EQ(ReadFileBytes(summary), written);
  }
}

// Shards of one batch merge only when they are in one units.
TEST_F(BatchCommandTest, MergeOfShardsInOtherUnitsIsRefused) {
  BatchCommandOptions whole;
  whole.datasets = Valleys(5, 12);
  whole.out_dir = (root_ / "whole").string();
  whole.units = ExportUnits::kSi;
  ASSERT_EQ(Run(whole), 0) << last_err_;
  const fs::path dir = root_ / "shards";
  for (const char* K : {"1", "2"}) {
    BatchCommandOptions shard = whole;
    shard.out_dir = dir.string();
    shard.shard = std::string(K) + "/2";
    ASSERT_EQ(Run(shard), 0) << last_err_;
  }
  // In SI both, the merge is the whole batch's SI summary.
  BatchCommandOptions merge;
  merge.merge = {dir.string()};
  ASSERT_EQ(Run(merge), 0) << last_err_;
  EXPECT_EQ(last_out_, ReadFileBytes(root_ / "whole" / "summary.csv"));

  BatchCommandOptions us_shard = whole;
  us_shard.out_dir = dir.string();
  us_shard.shard = "2/2";
  us_shard.units = ExportUnits::kUs;
  ASSERT_EQ(Run(us_shard), 0) << last_err_;
  EXPECT_EQ(Run(merge), 1);
  EXPECT_NE(last_err_.find("flumex: " + (dir / "summary-2-of-2.csv").string() +
                           ": written in us units, and " + (dir / "summary-1-of-2.csv").string() +
                           " in si units: shards of one batch are run with one --units"),
            std::string::npos)
      << last_err_;
  EXPECT_EQ(last_out_, "");
}

// Jobs x threads stay within the usable cores unless both are given.
TEST(BatchParallelism, JobsTimesThreadsStayWithinTheCores) {
  struct Case {
    int jobs;
    std::uint32_t threads;
    unsigned cores;
    int want_jobs;
    std::uint32_t want_threads;
  };
  const Case cases[] = {
      {0, 0, 8, 8, 1},    // the default: a dam a core
      {1, 0, 8, 1, 8},    // one dam at once: its ensemble takes the cores
      {3, 0, 8, 3, 2},    // 3 x 2 within 8
      {0, 4, 8, 2, 4},    // 2 x 4
      {0, 16, 8, 1, 16},  // more threads than cores: one dam at once
      {12, 0, 8, 12, 1},  // more jobs than cores: one thread each
      {2, 2, 1, 2, 2},    // both given: as given
      {0, 0, 0, 1, 1},    // no core known: one of each
  };
  for (const Case& c : cases) {
    const BatchParallelism p = ChooseParallelism(c.jobs, c.threads, c.cores);
    EXPECT_EQ(p.jobs, c.want_jobs) << c.jobs << " " << c.threads << " " << c.cores;
    EXPECT_EQ(p.threads, c.want_threads) << c.jobs << " " << c.threads << " " << c.cores;
  }
}

TEST_F(BatchCommandTest, EachDamsFilesAreThoseOfASingleRun) {
  const std::vector<std::string> paths = Valleys(4, 9);
  struct Case {
    ExportUnits units;
    bool dynamic;
  };
  for (const Case c : {Case{ExportUnits::kUs, false}, Case{ExportUnits::kSi, false},
                       Case{ExportUnits::kUs, true}}) {
    BatchCommandOptions o;
    o.datasets = paths;
    o.out_dir = (root_ / "out").string();
    o.json = o.csv = true;
    o.units = c.units;
    o.dynamic = c.dynamic;
    ASSERT_EQ(Run(o), 0) << last_err_;
    for (const std::string& path : paths) {
      const std::string name = fs::path(path).stem().string();
      const std::string stem = path.find("/b/") != std::string::npos ? name + "~2" : name;
      RunCommandOptions single(path, (root_ / "single.report").string(), "");
      single.json = (root_ / "single.json").string();
      single.csv = (root_ / "single.csv").string();
      single.units = c.units;
      single.dynamic = c.dynamic;
      std::ostringstream out, err;
      ASSERT_EQ(RunCommand(single, out, err), 0) << err.str();
      for (const char* kind : {"report", "json", "csv"}) {
        EXPECT_EQ(ReadFileBytes(root_ / "out" / (stem + "." + kind)),
                  ReadFileBytes(root_ / (std::string("single.") + kind)))
            << path << " " << kind << (c.dynamic ? " dynamic" : "");
      }
    }
    fs::remove_all(root_ / "out");
  }
}

// A dam's ensemble files are those of "flumex ensemble" with the same units,
// metric ones too.
TEST_F(BatchCommandTest, EachDamsEnsembleFilesAreThoseOfTheEnsembleCommand) {
  const std::string path = Put("a/dam.dat", GeneratedDataSet(7, 8));
  for (const ExportUnits units : {ExportUnits::kUs, ExportUnits::kSi}) {
    BatchCommandOptions o;
    o.datasets = {path};
    o.out_dir = (root_ / "out").string();
    o.json = o.csv = true;
    o.units = units;
    o.ensemble = 20;
    ASSERT_EQ(Run(o), 0) << last_err_;
    EnsembleOptions single;
    single.dataset = path;
    single.members = 20;
    single.units = units;
    single.report = (root_ / "single.txt").string();
    single.json = (root_ / "single.json").string();
    single.csv = (root_ / "single.csv").string();
    std::ostringstream out, err;
    ASSERT_EQ(EnsembleCommand(single, out, err, false), 0) << err.str();
    for (const char* kind : {"txt", "json", "csv"}) {
      EXPECT_EQ(ReadFileBytes(root_ / "out" / (std::string("dam.ensemble.") + kind)),
                ReadFileBytes(root_ / (std::string("single.") + kind)))
          << kind << " " << UnitsName(units);
    }
    const auto doc = nlohmann::json::parse(ReadFileBytes(root_ / "single.json"));
    EXPECT_EQ(doc["units"], UnitsName(units));
    fs::remove_all(root_ / "out");
  }
}

// A summary or a dam's output that would land on a data set or on the list
// stops the batch before anything is written.
TEST_F(BatchCommandTest, OutputsOverTheFilesBeingReadAreRefused) {
  const std::string text = GeneratedDataSet(7, 6);
  const std::string dataset = Put("a/dam.dat", text);
  const std::string list = Put("a/dams.txt", "dam.dat\n");
  const std::string report_named = Put("b/dam.report", text);  // its report is itself
  struct Case {
    const char* what;
    BatchCommandOptions o;
    std::string says;
  };
  BatchCommandOptions over_data_set;
  over_data_set.datasets = {dataset};
  over_data_set.out_dir = (root_ / "out").string();
  over_data_set.summary = (root_ / "a" / "." / "dam.dat").string();
  BatchCommandOptions over_list;
  over_list.list = list;
  over_list.out_dir = (root_ / "out").string();
  over_list.summary = list;
  BatchCommandOptions into_own_folder;
  into_own_folder.datasets = {report_named};
  into_own_folder.out_dir = (root_ / "b").string();
  const Case cases[] = {
      {"summary on the data set", over_data_set,
       over_data_set.summary + ": is " + dataset +
           ", which the batch reads; choose another --summary"},
      {"summary on the list", over_list, list + ": is " + list},
      {"report on the data set", into_own_folder,
       report_named + ": is " + report_named +
           ", which the batch reads; choose another --out folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Run(c.o), 1);
    EXPECT_NE(last_err_.find(c.says), std::string::npos) << last_err_;
    EXPECT_EQ(ReadFileBytes(dataset), text);
    EXPECT_EQ(ReadFileBytes(list), "dam.dat\n");
    EXPECT_EQ(ReadFileBytes(report_named), text);
    EXPECT_FALSE(fs::exists(root_ / "out" / "dam.report"));
  }
}

// The summary never takes the place of a dam's file: a data set called
// "summary" gets another name, and a --summary on a dam's file is refused.
TEST_F(BatchCommandTest, TheSummaryAndTheDamsFilesStayApart) {
  BatchCommandOptions o;
  o.datasets = {Put("a/summary.dat", GeneratedDataSet(5, 6))};
  o.out_dir = (root_ / "out").string();
  o.csv = true;
  ASSERT_EQ(Run(o), 0) << last_err_;
  EXPECT_TRUE(fs::exists(root_ / "out" / "summary~2.csv"));
  EXPECT_EQ(ReadFileBytes(root_ / "out" / "summary.csv").rfind("index,path,name,", 0), 0u);

  o.summary = (root_ / "out" / "." / "summary~2.csv").string();
  const std::string dam_csv = ReadFileBytes(root_ / "out" / "summary~2.csv");
  EXPECT_EQ(Run(o), 1);
  EXPECT_NE(last_err_.find("is a file of the data set " + o.datasets[0]), std::string::npos)
      << last_err_;
  EXPECT_EQ(ReadFileBytes(root_ / "out" / "summary~2.csv"), dam_csv);

  // A summary in a folder that is not there stops the batch before it runs.
  o.summary = (root_ / "none" / "summary.csv").string();
  o.out_dir = (root_ / "out2").string();
  EXPECT_EQ(Run(o), 1);
  EXPECT_NE(last_err_.find("the folder " + (root_ / "none").string() + " does not exist"),
            std::string::npos)
      << last_err_;
  EXPECT_FALSE(fs::exists(root_ / "out2" / "summary~2.report"));
}

TEST_F(BatchCommandTest, OptionsThatCannotBeUsedAreUsageErrors) {
  struct Case {
    BatchCommandOptions o;
    const char* says;
  };
  BatchCommandOptions none;
  none.out_dir = (root_ / "out").string();
  BatchCommandOptions both = none;
  both.datasets = {"x.dat"};
  both.list = "l.txt";
  BatchCommandOptions no_out;
  no_out.datasets = {"x.dat"};
  BatchCommandOptions bad_shard = both;
  bad_shard.list.clear();
  bad_shard.shard = "5/4";
  BatchCommandOptions merge_and_run = both;
  merge_and_run.list.clear();
  merge_and_run.merge = {"summaries"};
  BatchCommandOptions negative_jobs = bad_shard;
  negative_jobs.shard.clear();
  negative_jobs.jobs = -1;
  BatchCommandOptions too_many_jobs = negative_jobs;
  too_many_jobs.jobs = 99999;  // more than the parallel loop can be given
  const Case cases[] = {{none, "data sets or --list"},
                        {both, "data sets or --list"},
                        {no_out, "--out DIR"},
                        {bad_shard, "--shard takes K/N"},
                        {negative_jobs, "--jobs must be 1 to 4096 (0 or none: all cores), not -1"},
                        {too_many_jobs, "--jobs must be 1 to 4096"},
                        {merge_and_run, "--merge only joins summaries"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.o), 2) << c.says;
    EXPECT_NE(last_err_.find(c.says), std::string::npos) << last_err_;
  }
  // An output folder that cannot be made is named with the cause.
  struct Folder {
    std::string out;
    std::string says;
  };
  const Folder folders[] = {
      {Put("a/taken", "a file"),
       "a/taken: cannot make the output folder (a file of that name is there)"},
      {(root_ / "a" / "taken" / "out").string(), "cannot make the output folder (Not a directory)"},
  };
  for (const Folder& f : folders) {
    BatchCommandOptions o = negative_jobs;
    o.jobs = 1;
    o.out_dir = f.out;
    EXPECT_EQ(Run(o), 1) << f.out;
    EXPECT_NE(last_err_.find(f.says), std::string::npos) << last_err_;
  }
}

// A summary older than a data set it lists holds a stale row: the merge is
// refused until its shard is run again.
TEST_F(BatchCommandTest, MergeRefusesASummaryOlderThanADataSetItLists) {
  BatchCommandOptions whole;
  whole.datasets = Valleys(2, 12);
  whole.out_dir = (root_ / "out").string();
  ASSERT_EQ(Run(whole), 0) << last_err_;
  const fs::path summary = root_ / "out" / "summary.csv";
  BatchCommandOptions merge;
  merge.merge = {summary.string()};
  merge.summary = (root_ / "merged.csv").string();
  ASSERT_EQ(Run(merge), 0) << last_err_;
  fs::last_write_time(whole.datasets[1], fs::last_write_time(summary) + std::chrono::seconds(2));
  EXPECT_EQ(Run(merge), 1);
  EXPECT_NE(last_err_.find(summary.string() + ": older than the data set " + whole.datasets[1] +
                           " it lists, changed since; run its shard again"),
            std::string::npos)
      << last_err_;
}

}  // namespace
}  // namespace flumex
