// The libFuzzer entry of one fuzz target, chosen by FLUMEX_FUZZ_TARGET when
// the program is built. The run takes place in a scratch folder of its own,
// since data set runs and the console dialog write files; a finding is printed
// and aborts, so the fuzzer keeps the input.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_targets.h"

namespace {

const flumex::fuzz::FuzzTarget& Target() {
  static const flumex::fuzz::FuzzTarget* const target =
      flumex::fuzz::FindFuzzTarget(FLUMEX_FUZZ_TARGET);
  if (target == nullptr) {
    std::fprintf(stderr, "no fuzz target named %s\n", FLUMEX_FUZZ_TARGET);
    std::abort();
  }
  return *target;
}

// A folder of its own in the temporary folder, the working folder while the
// fuzzer runs, removed when it ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "flumex-fuzz-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr || ::chdir(name.c_str()) != 0) {
      std::perror("flumex fuzz: scratch folder");
      std::abort();
    }
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::current_path(path_.parent_path(), ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

 private:
  std::filesystem::path path_;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static const ScratchFolder scratch;
  Target();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string finding = Target().run({data, size});
  if (!finding.empty()) {
    std::fprintf(stderr, "FLUMEX FINDING (%s): %s\n", FLUMEX_FUZZ_TARGET, finding.c_str());
    std::abort();
  }
  return 0;
}
