// Fuzz target of the files of a batch: the bytes read as a list of data sets
// and planned, and as a summary written back and merged; names must stay
// distinct, the summary must read back as written, and every refusal must be
// text a terminal shows.
#include <set>
#include <string>
#include <vector>

#include "batch/batch_list.h"
#include "batch/batch_summary.h"
#include "core/record_format.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {
namespace {

std::string Refusal(const std::string& what, const std::string& error) {
  if (error.empty()) return what + " refused without a message";
  if (std::string byte = NonPrintableByte(error); !byte.empty()) {
    return what + ": the refusal echoes the byte " + byte;
  }
  return {};
}

std::string CheckList(const std::string& text) {
  TextLineSource in(text);
  std::vector<std::string> paths;
  std::string error;
  if (!ParseBatchList(in, "lists/dams.txt", paths, &error)) return Refusal("a list", error);
  const std::vector<BatchEntry> plan = PlanBatch(paths);
  std::set<std::string> names;
  for (const BatchEntry& e : plan) {
    if (!names.insert(e.name).second) return "two data sets of a list share the name " + e.name;
    if (e.name.empty()) return "a data set of a list named by an empty word";
  }
  return {};
}

std::string CheckSummary(const std::string& text) {
  std::vector<SummaryRow> rows;
  std::string error, units, units_again;
  if (!ParseSummary(text, "summary.csv", rows, &error, &units)) {
    return Refusal("a summary", error);
  }
  const std::string written = SummaryCsv(rows, units);
  std::vector<SummaryRow> again;
  if (!ParseSummary(written, "again.csv", again, &error, &units_again)) {
    return "a summary written back does not read: " + error;
  }
  if (units_again != units || SummaryCsv(again, units_again) != written) {
    return "a summary written back reads as another";
  }
  std::vector<SummaryRow> merged;
  if (!MergeSummaries({rows}, merged, &error)) return Refusal("a merge", error);
  return {};
}

}  // namespace

std::string FuzzBatchFiles(Bytes bytes) {
  const std::string text = AsText(bytes.data(), bytes.size());
  if (std::string finding = CheckList(text); !finding.empty()) return finding;
  return CheckSummary(text);
}

}  // namespace flumex::fuzz
