// flumex.DataSet: one dam, its reservoir and its cross sections, with the
// fields of the cards as attributes and the sections' values as NumPy arrays
// that write through to the data set.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "dataset/dam_data_set.h"

namespace flumex::python {

void BindDataSet(pybind11::module_& module);

// The data set's cards as its file holds them.
std::string DataSetCards(const DamDataSet& ds);

}  // namespace flumex::python
