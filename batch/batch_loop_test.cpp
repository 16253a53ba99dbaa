// The batch loop: rows in list order whatever the number of jobs, a failing
// data set never stops the others, and a resumed batch keeps exactly what an
// earlier run completed and redoes the rest.
#include "batch/batch_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/safe_write.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

class BatchLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("flumex-batch-loop-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    std::vector<std::string> paths;
    for (int k = 0; k < 40; ++k) paths.push_back("valley" + std::to_string(k) + ".dat");
    paths.push_back("other/valley3.dat");
    plan_ = PlanBatch(paths);
    options_.out_dir = dir_.string();
    options_.outputs = {"{}.json"};
  }
  void TearDown() override { fs::remove_all(dir_); }

  // A runner that writes one output per data set and refuses every seventh.
  DamRunner Runner() {
    return [this](const BatchEntry& e) {
      ++calls_;
      SummaryRow row;
      if (e.index % 7 == 0) {
        row.status = "refused";
        row.message = "cannot be routed";
        return row;
      }
      WriteWholeFile((dir_ / (e.name + ".json")).string(), "{\"n\":" + e.name + "}", nullptr);
      row.status = "ok";
      row.qdm = std::to_string(e.index * 1000);
      return row;
    };
  }

  fs::path dir_;
  std::vector<BatchEntry> plan_;  // data sets that are not there: never changed
  BatchLoopOptions options_;
  std::atomic<int> calls_{0};
};

TEST_F(BatchLoopTest, RowsComeInListOrderWhateverTheJobs) {
  std::ostringstream progress;
  options_.jobs = 1;
  const std::string one = SummaryCsv(RunBatchLoop(plan_, options_, Runner(), progress));
  for (int jobs : {2, 8, 0}) {
    options_.jobs = jobs;
    EXPECT_EQ(SummaryCsv(RunBatchLoop(plan_, options_, Runner(), progress)), one) << jobs;
  }
  std::vector<SummaryRow> rows;
  ASSERT_TRUE(ParseSummary(one, "s", rows, nullptr));
  ASSERT_EQ(rows.size(), plan_.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].index, k + 1);
    EXPECT_EQ(rows[k].path, plan_[k].path);
    EXPECT_EQ(rows[k].status, (k + 1) % 7 == 0 ? "refused" : "ok");
  }
  EXPECT_EQ(progress.str(), "");
}

TEST_F(BatchLoopTest, ResumeKeepsCompletedDataSetsAndRedoesTheRest) {
  std::ostringstream progress;
  const std::string whole = SummaryCsv(RunBatchLoop(plan_, options_, Runner(), progress));
  ASSERT_EQ(calls_.load(), static_cast<int>(plan_.size()));

  // What a job killed half way leaves: some row files never written, an
  // output without its row, a row whose output is gone, a damaged row.
  fs::remove(RowFilePath(dir_.string(), plan_[3]));
  fs::remove(RowFilePath(dir_.string(), plan_[10]));
  fs::remove(dir_ / (plan_[11].name + ".json"));
  std::ofstream(RowFilePath(dir_.string(), plan_[20]), std::ios::trunc) << "index,path\n";
  fs::remove(RowFilePath(dir_.string(), plan_[6]));  // a refused one, never written
  // Rows whose status is neither ok nor refused: not complete.
  for (const auto& [k, status] :
       {std::pair<int, const char*>{25, "failed"}, {26, "OK"}, {27, ""}, {28, "running"}}) {
    SummaryRow row;
    row.index = plan_[k].index;
    row.path = plan_[k].path;
    row.name = plan_[k].name;
    row.status = status;
    WriteWholeFile(RowFilePath(dir_.string(), plan_[k]),
                   SummaryHeader() + "\n" + SummaryLine(row) + "\n", nullptr);
  }

  // The temporaries of writers killed outright.
  std::ofstream(dir_ / "valley1.json.flumex-0123456789ab.tmp") << "{\"n\":";
  fs::create_directories(dir_ / "valley1-plots");
  std::ofstream(dir_ / "valley1-plots" / "screen1.png.flumex-a0b1c2d3e4f5.tmp") << "PNG";
  std::ofstream(dir_ / "notes.flumex-backup.tmp") << "mine";

  calls_ = 0;
  options_.resume = true;
  EXPECT_EQ(SummaryCsv(RunBatchLoop(plan_, options_, Runner(), progress)), whole);
  EXPECT_EQ(calls_.load(), 9);
  EXPECT_FALSE(fs::exists(dir_ / "valley1.json.flumex-0123456789ab.tmp"));
  EXPECT_FALSE(fs::exists(dir_ / "valley1-plots" / "screen1.png.flumex-a0b1c2d3e4f5.tmp"));
  EXPECT_TRUE(fs::exists(dir_ / "notes.flumex-backup.tmp"));  // not a writer's name
  // Everything is complete now: nothing is run again.
  calls_ = 0;
  EXPECT_EQ(SummaryCsv(RunBatchLoop(plan_, options_, Runner(), progress)), whole);
  EXPECT_EQ(calls_.load(), 0);
}

// A data set mended (or changed in any way) after its row was written is run
// again by a resumed batch, whether it was refused or ran.
TEST_F(BatchLoopTest, ResumeRunsAgainADataSetChangedSinceItsRow) {
  fs::create_directories(dir_ / "in");
  std::vector<std::string> paths;
  for (int k = 1; k <= 8; ++k) {
    paths.push_back((dir_ / "in" / ("dam" + std::to_string(k) + ".dat")).string());
    std::ofstream(paths.back()) << "C1";
  }
  plan_ = PlanBatch(paths);
  std::ostringstream progress;
  RunBatchLoop(plan_, options_, Runner(), progress);
  ASSERT_EQ(calls_.load(), 8);
  // dam7 was refused (every seventh), dam2 ran; both are changed later.
  for (std::size_t k : {1u, 6u}) {
    fs::last_write_time(plan_[k].path, fs::last_write_time(RowFilePath(dir_.string(), plan_[k])) +
                                           std::chrono::seconds(2));
  }
  calls_ = 0;
  options_.resume = true;
  RunBatchLoop(plan_, options_, Runner(), progress);
  EXPECT_EQ(calls_.load(), 2);
}

// A dam whose outputs could not be written ("failed") is not complete: a
// resumed batch runs it again, and it alone.
TEST_F(BatchLoopTest, ResumeRetriesADamWhoseOutputsFailed) {
  std::ostringstream progress;
  const DamRunner failing = [this](const BatchEntry& e) {
    if (e.index != 5) return Runner()(e);
    ++calls_;
    SummaryRow row;
    row.status = "failed";
    row.message = "cannot write valley.json: No space left on device";
    return row;
  };
  const std::vector<SummaryRow> first = RunBatchLoop(plan_, options_, failing, progress);
  ASSERT_EQ(first[4].status, "failed");
  calls_ = 0;
  options_.resume = true;
  const std::vector<SummaryRow> resumed = RunBatchLoop(plan_, options_, Runner(), progress);
  EXPECT_EQ(calls_.load(), 1);
  EXPECT_EQ(resumed[4].status, "ok");
}

TEST_F(BatchLoopTest, AnUnwritableRowIsAFailedDataSetNotAStop) {
  options_.out_dir = (dir_ / "no-such-folder").string();
  std::ostringstream progress;
  std::vector<SummaryRow> rows = RunBatchLoop(plan_, options_, Runner(), progress);
  ASSERT_EQ(rows.size(), plan_.size());
  for (const SummaryRow& r : rows) {
    EXPECT_EQ(r.status, "failed") << r.path;
    EXPECT_NE(r.message.find("no-such-folder"), std::string::npos) << r.message;
  }
}

}  // namespace
}  // namespace flumex
