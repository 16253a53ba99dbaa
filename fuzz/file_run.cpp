// Running a data set file for the fuzz targets, as the batch run does.
#include "fuzz/file_run.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>

#include "core/program.h"
#include "fuzz/fuzz_checks.h"
#include "run/file_data_set_source.h"
#include "run/flood_run.h"

namespace flumex::fuzz {

FileRun RunDataSetFile(const std::string& path) {
  FileRun out;
  const std::string report_path = path + ".report";
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_batch(true);
  {
    Session session(console);
    if (!session.files.ch5.Open(path) || !session.files.ch6.Open(report_path)) return out;
    auto run = std::make_unique<FloodRunState>();
    FileDataSetSource source(/*force_plots=*/true);
    NoPlots plots;
    CatalogRecord& r = out.record;
    try {
      FloodRun(*run, source, r.dam_name, r.river_name, r.poi_name, r.VOL, r.BW, r.TFM, r.CQDAM,
               r.CYDAM, r.CQPOI, r.CYPOI, r.DISTTN, r.CTTPOI, r.CSLPOI, r.CFLPOI, r.CTFPOI,
               r.CHBPOI, session.catalog.ICAT, session, plots);
      out.completed = true;
      out.results = run->results;
    } catch (const ProgramExit&) {
    }
    CloseAllFiles(session);
  }
  std::ifstream report(report_path, std::ios::binary);
  std::stringstream text;
  text << report.rdbuf();
  out.report = text.str();
  out.console = screen.str();
  return out;
}

std::string FileRunFindings(const FileRun& run) {
  if (ShowsNonFinite(run.report) || ShowsNonFinite(run.console)) {
    return "a value that is not a number in the report";
  }
  // Nobody is asked anything in a run from the command line.
  if (run.console.find("INTERACTIVELY") != std::string::npos) {
    return "a run without questions says the rest of the cards is read interactively";
  }
  std::string odd = NonPrintableByte(run.report);
  if (odd.empty()) odd = NonPrintableByte(run.console);
  if (!odd.empty()) return "a byte of the data set echoed as it is: " + odd;
  if (!run.completed) return {};
  std::string bad = NonFiniteResults(run.results);
  const CatalogRecord& r = run.record;
  for (const auto& [name, value] : {std::pair{"CQDAM", r.CQDAM},
                                    {"CYDAM", r.CYDAM},
                                    {"CQPOI", r.CQPOI},
                                    {"CYPOI", r.CYPOI},
                                    {"CTTPOI", r.CTTPOI},
                                    {"CSLPOI", r.CSLPOI},
                                    {"CFLPOI", r.CFLPOI},
                                    {"CTFPOI", r.CTFPOI},
                                    {"CHBPOI", r.CHBPOI}}) {
    if (!std::isfinite(value)) bad += std::string(" ") + name;
  }
  if (!bad.empty()) return "values of the run that are not finite:" + bad;
  return {};
}

}  // namespace flumex::fuzz
