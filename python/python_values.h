// Values crossing into Python: texts as the program holds them (bytes that
// are not UTF-8 kept by surrogate escapes, so they go back unchanged), and
// arguments checked one by one, so that a wrong type raises TypeError naming
// the argument.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace flumex::python {

namespace py = pybind11;

// The bytes as a Python str.
py::str Text(std::string_view bytes);

// The name of an argument in a message: "run(): argument 'dynamic'".
std::string Argument(const char* function, const char* name);

// The value as the C++ value, or TypeError "WHAT must be KIND, not TYPE"
// (what: an Argument or an attribute such as "DataSet.BW"). A bool is not
// taken for a number; a real must be finite (ValueError otherwise).
bool BoolArgument(py::handle value, const std::string& what);
long long IntegerArgument(py::handle value, const std::string& what);
double RealArgument(py::handle value, const std::string& what);
std::string TextArgument(py::handle value, const std::string& what);
// A str or an os.PathLike (pathlib.Path), in the file system's encoding.
std::string PathArgument(py::handle value, const std::string& what);

[[noreturn]] void RaiseWrongType(py::handle value, const std::string& what, const char* kind);

// Raises the Python exception of the type with the message.
[[noreturn]] void Raise(PyObject* type, const std::string& message);

}  // namespace flumex::python
