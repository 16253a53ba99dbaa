// A run's plot folder holds that run's files only: the plot files of
// FLUMEX's own naming (flumex-screen*.png, flumex-dynamic-*.png) that an
// earlier run left and this run did not write again are removed, and said;
// nothing else in the folder is touched.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace flumex {

// Whether a file name is one of the plot files a run writes (the screens
// and the dynamic charts; an ensemble's charts are its own).
bool IsFlumexPlotFile(const std::string& name);

class PlotFolderCleanup {
 public:
  // Notes the plot files in the folder before the run writes its own.
  explicit PlotFolderCleanup(std::string dir);

  // After the run wrote its files: removes those noted that were not
  // written again (a written file is a new file, put in place by a rename),
  // names them on err and returns them, sorted.
  std::vector<std::string> RemoveLeftovers(std::ostream& err);

 private:
  struct Seen {
    std::string name;
    unsigned long long inode = 0;
    long long modified_ns = 0;
  };
  std::string dir_;
  std::vector<Seen> before_;
};

}  // namespace flumex
