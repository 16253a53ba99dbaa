// flumex.Study and the functions that make one: run and breach_check; and
// flumex.DataSetError, raised with every fault of a refused data set.
#pragma once

#include <pybind11/pybind11.h>

#include "python/data_set_binding.h"
#include "python/study_calls.h"
#include "study/output_plan.h"

namespace flumex::python {

void BindStudy(pybind11::module_& module);

// The data_set argument of a function, or TypeError naming it.
const DataSetValue& DataSetArgument(pybind11::handle value, const char* function);

// Writes the outputs of the plan from the study; ValueError when the plan
// breaks a rule about outputs, OSError with the program's messages when an
// output cannot be written (a dynamic answer that stopped or cannot be
// trusted is written, and told in the study's warnings).
void WriteOutputs(const Study& study, const OutputPlan& plan, const char* function);

// Raises flumex.DataSetError with the failure's message and faults.
[[noreturn]] void RaiseDataSetError(const DataSetFailure& failure);

}  // namespace flumex::python
