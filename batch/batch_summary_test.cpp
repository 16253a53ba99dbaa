// The batch summary as CSV: fields that need quoting survive a round trip,
// damaged summaries are refused with the line named, shards merge in list
// order and conflicting shards are refused.
#include "batch/batch_summary.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

// Every field but index and path is fixed, so two calls with the same arguments give identical
// rows. A difference that MergeSummaries sees therefore comes from those two values or from a
// field the test itself changes. The message stays empty, as the row is an accepted one.
SummaryRow Row(std::size_t index, const std::string& path) {
  SummaryRow r;
  r.index = index;
  r.path = path;
  r.name = "dam";
  r.dam = "LONG VALLEY DAM";
  r.river = "WEST FORK";
  r.status = "ok";
  r.qdm_cfs = "402917.2";
  r.froehlich_1995a = "inside";
  r.poi_river_mile = "18.2";
  r.poi_max_flow_cfs = "150512";
  r.poi_max_depth_ft = "21.35";
  r.poi_time_flooding_h = "2.61";
  r.no_warning_section = "2";
  r.no_warning_river_mile = "1.5";
  return r;
}

TEST(BatchSummary, RoundTripKeepsEveryFieldAndSortsByIndex) {
  // The comma and the quotes in the path force the writer to quote the field and to escape the
  // quotes within it.
  SummaryRow refused = Row(1, "odd, \"quoted\" name.dat");
  refused.status = "refused";
  // The message holds a line end, so this one row covers two lines of the file; a reader that
  // split the text at every line end would break it.
  refused.message =
      " ***** CARD C4: BREACH HEIGHT (HDE - BME)      -5.00 FT IS NOT POSITIVE.\n"
      " ***** THIS DATA SET CANNOT BE ROUTED.";
  refused.qdm_cfs.clear();
  // Handed over in the order 3, 1, 2, so that only sorting by index can give the order checked
  // below.
  const std::string csv = SummaryCsv({Row(3, "c.dat"), refused, Row(2, "b.dat")});
  EXPECT_EQ(csv.substr(0, csv.find('\n')), SummaryHeader());

  std::vector<SummaryRow> back;
  std::string error;
  ASSERT_TRUE(ParseSummary(csv, "summary.csv", back, &error)) << error;
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].index, 1u);
  EXPECT_EQ(back[0].path, refused.path);
  EXPECT_EQ(back[0].message, refused.message);
  EXPECT_EQ(back[0].qdm_cfs, "");
  EXPECT_EQ(back[1].path, "b.dat");
  EXPECT_EQ(back[2].path, "c.dat");
  // Writing the parsed rows again must give the same bytes, which also covers the fields not
  // compared one by one above.
  EXPECT_EQ(SummaryCsv(back), csv);
}

TEST(BatchSummary, DamagedSummariesAreRefusedNamingTheLine) {
  const std::string header = SummaryHeader() + "\n";
  const std::string good = SummaryLine(Row(1, "a.dat")) + "\n";
  struct Case {
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"", "empty"},
      {"index,path\n", "line 1"},
      {header + "1,a.dat,dam\n", "line 2: has 3 fields"},
      {header + good + "x" + good.substr(1), "line 3: index"},
      {header + "0" + good.substr(1), "line 2: index"},
      {header + "1,\"unterminated", "not closed"},
  };
  for (const Case& c : cases) {
    std::vector<SummaryRow> rows;
    std::string error;
    EXPECT_FALSE(ParseSummary(c.text, "s.csv", rows, &error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    // With a start position of 0, rfind can only match at the very beginning, so this checks that
    // the message opens with the file name.
    EXPECT_EQ(error.rfind("s.csv: ", 0), 0u) << error;
  }
}

TEST(BatchSummary, MergeJoinsShardsInListOrderAndRefusesConflicts) {
  std::vector<SummaryRow> merged;
  std::string error;
  // Data set 2 comes in two parts with equal rows, which is no conflict: five rows go in and four
  // come out.
  ASSERT_TRUE(MergeSummaries(
      {{Row(2, "b.dat"), Row(4, "d.dat")}, {Row(1, "a.dat"), Row(3, "c.dat")}, {Row(2, "b.dat")}},
      merged, &error))
      << error;
  ASSERT_EQ(merged.size(), 4u);
  for (std::size_t k = 0; k < merged.size(); ++k) EXPECT_EQ(merged[k].index, k + 1);

  // Same position in the list but another path, so the two parts cannot come from the same batch.
  SummaryRow other = Row(2, "elsewhere/b.dat");
  EXPECT_FALSE(MergeSummaries({{Row(2, "b.dat")}, {other}}, merged, &error));
  EXPECT_NE(error.find("not shards of one batch"), std::string::npos) << error;
}

TEST(BatchSummary, MergeOfShardsWithOneMissingIsRefused) {
  // Shards 1 and 3 of 3 of a batch of five: 2 and 5 are in shard 2.
  const std::vector<SummaryRow> first = {Row(1, "a.dat"), Row(4, "d.dat")};
  const std::vector<SummaryRow> third = {Row(3, "c.dat")};
  std::vector<SummaryRow> merged;
  std::string error;
  // The positions present are 1, 3 and 4, and the message names the first gap, 2.
  EXPECT_FALSE(MergeSummaries({first, third}, merged, &error));
  EXPECT_EQ(error,
            "data set 2 of the batch is in none of the summaries: the summary of a shard is "
            "missing");
  // Position 3 alone leaves the gap at the very start, so a list that does not begin at 1 is
  // refused too.
  EXPECT_FALSE(MergeSummaries({third}, merged, &error));
  EXPECT_NE(error.find("data set 1 of the batch"), std::string::npos) << error;
}

}  // namespace
}  // namespace flumex
