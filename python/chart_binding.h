// flumex.write_chart: x-y line charts of a script's own figures (a sweep of
// studies, say) drawn by the program's chart layer as the plot screens draw
// theirs, written as PNG files.
#pragma once

#include <pybind11/pybind11.h>

namespace flumex::python {

void BindChart(pybind11::module_& module);

}  // namespace flumex::python
