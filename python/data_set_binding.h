// flumex.DataSet: one dam, its reservoir and its cross sections, with the
// fields of the cards as attributes and the sections' values as NumPy arrays
// that write through to the data set.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "dataset/dam_data_set.h"

namespace flumex::python {

// A data set as Python holds it: the cards' values and where they came from.
struct DataSetValue {
  DamDataSet ds;
  std::string source;  // the file read, empty for a data set made in Python
  // The file's text and the values its cards gave: while the values are
  // those, a study reads the file's own text (its identifiers, and values
  // the writer's columns could not hold); once edited, the cards the
  // values write.
  std::string file_text;
  DamDataSet file_values;
};

// The cards a study of the data set reads.
std::string StudyCards(const DataSetValue& value);

void BindDataSet(pybind11::module_& module);

// The data set's cards as its file holds them.
std::string DataSetCards(const DamDataSet& ds);

}  // namespace flumex::python
