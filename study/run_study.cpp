// A study computed from a loaded data set.
#include "study/run_study.h"

#include <memory>

#include "catalog/catalog_record.h"
#include "core/program.h"
#include "core/record_sink.h"
#include "dynamic/dam_break_routing.h"
#include "run/flood_run.h"
#include "study/quiet_console.h"

namespace flumex {
namespace {

// Drops trailing blanks only, leading ones stay: "ELM  " gives "ELM". A text of blanks alone finds
// no other character and gives an empty string.
std::string Trimmed(const std::string& text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The classic run of the loaded data set: its computation, report and plot
// data, as the run of a data set file writes them.
void RunClassic(const LoadedDataSet& loaded, Study& study) {
  QuietConsole quiet;
  Session session(quiet.console);
  session.report.destination = OutputDestination::kFile;
  TextRecordSink report;
  session.report.SendFileRecordsTo(report);
  auto run = std::make_unique<FloodRunState>();
  // A copy, so the computation changes its own data set while the loaded one stays as it was for
  // the ensemble that RunStudy may start from it afterwards.
  run->ds = *loaded.data_set;
  CatalogRecord record;
  NoPlots no_plots;
  std::size_t report_end = 0;
  try {
    ComputeFloodRun(*run, record, session);
    // Marks where the computation's records end; what the plots append lies behind it. With 5000
    // characters here and 5200 at the end, the report takes the first 5000 and
    // plot_preparation_lines the last 200.
    report_end = report.text().size();
    ShowFloodRunPlots(*run, session, no_plots);
    // Set only after both calls return, so an exit thrown while the plots are prepared also makes
    // the study refused.
    study.outcome = ClassicOutcome::kComputed;
  } catch (const ProgramExit&) {
    study.outcome = ClassicOutcome::kRefused;
  }
  CloseAllFiles(session);
  std::string text, messages;
  quiet.Finish(text, messages);
  study.console_text = loaded.console_text + text;
  study.console_messages = loaded.console_messages + messages;
  // A refused run keeps its records whole: report_end may still be 0 here, and splitting there
  // would move the entire report into the plot lines. The classic result stays unset.
  if (!study.computed()) {
    study.report = loaded.report_head + report.text();
    return;
  }
  study.report = loaded.report_head + report.text().substr(0, report_end);
  study.plot_preparation_lines = report.text().substr(report_end);
  study.classic = std::move(run->result);
}

}  // namespace

dynamic::DynamicResult ComputeDynamicAnswer(const FloodResult& classic,
                                            const DynamicChoice& choice) {
  dynamic::DynamicOptions o;
  o.inflow = choice.inflow;
  o.method = choice.scheme;
  // By regime, the classic run's own breach regime decides; otherwise the user's choice does,
  // whatever that regime was.
  const bool at_once = choice.failure == FailureChoice::kByRegime
                           ? classic.breach_regime == BreachRegime::kNearInstantaneous
                           : choice.failure == FailureChoice::kInstantaneous;
  o.failure = at_once ? dynamic::FailureKind::kInstantaneous : dynamic::FailureKind::kGradual;
  o.classic_peak_cfs = classic.QDM;
  return dynamic::ComputeDynamicFlood(classic.ds, o);
}

EnsembleRequest EnsembleRequestFor(const LoadedDataSet& loaded,
                                   const EnsembleStudyRequest& request) {
  EnsembleRequest e;
  // The members are drawn around the data set after its defaults, each
  // limited to the breach width of section 1 on its own.
  e.defaulted = *loaded.data_set;
  // Only the breach width is replaced in the copy; the other fields stay those of the loaded data
  // set.
  e.defaulted.BW = loaded.defaulted_breach_width;
  e.seed = request.seed;
  e.spread = request.spread;
  e.percentiles = request.percentiles;
  // With a members file its size sets the count, and request.members is not read: a file of 30
  // members gives 30 even when 100 were asked for.
  e.members = request.from_file ? request.members_file.size() : request.members;
  // Points into the caller's request, which must therefore outlive the returned value. In RunStudy
  // the request lives through the whole RunEnsemble call.
  if (request.from_file) e.members_file = &request.members_file;
  // Members get default dynamic options; the scheme, inflow and failure chosen for the single
  // dynamic answer are not passed on.
  if (request.dynamic) e.dynamic = dynamic::DynamicOptions{};
  e.keep_member_surfaces = request.keep_member_surfaces;
  return e;
}

Study RunStudy(const LoadedDataSet& loaded, const StudyRequest& request,
               std::atomic<std::uint64_t>* done) {
  Study study;
  study.request = request;
  study.data_set_path = loaded.path;
  study.load_failure = loaded.failure;
  study.warnings = loaded.warnings;
  study.console_text = loaded.console_text;
  study.console_messages = loaded.console_messages;
  study.report = loaded.report_head;
  // The fields filled above are what a failed load leaves to show: its failure, warnings, console
  // text and report head.
  if (!loaded.loaded()) return study;
  RunClassic(loaded, study);
  // The breach check, the dynamic answer and the ensemble come after this return, so a refused run
  // has none of them.
  if (!study.computed()) return study;
  study.breach = CheckBreach(study.classic, request.breach);
  if (request.dynamic)
    study.dynamic =
        ComputeDynamicAnswer(study.classic, {request.inflow, request.scheme, request.failure});
  if (request.ensemble) {
    EnsembleResult e = RunEnsemble(EnsembleRequestFor(loaded, *request.ensemble), done);
    e.data_set = loaded.path;
    e.dam_name = Trimmed(loaded.data_set->dam_name);
    e.river_name = Trimmed(loaded.data_set->river_name);
    e.members_file = request.ensemble->members_file_path;
    study.ensemble = std::move(e);
  }
  return study;
}

}  // namespace flumex
