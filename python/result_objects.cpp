// Results as Python objects.
#include "python/result_objects.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>

#include "python/python_values.h"

namespace flumex::python {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// Makes Python objects of computed values. PythonValue walks a JSON value recursively and asks
// IsNumbers whether a list becomes an array: [1, null] does, while [] and [null, null] hold no
// number and stay lists. ColumnArrays evaluates the section columns and picks one dtype for each
// from its cells. WarningObject creates instances of the class that BindResultObjects puts on the
// module, so the binding must have run before it. All of them need the interpreter lock.
bool IsNumbers(const Json& list) {
  if (list.empty()) return false;
  bool any_number = false;
  for (const Json& item : list) {
    if (item.is_number()) {
      any_number = true;
    } else if (!item.is_null()) {
      return false;
    }
  }
  return any_number;
}

}  // namespace

py::object PythonValue(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
    // A discarded value, like a binary one below, has no counterpart here and becomes None.
    case Json::value_t::discarded:
      return py::none();
    case Json::value_t::boolean:
      return py::bool_(value.get<bool>());
    case Json::value_t::number_integer:
      return py::int_(value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return py::int_(value.get<std::uint64_t>());
    case Json::value_t::number_float:
      return py::float_(value.get<double>());
    case Json::value_t::string:
      return Text(value.get_ref<const std::string&>());
    case Json::value_t::binary:
      return py::none();
    case Json::value_t::object: {
      py::dict dict;
      // Recurses, so nested objects and lists follow the same rules at any depth.
      for (const auto& [key, item] : value.items()) dict[Text(key)] = PythonValue(item);
      return dict;
    }
    case Json::value_t::array: {
      // Integers in such a list become doubles: [1, 2] gives array([1.0, 2.0]), although a single
      // 1 outside a list stays an int.
      if (IsNumbers(value)) {
        py::array_t<double> numbers(static_cast<py::ssize_t>(value.size()));
        double* out = numbers.mutable_data();
        for (const Json& item : value) {
          *out++ = item.is_null() ? std::numeric_limits<double>::quiet_NaN() : item.get<double>();
        }
        return numbers;
      }
      py::list list;
      for (const Json& item : value) list.append(PythonValue(item));
      return list;
    }
  }
  // Not reached for the types listed above; it gives the function a result after the switch.
  return py::none();
}

py::dict ColumnArrays(const std::vector<SectionColumn>& columns, std::size_t rows) {
  py::dict table;
  const auto n = static_cast<py::ssize_t>(rows);
  for (const SectionColumn& column : columns) {
    // The dtype is known only after the whole column has been seen, so the cells are evaluated
    // once, kept, and converted in a second pass.
    std::vector<CellValue> cells;
    cells.reserve(rows);
    // One text is enough to make a text column, whereas a count column needs an integer in every
    // row; a single null turns it into floats.
    bool texts = false, counts = true;
    for (std::size_t k = 0; k < rows; ++k) {
      cells.push_back(column.value(k));
      texts = texts || std::holds_alternative<std::string>(cells.back());
      counts = counts && std::holds_alternative<std::int64_t>(cells.back());
    }
    py::object array;
    if (texts) {
      py::list objects;
      for (const CellValue& cell : cells) {
        const auto* text = std::get_if<std::string>(&cell);
        // In a text column whatever is not a text becomes None.
        objects.append(text != nullptr ? py::object(Text(*text)) : py::object(py::none()));
      }
      // The object dtype is asked for because NumPy would otherwise store a list of strs as
      // fixed-width text.
      array = py::module_::import("numpy").attr("array")(objects, "dtype"_a = "object");
    } else if (counts && rows > 0) {
      py::array_t<std::int64_t> integers(n);
      for (py::ssize_t k = 0; k < n; ++k) {
        integers.mutable_at(k) = std::get<std::int64_t>(cells[static_cast<std::size_t>(k)]);
      }
      array = std::move(integers);
    } else {
      py::array_t<float> reals(n);
      for (py::ssize_t k = 0; k < n; ++k) {
        const CellValue& cell = cells[static_cast<std::size_t>(k)];
        // Starts as NaN and is replaced when the cell holds a number: the cells 3, null, 2.5 give
        // 3.0, NaN, 2.5.
        float v = std::numeric_limits<float>::quiet_NaN();
        if (const auto* f = std::get_if<float>(&cell)) v = *f;
        if (const auto* i = std::get_if<std::int64_t>(&cell)) v = static_cast<float>(*i);
        reals.mutable_at(k) = v;
      }
      array = std::move(reals);
    }
    table[Text(column.CsvName())] = array;
  }
  return table;
}

py::object WarningObject(const Warning& warning, bool metric) {
  py::dict values;
  for (const auto& [name, value] : warning.values) values[Text(name)] = value;
  // Fetches the class from the loaded module at each call, so no Python object has to live in a
  // C++ static.
  return py::module_::import("flumex").attr("Warning")(
      Text(warning.code), Text(WarningLevelName(warning.level)), values,
      Text(SentenceIn(warning, metric)), Text(warning.classic));
}

void BindResultObjects(py::module_& module) {
  // A small value class of Python itself: fields by name, equality, repr.
  py::object dataclasses = py::module_::import("dataclasses");
  py::dict fields;
  // Frozen means the fields cannot be reassigned; the dict in values is still an ordinary dict.
  py::object warning = dataclasses.attr("make_dataclass")(
      "Warning",
      py::make_tuple(py::make_tuple("code", py::type::of(py::str())),
                     py::make_tuple("level", py::type::of(py::str())),
                     py::make_tuple("values", py::type::of(py::dict())),
                     py::make_tuple("sentence", py::type::of(py::str())),
                     py::make_tuple("classic", py::type::of(py::str()))),
      "frozen"_a = true, "namespace"_a = fields);
  // Python looks a class up by its module and name, for example to unpickle an instance, so the
  // module must be the one that holds it.
  warning.attr("__module__") = "flumex";
  warning.attr("__doc__") =
      "A warning or notice of a study: code (stable, lower_snake, e.g. "
      "'breach_peak_submerged'), level ('notice', 'warning' or 'untrusted': the answer "
      "cannot be trusted), values (the figures it speaks of, units in their names), "
      "sentence (one plain sentence) and classic (the classic report's text, empty "
      "where the report prints none).";
  module.attr("Warning") = warning;
}

}  // namespace flumex::python
