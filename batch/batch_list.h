// The data sets of a batch: one sorted list with a distinct output name for
// every data set, and the share of it that one job of a cluster takes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "core/record_format.h"

namespace flumex {

struct BatchEntry {
  std::string path;       // the data set as named on the command line or in the list
  std::string name;       // the stem its outputs are written under, distinct in the batch
  std::size_t index = 0;  // 1-based position in the sorted list
};

// Sorts the paths (byte order), drops a path named twice and gives each data
// set an output name: its file name without the extension, followed by "~2",
// "~3", ... for the second and further data sets of the same file name in list
// order. The names depend on the whole list only, so every shard of a batch
// gives a data set the same name.
std::vector<BatchEntry> PlanBatch(std::vector<std::string> paths);

// One job's share of a batch: the data sets whose 0-based position is K - 1
// modulo N.
struct Shard {
  int K = 1;
  int N = 1;
};

// Reads "K/N" with 1 <= K <= N; false with the reason otherwise.
bool ParseShard(const std::string& text, Shard& shard, std::string* error);
std::vector<BatchEntry> ShardOf(const std::vector<BatchEntry>& plan, const Shard& shard);

// Reads a list file: one data set path a line; blank lines and lines starting
// with '#' are skipped, surrounding blanks and a CR removed. Relative paths are
// taken relative to the list file's folder. False with the reason when the
// file cannot be read (it is read as a data set is: a regular file only), or
// naming the line when a line cannot name a data set (a NUL byte in it) or
// is longer than any path.
bool ReadBatchList(const std::string& list_path, std::vector<std::string>& paths,
                   std::string* error);
// The same from lines already opened, list_path naming them.
bool ParseBatchList(LineSource& in, const std::string& list_path, std::vector<std::string>& paths,
                    std::string* error);

}  // namespace flumex
