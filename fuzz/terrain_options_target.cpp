// Fuzz target of the sections command's own texts: lengths with unit
// suffixes and the land-cover n table. Whatever is read is a finite length or
// an n between 0 and 1; whatever is refused says why.
#include <cmath>
#include <map>

#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"
#include "terrain/length_text.h"
#include "terrain/n_table.h"

namespace flumex::fuzz {

std::string FuzzTerrainOptions(Bytes bytes) {
  if (bytes.empty()) return {};
  const std::string text = AsText(bytes.data() + 1, bytes.size() - 1);
  std::string error;
  if (bytes[0] % 2 == 0) {
    double metres = 0;
    if (terrain::ParseLength(text, 0.3048, &metres, &error)) {
      if (!std::isfinite(metres)) return "a length read as " + std::to_string(metres);
    } else if (error.empty()) {
      return "a length refused without a message";
    }
    return {};
  }
  std::map<int, double> table;
  if (terrain::ParseNTable(text, "n.csv", &table, &error)) {
    if (table.empty()) return "an empty n table read";
    for (const auto& [land_class, n] : table) {
      if (!(n > 0 && n < 1))
        return "class " + std::to_string(land_class) + " read with n " + std::to_string(n);
    }
  } else if (error.rfind("n.csv", 0) != 0) {
    return "an n table refused without naming its file: " + error;
  }
  return {};
}

}  // namespace flumex::fuzz
