// The parallel loop of a batch: every data set of the share run by a runner
// that writes its outputs, each finished data set's summary row kept beside
// its outputs, so that a resumed batch skips what is complete.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "batch/batch_list.h"
#include "batch/batch_summary.h"

namespace flumex {

// Runs one data set, writes its outputs under the output folder and returns
// its summary row (status "refused" or "failed" with the message when it did
// not run). Called from several threads at once. The outputs need only be
// renamed into place (Durability::kRenamed): the loop flushes them to disk
// before it writes the row that marks them complete.
using DamRunner = std::function<SummaryRow(const BatchEntry&)>;

struct BatchLoopOptions {
  std::string out_dir;               // where the outputs and the row files go
  std::vector<std::string> outputs;  // file names under out_dir each data set must have,
                                     // with "{}" for its name (e.g. "{}.json"); a name
                                     // may be a path of another folder ("/maps/{}")
  // Folders outside out_dir that hold outputs (the flood maps): flushed
  // with it before rows are written, and cleared of left temporaries on
  // resume as it is.
  std::vector<std::string> other_folders;
  int jobs = 0;                    // data sets at once; 0: all cores
  bool resume = false;             // keep what an earlier run completed, and remove the
                                   // temporaries of writers it left (see
                                   // RemoveLeftTemporaries)
  bool progress = false;           // progress line on standard error
  std::size_t batch_size = 0;      // data sets of the whole batch, written in every row
                                   // (a row file is of shard 1 of 1, whatever the share);
                                   // 0: the share is the whole batch
  double sync_every_s = 2;         // seconds between two flushes of the output file system
  std::string units = kSummaryUs;  // of the rows' values ("us" or "si"), written in every row
};

// The path under out_dir of a data set's output named by pattern (the last
// "{}" standing for the data set's name; a pattern that is an absolute path
// stays in its own folder).
std::string OutputPath(const std::string& out_dir, const std::string& pattern,
                       const BatchEntry& entry);

// The row file of a data set, written last: its presence (with every output)
// marks the data set complete.
std::string RowFilePath(const std::string& out_dir, const BatchEntry& entry);

// For a resumed batch: the first row file of the share (or the summary, when
// that file is there and is a summary) in other units than options.units,
// as a message naming the file and both units; empty when there is none. A
// resumed batch that kept such rows would mix two units in one column.
std::string OtherUnitsFault(const std::vector<BatchEntry>& share, const BatchLoopOptions& options,
                            const std::string& summary);

// Runs the share and returns its rows in list order. A data set that fails
// never stops the others. The rows of the dams finished since the last flush
// are written together: one flush of the output file system (syncfs) puts
// their outputs on disk, then their row files are renamed into place, and a
// last flush after the loop puts the last rows on disk. A row file that
// cannot be written, or a flush that fails, turns the row into "failed"
// with the reason. A row an earlier run left in other units is never kept.
std::vector<SummaryRow> RunBatchLoop(const std::vector<BatchEntry>& share,
                                     const BatchLoopOptions& options, const DamRunner& runner,
                                     std::ostream& progress_out);

}  // namespace flumex
