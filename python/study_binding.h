// flumex.Study and the functions that make one: run and breach_check; and
// flumex.DataSetError, raised with every fault of a refused data set.
#pragma once

#include <pybind11/pybind11.h>

namespace flumex::python {

void BindStudy(pybind11::module_& module);

}  // namespace flumex::python
