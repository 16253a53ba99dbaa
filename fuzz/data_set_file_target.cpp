// Fuzz target of a whole data set file run from the command line: read, echoed,
// checked, refused or run, its report written.
#include <fstream>

#include "fuzz/file_run.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {

std::string FuzzDataSetFile(Bytes bytes) {
  const std::string kDataSet = "fuzz-data-set.dat";
  {
    std::ofstream file(kDataSet, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    if (!file.flush()) return {};
  }
  return RunAndCheck(kDataSet, MentionsNonFinite(AsText(bytes.data(), bytes.size())));
}

}  // namespace flumex::fuzz
