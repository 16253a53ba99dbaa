// flumex.ensemble and flumex.Ensemble: the uncertainty ensemble of a data
// set, its percentile bands and flooding probabilities as NumPy arrays.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "export/export_units.h"
#include "python/study_calls.h"

namespace flumex::python {

// An ensemble as Python sees it, never changed once made.
struct PyEnsemble {
  std::shared_ptr<const EnsembleValues> values;
  ExportUnits units = ExportUnits::kUs;  // of its table, JSON, CSV and files
  const EnsembleResult& r() const { return *values->study.ensemble; }
};

void BindEnsemble(pybind11::module_& module);

}  // namespace flumex::python
