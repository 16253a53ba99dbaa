// The batch summary as CSV: fields that need quoting survive a round trip,
// damaged summaries are refused with the line named, shards merge in list
// order and conflicting shards are refused.
#include "batch/batch_summary.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

// Checks the CSV writer, the parser and the shard merge on rows built in memory. Row fills one
// valid row, and a test then changes just the fields its case is about. The round-trip tests go
// from rows to CSV, back to rows and to CSV again, while the merge tests skip the text and hand
// rows straight to MergeSummaries. The refusal tests compare the error text as well as the false
// result, so rewording a message in the code under test breaks them.
SummaryRow Row(std::size_t index, const std::string& path, std::size_t shards = 1,
               std::size_t batch_size = 10) {
  SummaryRow r;
  r.index = index;
  r.shards = shards;
  // Deals the positions to the shards in turn: index 5 with 3 shards gives (5 - 1) % 3 + 1 = shard
  // 2. The index must be 1 or more, since 0 - 1 wraps round in an unsigned type.
  r.shard = (index - 1) % shards + 1;
  r.batch_size = batch_size;
  r.path = path;
  r.name = "dam";
  r.dam = "LONG VALLEY DAM";
  r.river = "WEST FORK";
  r.status = "ok";
  r.qdm = "402917.2";
  r.froehlich_1995a = "inside";
  r.poi_river_distance = "18.2";
  r.poi_max_flow = "150512";
  r.poi_max_depth = "21.35";
  r.poi_time_flooding_h = "2.61";
  r.no_warning_section = "2";
  r.no_warning_river_distance = "1.5";
  r.flooded_area = "1520.25";
  r.people_at_risk = "340";
  return r;
}

// The rows go in as 3, 1, 2 and must come back as 1, 2, 3. The path of row 1 holds a comma and
// quotes, and its message a line end, so one record spans two lines of text.
TEST(BatchSummary, RoundTripKeepsEveryFieldAndSortsByIndex) {
  SummaryRow refused = Row(1, "odd, \"quoted\" name.dat");
  refused.status = "refused";
  refused.message =
      " ***** CARD C4: BREACH HEIGHT (HDE - BME)      -5.00 FT IS NOT POSITIVE.\n"
      " ***** THIS DATA SET CANNOT BE ROUTED.";
  refused.qdm.clear();
  const std::string csv = SummaryCsv({Row(3, "c.dat"), refused, Row(2, "b.dat")});
  // SummaryHeader returns the line without its line end, so it is compared with the text before
  // the first one.
  EXPECT_EQ(csv.substr(0, csv.find('\n')), SummaryHeader());

  std::vector<SummaryRow> back;
  std::string error;
  ASSERT_TRUE(ParseSummary(csv, "summary.csv", back, &error)) << error;
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].index, 1u);
  EXPECT_EQ(back[0].path, refused.path);
  EXPECT_EQ(back[0].message, refused.message);
  EXPECT_EQ(back[0].qdm, "");
  EXPECT_EQ(back[1].path, "b.dat");
  EXPECT_EQ(back[2].path, "c.dat");
  // Writing the parsed rows again must give the same bytes, which covers the fields not compared
  // one by one above.
  EXPECT_EQ(SummaryCsv(back), csv);
}

// Changes the units label alone; the numbers stay as Row wrote them, which is enough for a merge
// that must refuse mixed labels.
SummaryRow InSi(SummaryRow r) {
  r.units = kSummarySi;
  return r;
}

// The header says the units; each units reads back as itself.
TEST(BatchSummary, EachUnitsReadsBackAsItself) {
  for (const char* units : {kSummaryUs, kSummarySi}) {
    SCOPED_TRACE(units);
    SummaryRow row = Row(1, "a.dat");
    row.units = units;
    const std::string csv = SummaryCsv({row}, units);
    std::vector<SummaryRow> back;
    std::string error, read_units;
    ASSERT_TRUE(ParseSummary(csv, "s.csv", back, &error, &read_units)) << error;
    EXPECT_EQ(read_units, units);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].units, units);
    EXPECT_EQ(SummaryCsv(back, units), csv);
    // A summary with no row says its units too.
    read_units.clear();
    // No row carries the units here, so they can come from the header alone. read_units was
    // emptied first, or the value left by the parse above could pass for this one.
    ASSERT_TRUE(ParseSummary(SummaryHeader(units) + "\n", "s.csv", back, &error, &read_units));
    EXPECT_EQ(read_units, units);
  }
  EXPECT_NE(SummaryHeader(kSummaryUs), SummaryHeader(kSummarySi));
}

TEST(BatchSummary, DamagedSummariesAreRefusedNamingTheLine) {
  const std::string header = SummaryHeader() + "\n";
  const std::string good = SummaryLine(Row(1, "a.dat")) + "\n";
  struct Case {
    std::string text;
    const char* says;
  };
  // A good line starts with its index, 1. Dropping that character and putting x or 0 in its place
  // damages the index and nothing else; 0 is refused because positions count from 1.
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
    // Searching backwards from position 0 finds the file name only at the very start of the error.
    EXPECT_EQ(error.rfind("s.csv: ", 0), 0u) << error;
  }
}

TEST(BatchSummary, MergeJoinsShardsInListOrderAsOneWholeBatch) {
  std::vector<SummaryRow> merged;
  std::string error;
  // Shard 2 is given first, so list order has to come from the indexes and not from the order of
  // the parts.
  ASSERT_TRUE(MergeSummaries({{Row(2, "b.dat", 2, 4), Row(4, "d.dat", 2, 4)},
                              {Row(1, "a.dat", 2, 4), Row(3, "c.dat", 2, 4)}},
                             merged, &error))
      << error;
  ASSERT_EQ(merged.size(), 4u);
  for (std::size_t k = 0; k < merged.size(); ++k) {
    EXPECT_EQ(merged[k].index, k + 1);
    EXPECT_EQ(merged[k].shard, 1u);
    EXPECT_EQ(merged[k].shards, 1u);
    EXPECT_EQ(merged[k].batch_size, 4u);
  }
  // A shard with no data set (5 shards of 4) has nothing to give.
  ASSERT_TRUE(MergeSummaries({{Row(1, "a.dat", 5, 4)},
                              {Row(2, "b.dat", 5, 4)},
                              {Row(3, "c.dat", 5, 4)},
                              {Row(4, "d.dat", 5, 4)},
                              {}},
                             merged, &error))
      << error;
}

// Every shard once, every position of the batch, all of one batch: the
// summaries that would leave a dam out or count one twice are refused.
TEST(BatchSummary, MergeOfSummariesThatAreNotOneWholeBatchIsRefused) {
  // Errors are compared whole. Where a shard is absent the shard is named, even if several of its
  // data sets are gone; a single data set is named only when every shard has some row, as with
  // shard 1 of 2 holding position 1 but not 3.
  const struct {
    const char* what;
    std::vector<std::vector<SummaryRow>> parts;
    std::string error;
  } cases[] = {
      {"shards 1 and 2 of 3 of three dams",
       {{Row(1, "a.dat", 3, 3)}, {Row(2, "b.dat", 3, 3)}},
       "shard 3 of 3 is in none of the summaries: its summary is missing"},
      {"shards 1 and 3 of 3 of five dams",
       {{Row(1, "a.dat", 3, 5), Row(4, "d.dat", 3, 5)}, {Row(3, "c.dat", 3, 5)}},
       "shard 2 of 3 is in none of the summaries: its summary is missing"},
      {"shard 1 twice (summary-1-of-3 and summary-01-of-3)",
       {{Row(1, "a.dat", 3, 3)}, {Row(1, "a.dat", 3, 3)}, {Row(2, "b.dat", 3, 3)}},
       "shard 1 of 3 is in two summaries"},
      {"a shard missing a dam of its own",
       {{Row(1, "a.dat", 2, 4)}, {Row(2, "b.dat", 2, 4), Row(4, "d.dat", 2, 4)}},
       "data set 3 of the batch is in none of the summaries: the summary of a shard is missing"},
      {"shards of 2 and of 3",
       {{Row(1, "a.dat", 2, 4), Row(3, "c.dat", 2, 4)}, {Row(2, "b.dat", 3, 4)}},
       "the summaries are of shards of 2 and of 3, or of batches of 4 and 4 data sets: they are "
       "not shards of one batch"},
      {"one dam with two rows",
       {{Row(1, "a.dat", 1, 2), Row(2, "b.dat", 1, 2)}, {Row(2, "elsewhere/b.dat", 1, 2)}},
       "shard 1 of 1 is in two summaries"},
      {"shards in US and SI units",
       {{Row(1, "a.dat", 2, 2)}, {InSi(Row(2, "b.dat", 2, 2))}},
       "the summaries are in us and in si units: shards of one batch are run with one --units"},
      {"nothing", {{}}, "the summaries hold no data set"},
  };
  for (const auto& c : cases) {
    std::vector<SummaryRow> merged;
    std::string error;
    EXPECT_FALSE(MergeSummaries(c.parts, merged, &error)) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
  }
}

}  // namespace
}  // namespace flumex
