// Output options from the plan's table of outputs.
#include "app/output_options.h"

namespace flumex {

void AddOutputOptions(CLI::App* command, OutputPlan& plan) {
  for (const OutputOption& o : CommandOutputs(plan.command)) {
    command->add_option(o.option, plan.*o.path, o.help)->type_name(o.type_name);
  }
}

}  // namespace flumex
