// Looking for findings in a data set file run.
#include "fuzz/file_run.h"

#include <cmath>
#include <utility>

#include "fuzz/fuzz_checks.h"

namespace flumex::fuzz {

// Judges a data set run and returns the first finding as text, or an empty string. The report and
// messages are examined first, even for a run that did not complete; the numeric results follow
// only when there are some. RunAndCheck supplies the run from a file.
std::string FileRunFindings(const DataSetRun& run, bool echoed_words) {
  if (!echoed_words && (ShowsNonFinite(run.report) || ShowsNonFinite(run.messages))) {
    return "a value that is not a number in the report";
  }
  // Nobody is asked anything in a run from the command line.
  if (run.messages.find("INTERACTIVELY") != std::string::npos) {
    return "a run without questions says the rest of the cards is read interactively";
  }
  std::string odd = NonPrintableByte(run.report);
  if (odd.empty()) odd = NonPrintableByte(run.messages);
  if (!odd.empty()) return "a byte of the data set echoed as it is: " + odd;
  // Must precede the reads through run.run below. A refused data set is no finding in itself.
  if (!run.completed || run.run == nullptr) return {};
  std::string bad = NonFiniteResults(run.run->results);
  const CatalogValues& c = run.run->result.catalog;
  for (const auto& [name, value] : {std::pair{"CQDAM", c.CQDAM},
                                    {"CYDAM", c.CYDAM},
                                    {"CQPOI", c.CQPOI},
                                    {"CYPOI", c.CYPOI},
                                    {"CTTPOI", c.CTTPOI},
                                    {"CSLPOI", c.CSLPOI},
                                    {"CFLPOI", c.CFLPOI},
                                    {"CTFPOI", c.CTFPOI},
                                    {"CHBPOI", c.CHBPOI}}) {
    // Each name is added with a leading blank, so one message lists them all, as in "finite: CQDAM
    // CYPOI".
    if (!std::isfinite(value)) bad += std::string(" ") + name;
  }
  if (!bad.empty()) return "values of the run that are not finite:" + bad;
  return {};
}

std::string RunAndCheck(const std::string& path, bool echoed_words) {
  return FileRunFindings(RunDataSetFile(path, /*plots=*/true), echoed_words);
}

}  // namespace flumex::fuzz
