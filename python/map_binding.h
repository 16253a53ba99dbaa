// flumex.map: the flood maps of a study or an ensemble on the terrain, and
// their summary (and grids) as Python values.
#pragma once

#include <pybind11/pybind11.h>

namespace flumex::python {

void BindMap(pybind11::module_& module);

}  // namespace flumex::python
