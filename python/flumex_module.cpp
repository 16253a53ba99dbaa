// The flumex Python module: data sets, studies and their outputs.
#include <pybind11/pybind11.h>

#include "flumex_version.h"
#include "python/chart_binding.h"
#include "python/data_set_binding.h"
#include "python/ensemble_binding.h"
#include "python/map_binding.h"
#include "python/result_objects.h"
#include "python/sections_binding.h"
#include "python/study_binding.h"

// Builds the module when Python first imports it: docstring and version first, then one binder
// after another adds its classes and functions to the same module object. The code behind them
// later looks up Warning, DataSetError and read_data_set as attributes of the imported flumex
// module, so these names must stay set once the binders have run.
PYBIND11_MODULE(flumex, module) {
  module.doc() = R"(FLUMEX, dam-break flood forecasting, as a Python module.

read_data_set(path) reads a data set file into a DataSet; run(data_set)
computes its study (the breach, every cross section, warnings, and on
request the dynamic-wave answer); Study.write() writes the same report,
JSON, CSV, HTML and plots as the flumex command, and map(study, out=...)
the same flood maps on the terrain. The computation releases
the interpreter lock, so studies run in parallel on threads. See
docs/python.md.)";
  module.attr("__version__") = flumex::kFlumexVersion;
  flumex::python::BindDataSet(module);
  flumex::python::BindResultObjects(module);
  flumex::python::BindStudy(module);
  flumex::python::BindEnsemble(module);
  flumex::python::BindChart(module);
  flumex::python::BindSections(module);
  flumex::python::BindMap(module);
}
