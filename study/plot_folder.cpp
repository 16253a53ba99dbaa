// Plot files of an earlier run removed from a run's plot folder (see
// plot_folder.h).
#include "study/plot_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>

namespace flumex {
namespace {

// lstat does not follow a symbolic link, so a link named like a plot fails the regular-file test,
// as a directory does. On false both outputs keep the caller's values. The time becomes one count:
// 2 s and 5 ns give 2000000005.
bool Stat(const std::string& path, unsigned long long& inode, long long& modified_ns) {
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  inode = static_cast<unsigned long long>(info.st_ino);
  modified_ns = static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  return true;
}

}  // namespace

bool IsFlumexPlotFile(const std::string& name) {
  // The whole name must match: flumex-screen1-a.png does, flumex-screen12-a.png does not, since a
  // single digit stands before the hyphen.
  static const std::regex kPlotFile(R"(flumex-(screen[0-9]-[a-z0-9-]+|dynamic-[a-z0-9-]+)\.png)");
  return std::regex_match(name, kPlotFile);
}

PlotFolderCleanup::PlotFolderCleanup(std::string dir) : dir_(std::move(dir)) {
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields no entries, so nothing is noted and
  // RemoveLeftovers later removes nothing.
  for (const auto& entry : std::filesystem::directory_iterator(dir_, ec)) {
    const std::string name = entry.path().filename().string();
    if (!IsFlumexPlotFile(name)) continue;
    Seen seen{name};
    if (Stat(entry.path().string(), seen.inode, seen.modified_ns)) before_.push_back(seen);
  }
}

std::vector<std::string> PlotFolderCleanup::RemoveLeftovers(std::ostream& err) {
  std::vector<std::string> removed;
  for (const Seen& seen : before_) {
    const std::string path = (std::filesystem::path(dir_) / seen.name).string();
    unsigned long long inode = 0;
    long long modified_ns = 0;
    if (!Stat(path, inode, modified_ns)) continue;
    // One difference is enough to keep the file: a rename brings another inode, a rewrite in place
    // another time.
    if (inode != seen.inode || modified_ns != seen.modified_ns) continue;  // written again
    std::error_code ec;
    if (std::filesystem::remove(path, ec)) removed.push_back(seen.name);
  }
  std::sort(removed.begin(), removed.end());
  if (!removed.empty()) {
    err << "flumex: " << dir_ << ": removed " << removed.size()
        << (removed.size() == 1 ? " plot file" : " plot files") << " of an earlier run:";
    for (const std::string& name : removed) err << " " << name;
    err << "\n";
  }
  return removed;
}

}  // namespace flumex
