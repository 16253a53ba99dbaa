// The sorted list of a batch, its output names and its shards.
#include "batch/batch_list.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "core/files.h"

namespace flumex {
namespace {

std::string Stem(const std::string& path) {
  std::string stem = std::filesystem::path(path).stem().string();
  return stem.empty() ? std::string("dataset") : stem;
}

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  std::size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// A name whose files would be another file of the batch: the summary
// ("summary.csv", "summary-K-of-N.csv"), or a row or an ensemble output of
// the data set without the last part of the name ("x.row" writes x.row.csv,
// the row of "x"; "x-ensemble" writes x-ensemble-plots/, the ensemble
// charts of "x").
bool IsReservedName(const std::string& name) {
  if (name == "summary" || name.ends_with(".row") || name.ends_with(".ensemble") ||
      name.ends_with("-ensemble")) {
    return true;
  }
  int K = 0, N = 0, length = 0;
  return std::sscanf(name.c_str(), "summary-%d-of-%d%n", &K, &N, &length) == 2 &&
         static_cast<std::size_t>(length) == name.size();
}

}  // namespace

std::vector<BatchEntry> PlanBatch(std::vector<std::string> paths) {
  std::sort(paths.begin(), paths.end());
  // A path given twice, also in another spelling of it ("./dam.dat" and
  // "dam.dat"), is run once, under its first spelling in byte order.
  std::set<std::string> spelled;
  std::erase_if(paths, [&spelled](const std::string& path) {
    return !spelled.insert(std::filesystem::path(path).lexically_normal().string()).second;
  });
  std::vector<BatchEntry> plan;
  plan.reserve(paths.size());
  std::map<std::string, int> occurrences;
  std::set<std::string> taken;
  for (std::string& path : paths) {
    const std::string stem = Stem(path);
    int& k = occurrences[stem];
    ++k;
    std::string name = k == 1 ? stem : stem + "~" + std::to_string(k);
    // A data set may itself be called "dam~2": count on until the name is free.
    while (taken.count(name) != 0 || IsReservedName(name)) {
      name = stem + "~" + std::to_string(++k);
    }
    taken.insert(name);
    plan.push_back({std::move(path), name, plan.size() + 1});
  }
  return plan;
}

bool ParseShard(const std::string& text, Shard& shard, std::string* error) {
  const std::size_t slash = text.find('/');
  auto number = [](std::string_view s, int& v) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size();
  };
  Shard s;
  if (slash == std::string::npos || !number(std::string_view(text).substr(0, slash), s.K) ||
      !number(std::string_view(text).substr(slash + 1), s.N) || s.N < 1 || s.K < 1 || s.K > s.N) {
    if (error) *error = "--shard takes K/N with 1 <= K <= N, not '" + text + "'";
    return false;
  }
  shard = s;
  return true;
}

std::vector<BatchEntry> ShardOf(const std::vector<BatchEntry>& plan, const Shard& shard) {
  std::vector<BatchEntry> share;
  for (std::size_t p = 0; p < plan.size(); ++p) {
    if (static_cast<int>(p % static_cast<std::size_t>(shard.N)) == shard.K - 1) {
      share.push_back(plan[p]);
    }
  }
  return share;
}

bool ParseBatchList(LineSource& in, const std::string& list_path, std::vector<std::string>& paths,
                    std::string* error) {
  const std::filesystem::path folder = std::filesystem::path(list_path).parent_path();
  std::string line;
  for (std::size_t number = 1; in.ReadLine(line); ++number) {
    std::string item = Trim(line);
    if (item.empty() || item[0] == '#') continue;
    if (item.find('\0') != std::string::npos) {
      // The system would take the name as ending at the NUL: another file.
      if (error) {
        *error = list_path + ":" + std::to_string(number) +
                 ": a NUL byte in the line; it cannot name a data set";
      }
      return false;
    }
    std::filesystem::path p(item);
    if (p.is_relative() && !folder.empty()) p = folder / p;
    paths.push_back(p.lexically_normal().string());
  }
  if (const std::string fault = in.ReadFault(); !fault.empty()) {
    if (error) *error = list_path + ": " + fault;
    return false;
  }
  return true;
}

bool ReadBatchList(const std::string& list_path, std::vector<std::string>& paths,
                   std::string* error) {
  InputFile in;
  if (!in.Open(list_path)) {
    if (error) *error = OpenFault(list_path, "the list of data sets");
    return false;
  }
  return ParseBatchList(in, list_path, paths, error);
}

}  // namespace flumex
