// Fuzz target of the saved results `flumex map` reads: the bytes read as a
// run's JSON document; every answer accepted is checked for values the maps
// can take, every refusal for a message naming the file in text a terminal
// shows.
#include <cmath>
#include <string>

#include "export/saved_run.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {
namespace {

// What the maps need of an answer: no infinite value, a stage for every
// time, the same times at every section and none going back.
std::string CheckWater(const maps::ValleyWater& water, const std::string& answer) {
  for (const maps::SectionWater& s : water.sections) {
    if (std::isinf(s.water_surface_ft) || std::isinf(s.manning_n) || std::isnan(s.manning_n) ||
        std::isinf(s.time_max_depth_h) || !(s.friction_slope >= 0) ||
        std::isinf(s.friction_slope)) {
      return answer + ": a section accepted with a value the maps cannot take";
    }
    for (const auto& [name, value] : s.results) {
      if (std::isinf(value)) return answer + ": " + name + " accepted as infinite";
    }
    if (s.stage_ft.size() != s.time_h.size()) return answer + ": stages and times differ in count";
    if (water.has_hydrographs && s.time_h != water.sections[0].time_h) {
      return answer + ": hydrographs accepted on other times";
    }
    for (std::size_t j = 0; j < s.time_h.size(); ++j) {
      if (!std::isfinite(s.time_h[j]) || !std::isfinite(s.stage_ft[j]) ||
          (j > 0 && s.time_h[j] < s.time_h[j - 1])) {
        return answer + ": a hydrograph accepted with a time or stage the maps cannot take";
      }
    }
  }
  return {};
}

}  // namespace

std::string FuzzSavedResults(Bytes bytes) {
  const std::string text = AsText(bytes.data(), bytes.size());
  std::string error;
  const std::optional<SavedRun> run = ReadSavedRun(text, "r.json", error);
  if (!run) {
    if (error.rfind("r.json: ", 0) != 0) return "a refusal that does not name the file: " + error;
    if (std::string byte = NonPrintableByte(error); !byte.empty()) {
      return "the refusal echoes the byte " + byte;
    }
    return {};
  }
  const std::size_t n = run->answers.classic.sections.size();
  if (n == 0) return "results accepted without a section";
  if (run->answers.poi_section < 0 || static_cast<std::size_t>(run->answers.poi_section) > n) {
    return "a point of interest accepted beyond the sections";
  }
  if (std::string fault = CheckWater(run->answers.classic, "classic"); !fault.empty()) return fault;
  if (run->answers.dynamic) {
    if (run->answers.dynamic->sections.size() != n) {
      return "a dynamic answer accepted with another number of sections";
    }
    return CheckWater(*run->answers.dynamic, "dynamic");
  }
  return {};
}

}  // namespace flumex::fuzz
