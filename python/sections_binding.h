// flumex.sections_from_terrain: a data set cut from a terrain model and a
// river line, as `flumex sections` cuts it.
#pragma once

#include <pybind11/pybind11.h>

namespace flumex::python {

void BindSections(pybind11::module_& module);

}  // namespace flumex::python
