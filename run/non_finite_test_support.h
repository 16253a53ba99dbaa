// What the robustness tests and the fuzz targets look for in a run that bad
// input must not spoil: "nan" or "inf" in what the program wrote, and result
// values that are not finite numbers. These look at the output on their own,
// apart from the run's own guard against such values.
#pragma once

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "run/run_results.h"

namespace flumex::testing {

// "nan", "inf" or "infinity" as a word, in any case.
inline bool ShowsNonFinite(std::string_view text) {
  auto is_word_character = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
  };
  std::string lower(text.size(), ' ');
  std::transform(text.begin(), text.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  for (const std::string_view word : {"nan", "inf", "infinity"}) {
    for (std::size_t at = lower.find(word); at != std::string::npos;
         at = lower.find(word, at + 1)) {
      const std::size_t end = at + word.size();
      if ((at == 0 || !is_word_character(lower[at - 1])) &&
          (end == lower.size() || !is_word_character(lower[end])))
        return true;
    }
  }
  return false;
}

// Adds " NAME" (" NAME(i)" for a section or cross section i) to found when
// the value is not a finite number.
inline void NoteNonFinite(std::string& found, const char* name, float v, int index = 0) {
  if (std::isfinite(v)) return;
  found += std::string(" ") + name;
  if (index > 0) found += "(" + std::to_string(index) + ")";
}

// The names of the results that are not finite numbers, each after a blank
// (" QMX(3) TWFLP"); "" when all are.
inline std::string NonFiniteResults(const RunResults& r) {
  std::string found;
  const int ns = std::clamp<int>(r.NS, 0, 50);
  for (int i = 1; i <= ns; ++i) {
    NoteNonFinite(found, "D", r.D(i), i);
    NoteNonFinite(found, "ELMX", r.ELMX(i), i);
    NoteNonFinite(found, "HBOT", r.HBOT(i), i);
    NoteNonFinite(found, "QMX", r.QMX(i), i);
    NoteNonFinite(found, "FLD", r.FLD(i), i);
    NoteNonFinite(found, "TFLD", r.TFLD(i), i);
    NoteNonFinite(found, "TDFL", r.TDFL(i), i);
    NoteNonFinite(found, "TMXD", r.TMXD(i), i);
  }
  const int ncs = std::clamp<int>(r.NCS, 0, 8);
  for (int j = 1; j <= ncs; ++j) {
    NoteNonFinite(found, "BS", r.BS(j), j);
    NoteNonFinite(found, "HS", r.HS(j), j);
  }
  NoteNonFinite(found, "HDE", r.HDE);
  NoteNonFinite(found, "TWMXP", r.TWMXP);
  NoteNonFinite(found, "TWFLP", r.TWFLP);
  return found;
}

}  // namespace flumex::testing
