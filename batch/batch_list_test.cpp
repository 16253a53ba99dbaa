// The sorted list of a batch: output names that never collide and do not
// depend on the shard, shards that split the list exactly, list files.
#include "batch/batch_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "core/files.h"

namespace flumex {
namespace {

// Checks how paths become the work of one shard: ReadBatchList yields paths in the form PlanBatch
// takes, PlanBatch turns them into numbered entries with unique names, and ShardOf picks entries
// by number. The planning and shard tests work on path text alone and create no data sets. The two
// list tests write their inputs under a temporary folder named with the process id, so that runs
// at the same time do not share it, and remove it at the end.
TEST(PlanBatch, SortsDropsRepeatsAndTellsSameFileNamesApart) {
  const std::vector<BatchEntry> plan =
      PlanBatch({"west/dam.dat", "east/dam.dat", "lake.dat", "east/dam.dat", "north/dam.txt",
                 "odd/dam~2.dat", "z/.dat"});
  struct Expected {
    const char* path;
    const char* name;
  };
  // In path order, which is also the order names are handed out. The first dam keeps its plain
  // name and north/dam.txt gets dam~2, so odd/dam~2.dat finds its own stem taken and becomes
  // dam~2~2, and west/dam.dat moves on to dam~3.
  const Expected expected[] = {
      {"east/dam.dat", "dam"},      {"lake.dat", "lake"},      {"north/dam.txt", "dam~2"},
      {"odd/dam~2.dat", "dam~2~2"}, {"west/dam.dat", "dam~3"}, {"z/.dat", ".dat"},
  };
  ASSERT_EQ(plan.size(), std::size(expected));
  std::set<std::string> names;
  for (std::size_t k = 0; k < plan.size(); ++k) {
    EXPECT_EQ(plan[k].path, expected[k].path);
    EXPECT_EQ(plan[k].name, expected[k].name) << plan[k].path;
    // Indexes count from 1; the shard arithmetic subtracts that 1 again.
    EXPECT_EQ(plan[k].index, k + 1);
    names.insert(plan[k].name);
  }
  EXPECT_EQ(names.size(), plan.size());
}

// A data set is never named so that one of its files would be the summary
// or another data set's row or ensemble output.
TEST(PlanBatch, NamesOfTheBatchsOwnFilesAreNotGiven) {
  // A data set x.row with a CSV output would write x.row.csv, which is the row file of x. Near
  // misses keep their names: summary-2 and summary-1-of-3x do not have the full K-of-N form. The
  // second summary gets ~3 because ~2 went to the first.
  const std::vector<BatchEntry> plan = PlanBatch(
      {"a/summary.dat", "b/summary-2-of-4.dat", "c/x.row.dat", "d/x.ensemble.dat", "e/x.dat",
       "f/summary-2.dat", "g/summary-1-of-3x.dat", "h/summary.dat", "i/x-ensemble.dat"});
  std::vector<std::string> names;
  for (const BatchEntry& e : plan) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"summary~2", "summary-2-of-4~2", "x.row~2",
                                             "x.ensemble~2", "x", "summary-2", "summary-1-of-3x",
                                             "summary~3", "x-ensemble~2"}));
}

TEST(PlanBatch, APathSpelledTwoWaysIsRunOnce) {
  // Five spellings of one path and one other path. The test creates none of these folders, so the
  // spellings must be matched without the files being there.
  const std::vector<BatchEntry> plan =
      PlanBatch({"dams/dam.dat", "./dams/dam.dat", "dams//dam.dat", "dams/../dams/dam.dat",
                 "dams/other/../dam.dat", "other/dam.dat"});
  ASSERT_EQ(plan.size(), 2u);
  // The entry keeps a spelling that was given, the one that sorts first as text ('.' comes before
  // 'd'), not a tidied path.
  EXPECT_EQ(plan[0].path, "./dams/dam.dat");
  EXPECT_EQ(plan[0].name, "dam");
  EXPECT_EQ(plan[1].path, "other/dam.dat");
  EXPECT_EQ(plan[1].name, "dam~2");
}

TEST(PlanBatch, NamesDoNotDependOnTheOrderTheDataSetsWereGiven) {
  std::vector<std::string> paths = {"c/x.dat", "a/x.dat", "b/x.dat", "y.dat"};
  const std::vector<BatchEntry> one = PlanBatch(paths);
  // Three of the four paths share the stem x, so names handed out in the given order would differ
  // between the two calls.
  std::reverse(paths.begin(), paths.end());
  const std::vector<BatchEntry> two = PlanBatch(paths);
  ASSERT_EQ(one.size(), two.size());
  for (std::size_t k = 0; k < one.size(); ++k) {
    EXPECT_EQ(one[k].path, two[k].path);
    EXPECT_EQ(one[k].name, two[k].name);
  }
}

TEST(Shard, ParsesKOfNAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    int K, N;
  };
  // The refusals cover K below 1, K above N, N of zero, a missing slash, text that is no number,
  // trailing characters, a sign and empty text.
  const Case cases[] = {{"1/1", true, 1, 1},   {"3/4", true, 3, 4},  {"4/4", true, 4, 4},
                        {"0/4", false, 0, 0},  {"5/4", false, 0, 0}, {"1/0", false, 0, 0},
                        {"2", false, 0, 0},    {"a/b", false, 0, 0}, {"1/2x", false, 0, 0},
                        {"-1/2", false, 0, 0}, {"", false, 0, 0}};
  for (const Case& c : cases) {
    Shard s;
    std::string error;
    EXPECT_EQ(ParseShard(c.text, s, &error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(s.K, c.K);
      EXPECT_EQ(s.N, c.N);
    } else {
      // The message has to name the option, so that the user knows which argument to mend. The
      // shard itself is not looked at after a refusal.
      EXPECT_NE(error.find("--shard"), std::string::npos) << c.text;
    }
  }
}

TEST(Shard, SharesAreDisjointAndTogetherTheWholeList) {
  std::vector<std::string> paths;
  for (int k = 0; k < 23; ++k) paths.push_back("d" + std::to_string(k) + ".dat");
  const std::vector<BatchEntry> plan = PlanBatch(paths);
  // 23 data sets against one shard, uneven shares (N = 5 gives sizes 5, 5, 5, 4, 4), one data set
  // each, and more shards than data sets, where shards 24 to 30 of 30 are empty.
  for (int N : {1, 2, 5, 23, 30}) {
    // A multiset, so that an entry handed to two shards is counted twice instead of being hidden.
    std::multiset<std::size_t> seen;
    for (int K = 1; K <= N; ++K) {
      for (const BatchEntry& e : ShardOf(plan, {K, N})) {
        // Shares are dealt out in turn, not cut in blocks: shard 2 of 5 holds indexes 2, 7, 12, 17
        // and 22. ParseSummary checks rows by the same rule.
        EXPECT_EQ((e.index - 1) % static_cast<std::size_t>(N), static_cast<std::size_t>(K - 1));
        seen.insert(e.index);
      }
    }
    EXPECT_EQ(seen.size(), plan.size()) << N;
    for (std::size_t i = 1; i <= plan.size(); ++i) EXPECT_EQ(seen.count(i), 1u) << N;
  }
}

TEST(BatchList, SkipsCommentsAndBlankLinesAndResolvesRelativePaths) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("flumex-list-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path list = dir / "dams.txt";
  // The temporary stream closes at the end of the statement, so the text is on file before the
  // list is read. The first path has spaces around it and a CR before the line end, and all of
  // these must be trimmed.
  std::ofstream(list) << "# state inventory\n\n  one.dat  \r\nsub/two.dat\n/abs/three.dat\n";
  std::vector<std::string> paths;
  std::string error;
  ASSERT_TRUE(ReadBatchList(list.string(), paths, &error)) << error;
  ASSERT_EQ(paths.size(), 3u);
  // Relative paths start at the folder of the list, not at the working directory; an absolute path
  // stays as it is.
  EXPECT_EQ(paths[0], (dir / "one.dat").string());
  EXPECT_EQ(paths[1], (dir / "sub/two.dat").string());
  EXPECT_EQ(paths[2], "/abs/three.dat");

  std::filesystem::remove_all(dir);
}

// A list is read as a data set is: a regular file only, its faults named,
// and a line that cannot name a data set refused with its line.
TEST(BatchList, ListsThatCannotBeReadAreToldWhy) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("flumex-list-bad-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string fifo = (dir / "dams.fifo").string();
  // Nothing ever writes to this FIFO, so a reader that simply opened it would block and hang the
  // test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string with_nul = (dir / "nul.txt").string();
  std::ofstream(with_nul) << "one.dat\n# two\ntw" << '\0' << "o.dat\n";
  const std::string long_line = (dir / "long.txt").string();
  // One byte more than the limit, the shortest line that must be refused.
  std::ofstream(long_line) << "one.dat\n" << std::string(kMaxInputLineBytes + 1, 'a') << "\n";
  const std::string not_read = ": cannot open the list of data sets (";
  const struct {
    std::string list, error;
  } cases[] = {
      {(dir / "missing.txt").string(),
       (dir / "missing.txt").string() + not_read + "No such file or directory)"},
      {dir.string(), dir.string() + not_read + "a folder, not a file)"},
      {fifo, fifo + not_read + "not a regular file: a device, FIFO or socket is not read)"},
      {"/dev/zero",
       "/dev/zero" + not_read + "not a regular file: a device, FIFO or socket is not read)"},
      {with_nul, with_nul + ":3: a NUL byte in the line; it cannot name a data set"},
      {long_line, long_line + ": line 2 is longer than 65536 bytes"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    std::string error;
    EXPECT_FALSE(ReadBatchList(c.list, paths, &error)) << c.list;
    // The whole message is compared, so a change of its wording has to be made here too.
    EXPECT_EQ(error, c.error);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace flumex
