// The values of a study as Python objects: a JSON document as dicts, lists
// and numbers (a list of numbers as a NumPy array), and a table of section
// columns as a dict of NumPy arrays under the CSV's names, ready for
// pandas.DataFrame.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <vector>

#include "core/warning.h"
#include "export/results_json.h"
#include "export/section_columns.h"

namespace flumex::python {

// null as None, objects as dicts in the document's order, numbers as int
// or float (the exact value computed), a list whose items are all numbers
// or null as a float64 array (null as NaN), other lists as lists.
pybind11::object PythonValue(const Json& value);

// One array per column: int64 for counts, float32 for computed values (NaN
// where the value is null, exactly the float the JSON and CSV write), object
// arrays of str (None where null) for texts.
pybind11::dict ColumnArrays(const std::vector<SectionColumn>& columns, std::size_t rows);

// flumex.Warning, bound once by BindResultObjects.
// The sentence in metric units when metric is true.
pybind11::object WarningObject(const Warning& warning, bool metric = false);

void BindResultObjects(pybind11::module_& module);

}  // namespace flumex::python
