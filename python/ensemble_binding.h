// flumex.ensemble and flumex.Ensemble: the uncertainty ensemble of a data
// set, its percentile bands and flooding probabilities as NumPy arrays.
#pragma once

#include <pybind11/pybind11.h>

namespace flumex::python {

void BindEnsemble(pybind11::module_& module);

}  // namespace flumex::python
