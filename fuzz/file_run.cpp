// Looking for findings in a data set file run.
#include "fuzz/file_run.h"

#include <cmath>
#include <utility>

#include "fuzz/fuzz_checks.h"
#include "study/run_study.h"

namespace flumex::fuzz {

// The checks go from the printed text to the computed numbers, and the first that fails is the
// finding returned, so one finding can hide later ones.
std::string FileRunFindings(const LoadedDataSet& loaded, const Study& study, bool echoed_words) {
  const std::string report = study.report + study.plot_preparation_lines;
  const std::string& messages = study.console_text;
  // With echoed_words set, only this search of the text is skipped. The results below are still
  // tested as numbers, so an infinite CQDAM is found even when the data set holds "inf".
  if (!echoed_words && (ShowsNonFinite(report) || ShowsNonFinite(messages))) {
    return "a value that is not a number in the report";
  }
  // Nobody is asked anything in a run from the command line.
  if (loaded.asked) return "a run without questions put a question to its console";
  std::string odd = NonPrintableByte(report);
  if (odd.empty()) odd = NonPrintableByte(messages);
  if (!odd.empty()) return "a byte of the data set echoed as it is: " + odd;
  // A study that computed nothing is judged by its text alone.
  if (!study.computed()) return {};
  std::string bad = NonFiniteResults(study.classic.plots);
  const CatalogValues& c = study.classic.catalog;
  // The first entry spells out std::pair to fix the element type of the list; the braced entries
  // after it cannot be deduced by themselves.
  for (const auto& [name, value] : {std::pair{"CQDAM", c.CQDAM},
                                    {"CYDAM", c.CYDAM},
                                    {"CQPOI", c.CQPOI},
                                    {"CYPOI", c.CYPOI},
                                    {"CTTPOI", c.CTTPOI},
                                    {"CSLPOI", c.CSLPOI},
                                    {"CFLPOI", c.CFLPOI},
                                    {"CTFPOI", c.CTFPOI},
                                    {"CHBPOI", c.CHBPOI}}) {
    // Names add up, each with its own leading space: CQDAM and CYPOI both infinite append " CQDAM
    // CYPOI".
    if (!std::isfinite(value)) bad += std::string(" ") + name;
  }
  if (!bad.empty()) return "values of the run that are not finite:" + bad;
  return {};
}

std::string RunAndCheck(const std::string& path, bool echoed_words) {
  // The outcome of loading is not tested here, so a refused file also goes through the study and
  // the checks.
  const LoadedDataSet loaded = LoadDataSet(path, LoadOptions{.plots = true});
  return FileRunFindings(loaded, RunStudy(loaded, StudyRequest{}), echoed_words);
}

}  // namespace flumex::fuzz
