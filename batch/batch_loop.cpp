// The parallel loop over the data sets of a batch, with resume.
#include "batch/batch_loop.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "core/progress_bar.h"
#include "core/safe_write.h"

namespace flumex {
namespace {

// The text of a regular file; empty when it is not one or cannot be read.
std::string RegularFileText(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The row an earlier run left for this data set, when it and every output
// are there.
bool CompletedRow(const BatchEntry& entry, const BatchLoopOptions& options, SummaryRow& row) {
  std::error_code ec;
  const std::string row_path = RowFilePath(options.out_dir, entry);
  std::vector<SummaryRow> rows;
  if (!ParseSummary(RegularFileText(row_path), row_path, rows, nullptr) || rows.size() != 1) {
    return false;
  }
  if (rows[0].units != options.units || rows[0].index != entry.index ||
      rows[0].path != entry.path || rows[0].name != entry.name ||
      rows[0].batch_size != options.batch_size) {
    return false;
  }
  // A refused data set is complete without outputs; one that failed (an
  // output that could not be written), or a row with any other status, is
  // tried again.
  if (rows[0].status != "ok" && rows[0].status != "refused") return false;
  // A data set changed since its row was written (mended after a refusal,
  // say) is run again.
  const auto row_time = std::filesystem::last_write_time(row_path, ec);
  if (ec) return false;
  const auto data_set_time = std::filesystem::last_write_time(entry.path, ec);
  if (!ec && data_set_time > row_time) return false;
  if (rows[0].status == "ok") {
    for (const std::string& pattern : options.outputs) {
      if (!std::filesystem::exists(OutputPath(options.out_dir, pattern, entry), ec)) return false;
    }
  }
  row = rows[0];
  return true;
}

// The row files of finished dams, written in groups: the dams finished
// since the last flush wait until a flush of the output file system has put
// their outputs on disk (one syncfs every sync_every_s seconds), then their
// rows are renamed into place; the last flush puts the last rows on disk.
class RowCommitter {
 public:
  RowCommitter(const BatchLoopOptions& options, const std::vector<BatchEntry>& share,
               std::vector<SummaryRow>& rows)
      : options_(options), share_(share), rows_(rows), last_(Clock::now()) {}

  // Dam k's row is complete in rows[k]; its outputs are in place.
  void Finished(std::size_t k) {
    std::vector<std::size_t> group;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_.push_back(k);
      const std::chrono::duration<double> since = Clock::now() - last_;
      if (committing_ || since.count() < options_.sync_every_s) return;
      committing_ = true;
      group.swap(waiting_);
    }
    Commit(group);
    std::lock_guard<std::mutex> lock(mutex_);
    committing_ = false;
    last_ = Clock::now();
  }

  // After the loop: the rows still waiting, then the last flush.
  void Finish() {
    Commit(waiting_);
    waiting_.clear();
    std::string error;
    if (!written_.empty() && !SyncFolders(&error)) Fail(written_, error);
    written_.clear();
  }

 private:
  using Clock = std::chrono::steady_clock;

  // The file systems of the output folder and of the other folders.
  bool SyncFolders(std::string* error) const {
    if (!SyncFileSystem(options_.out_dir, error)) return false;
    for (const std::string& folder : options_.other_folders) {
      if (!SyncFileSystem(folder, error)) return false;
    }
    return true;
  }

  void Fail(const std::vector<std::size_t>& group, const std::string& error) {
    for (std::size_t k : group) {
      rows_[k].status = "failed";
      rows_[k].message = error;
    }
  }

  // One committer at a time (committing_), so written_ needs no lock.
  void Commit(const std::vector<std::size_t>& group) {
    if (group.empty()) return;
    std::string error;
    if (!SyncFolders(&error)) {
      // The outputs may not be on disk: the rows say so, and a resumed batch
      // runs these dams again.
      Fail(group, error);
      Fail(written_, error);
    }
    // The rows written before this flush are on disk now.
    written_.clear();
    for (std::size_t k : group) {
      SummaryRow& row = rows_[k];
      if (!WriteWholeFile(RowFilePath(options_.out_dir, share_[k]),
                          SummaryHeader(row.units) + "\n" + SummaryLine(row) + "\n", &error,
                          Durability::kRenamed)) {
        row.status = "failed";
        row.message = error;
      } else {
        written_.push_back(k);
      }
    }
  }

  const BatchLoopOptions& options_;
  const std::vector<BatchEntry>& share_;
  std::vector<SummaryRow>& rows_;
  std::mutex mutex_;
  std::vector<std::size_t> waiting_;  // finished, row not yet written
  std::vector<std::size_t> written_;  // row written since the last flush
  bool committing_ = false;
  Clock::time_point last_;
};

}  // namespace

std::string OutputPath(const std::string& out_dir, const std::string& pattern,
                       const BatchEntry& entry) {
  std::string file = pattern;
  const std::size_t at = file.rfind("{}");
  if (at != std::string::npos) file.replace(at, 2, entry.name);
  return (std::filesystem::path(out_dir) / file).string();
}

std::string RowFilePath(const std::string& out_dir, const BatchEntry& entry) {
  return OutputPath(out_dir, "{}.row.csv", entry);
}

std::string OtherUnitsFault(const std::vector<BatchEntry>& share, const BatchLoopOptions& options,
                            const std::string& summary) {
  auto fault = [&](const std::string& file) -> std::string {
    std::vector<SummaryRow> rows;
    std::string units;
    if (!ParseSummary(RegularFileText(file), file, rows, nullptr, &units)) return {};
    if (units == options.units) return {};
    return file + ": written in " + units + " units, and this run writes " + options.units +
           " units: a resumed batch keeps the units it was started in (--units " + units +
           "), or starts afresh in another folder";
  };
  if (!summary.empty() && summary != "-") {
    if (std::string f = fault(summary); !f.empty()) return f;
  }
  for (const BatchEntry& e : share) {
    if (std::string f = fault(RowFilePath(options.out_dir, e)); !f.empty()) return f;
  }
  return {};
}

std::vector<SummaryRow> RunBatchLoop(const std::vector<BatchEntry>& share,
                                     const BatchLoopOptions& given, const DamRunner& runner,
                                     std::ostream& progress_out) {
  BatchLoopOptions options = given;
  if (options.batch_size == 0) options.batch_size = share.size();
  // What writers killed outright left behind (a job ended by SIGKILL).
  if (options.resume) {
    RemoveLeftTemporaries(options.out_dir);
    for (const std::string& folder : options.other_folders) RemoveLeftTemporaries(folder);
  }
  std::vector<SummaryRow> rows(share.size());
  std::atomic<std::uint64_t> done{0};
  ProgressBar bar(progress_out, done, share.size(), "data sets", options.progress);

  RowCommitter committer(options, share, rows);
  auto one = [&](std::size_t k) {
    const BatchEntry& entry = share[k];
    SummaryRow row;
    if (options.resume && CompletedRow(entry, options, row)) {
      rows[k] = std::move(row);
      done.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    row = runner(entry);
    row.index = entry.index;
    row.path = entry.path;
    row.name = entry.name;
    row.batch_size = options.batch_size;
    row.units = options.units;
    rows[k] = std::move(row);
    committer.Finished(k);
    done.fetch_add(1, std::memory_order_relaxed);
  };

  if (options.jobs == 1) {
    for (std::size_t k = 0; k < share.size(); ++k) one(k);
  } else {
    const int jobs = options.jobs > 0 ? options.jobs : oneapi::tbb::task_arena::automatic;
    oneapi::tbb::task_arena arena(jobs);
    arena.execute([&] {
      oneapi::tbb::parallel_for(oneapi::tbb::blocked_range<std::size_t>(0, share.size(), 1),
                                [&](const oneapi::tbb::blocked_range<std::size_t>& r) {
                                  for (std::size_t k = r.begin(); k != r.end(); ++k) one(k);
                                });
    });
  }
  committer.Finish();
  bar.Stop();
  return rows;
}

}  // namespace flumex
