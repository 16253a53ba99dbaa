// Fuzz target of the console program: the fuzzer's bytes are everything the
// operator types, from the banner pause to the end of input.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "app/program_entry.h"
#include "catalog/catalog_services.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {
namespace {

const std::string& EarthDamText() {
  static const std::string* const text = [] {
    std::ifstream in(std::string(FLUMEX_SOURCE_DIR) + "/examples/earthdam.dat", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return new std::string(bytes.str());
  }();
  return *text;
}

}  // namespace

std::string FuzzConsoleDialog(Bytes bytes) {
  // The answers name the files the dialog reads and writes: kept to names in
  // the working folder, so a run never touches a file outside it.
  if (std::find(bytes.begin(), bytes.end(), '/') != bytes.end()) return {};
  // A data set the answers can name, fresh for every input.
  {
    std::ofstream dam("EARTH.DAT", std::ios::binary | std::ios::trunc);
    dam << EarthDamText();
  }
  std::istringstream in(AsText(bytes.data(), bytes.size()));
  std::ostringstream out;
  Console console(in, out, /*echo_ends_line=*/false);
  CatalogServices builtin;
  const int status = RunProgram(console, builtin);
  // 0 for a run that completed, 1 for one its answers or its data set
  // stopped (answers that run out, a data set missing or refused).
  if (status != 0 && status != 1) return "exit status " + std::to_string(status);
  // A name typed as "inf" is echoed as typed; only a number shown so is a fault.
  if (!MentionsNonFinite(AsText(bytes.data(), bytes.size())) && ShowsNonFinite(out.str())) {
    return "a value that is not a number on the console";
  }
  const std::string odd = NonPrintableByte(out.str());
  if (!odd.empty()) return "a typed byte shown as it is: " + odd;
  return {};
}

}  // namespace flumex::fuzz
