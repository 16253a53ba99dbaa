// The run command: the plan checked, the data set loaded and studied, the
// outputs written.
#include "app/run_command.h"

#include <ostream>

#include "core/exit_status.h"
#include "study/load_data_set.h"
#include "study/run_study.h"
#include "study/write_study.h"

namespace flumex {

int RunCommand(const RunCommandOptions& options, std::ostream& out, std::ostream& err) {
  // "-": the cards read from standard input, held in memory; no output can
  // be that input.
  const bool from_standard_input = options.dataset == "-";
  if (!options.hydrographs.empty() && !options.dynamic) {
    err << "flumex: --hydrographs requires --dynamic\n";
    return kExitUsage;
  }
  if (options.hydrograph_sections && !options.dynamic) {
    err << "flumex: --hydrograph-sections requires --dynamic\n";
    return kExitUsage;
  }
  OutputPlan plan = options;
  plan.data_set = from_standard_input ? std::string() : options.dataset;
  if (const PlanFault fault = CheckOutputPlan(plan); !fault.ok()) {
    err << MessagePrefix(plan.command) << fault.message << "\n";
    return fault.status;
  }
  const LoadOptions load{.plots = !plan.plots_dir.empty()};
  const LoadedDataSet loaded = from_standard_input
                                   ? LoadDataSetText(options.dataset, options.dataset_text, load)
                                   : LoadDataSet(options.dataset, load);
  // The chosen sections are sections of this data set, checked before it is
  // computed.
  if (plan.hydrograph_sections && loaded.loaded()) {
    const PlanFault fault =
        ParseHydrographSections(*plan.hydrograph_sections, loaded.data_set->NS, nullptr, true);
    if (!fault.ok()) {
      err << MessagePrefix(plan.command) << fault.message << "\n";
      return fault.status;
    }
  }
  StudyRequest request;
  request.dynamic = options.dynamic;
  request.inflow = options.routing.inflow;
  request.scheme = options.routing.scheme;
  request.failure = options.routing.failure;
  return WriteStudy(RunStudy(loaded, request), plan, out, err);
}

}  // namespace flumex
