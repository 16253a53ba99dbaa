// flumex.Study and the functions that make one: run and breach_check; and
// flumex.DataSetError, raised with every fault of a refused data set.
#pragma once

#include <pybind11/pybind11.h>

#include <ctime>
#include <memory>
#include <span>
#include <string>

#include "export/results_json.h"
#include "python/data_set_binding.h"
#include "python/study_calls.h"
#include "study/output_plan.h"
#include "study/write_study.h"

namespace flumex::python {

// A study as Python sees it: its values, never changed once made, and the
// units its data are given in.
struct PyStudy {
  std::shared_ptr<const StudyValues> values;
  ExportUnits units = ExportUnits::kUs;
  std::time_t made = 0;  // when the study was made, as its summary shows it

  const flumex::Study& study() const { return values->study; }
  // The outputs of a command for this study: a report written to a file,
  // the data in the study's units.
  OutputPlan Plan(StudyCommand command = StudyCommand::kRun) const {
    OutputPlan plan;
    plan.command = command;
    plan.report = "report";
    plan.units = units;
    plan.data_set = study().data_set_path;
    return plan;
  }
  const dynamic::DynamicResult* Routed() const {
    return study().dynamic ? &*study().dynamic : nullptr;
  }
  // The JSON document as the command writes it, read back.
  Json Document() const { return Json::parse(StudyJsonText(study(), Plan())); }
};

void BindStudy(pybind11::module_& module);

// The data_set argument of a function, or TypeError naming it.
const DataSetValue& DataSetArgument(pybind11::handle value, const char* function);

// The units argument of a function ('us' or 'si'), or TypeError or
// ValueError naming it.
ExportUnits UnitsArgument(pybind11::handle value, const char* function);

// One output a write() call may name: its argument, and where the plan
// keeps the file's name.
struct OutputArgument {
  const char* name;
  pybind11::handle value;  // None: not asked for
  std::string OutputPlan::*path;
};

// Puts the file each output argument names into the plan; TypeError naming
// the argument when it is not a path, ValueError when it names no file.
void PlanOutputs(OutputPlan& plan, std::span<const OutputArgument> outputs, const char* function);

// Writes the outputs of the plan from the study; ValueError when the plan
// breaks a rule about outputs, OSError with the program's messages when an
// output cannot be written (a dynamic answer that stopped or cannot be
// trusted is written, and told in the study's warnings).
void WriteOutputs(const Study& study, const OutputPlan& plan, const char* function);

// Raises flumex.DataSetError with the failure's message and faults.
[[noreturn]] void RaiseDataSetError(const DataSetFailure& failure);

}  // namespace flumex::python
