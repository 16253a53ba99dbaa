// The breach cross-check from the command line.
#include "app/breach_command.h"

#include <ostream>

#include "core/exit_status.h"
#include "study/load_data_set.h"
#include "study/run_study.h"
#include "study/write_study.h"

namespace flumex {

// Turns away unusable option values first and an unusable output plan second, both before the data
// set is loaded, so neither costs a run; past those checks, WriteStudy's status is the command's
// own.
int BreachCommand(const BreachCommandOptions& options, std::ostream& out, std::ostream& err) {
  if (const std::string fault = BreachOptionsFault(options.check); !fault.empty()) {
    err << "flumex: breach: " << fault << "\n";
    return kExitUsage;
  }
  // Copies only the OutputPlan part of options, so the caller's options stay as given while data
  // set and units are filled in here.
  OutputPlan plan = options;
  plan.data_set = options.dataset;
  plan.units = ExportUnits::kUs;
  if (const PlanFault fault = CheckOutputPlan(plan); !fault.ok()) {
    err << MessagePrefix(plan.command) << fault.message << "\n";
    return fault.status;
  }
  StudyRequest request;
  request.breach = options.check;
  return WriteStudy(RunStudy(LoadDataSet(options.dataset), request), plan, out, err);
}

}  // namespace flumex
