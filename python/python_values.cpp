// Texts and checked arguments of the Python module.
#include "python/python_values.h"

#include <cmath>

namespace flumex::python {

// Turns Python arguments into checked C++ values, and program bytes into str. A checker tests the
// type first, then converts through the C API, passing on an error Python has set, and last checks
// the range. All of this needs the interpreter lock. Text and TextArgument use the same
// surrogateescape rule, so a stray byte 0xE9 becomes U+DCE9 in Python and 0xE9 again on the way
// back.
py::str Text(std::string_view bytes) {
  PyObject* text =
      PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "surrogateescape");
  if (text == nullptr) throw py::error_already_set();
  return py::reinterpret_steal<py::str>(text);
}

std::string Argument(const char* function, const char* name) {
  return std::string(function) + "(): argument '" + name + "'";
}

void Raise(PyObject* type, const std::string& message) {
  // The error must be set first: error_already_set picks up the pending Python error when it is
  // constructed.
  PyErr_SetString(type, message.c_str());
  throw py::error_already_set();
}

void RaiseWrongType(py::handle value, const std::string& what, const char* kind) {
  std::string type = py::str(py::type::handle_of(value).attr("__name__"));
  Raise(PyExc_TypeError, what + " must be " + kind + ", not " + type);
}

namespace {

// NumPy's scalars (a comparison of arrays gives numpy.bool_, an element of a
// float32 array numpy.float32).
bool IsNumpyScalarOfKind(py::handle value, char kind) {
  if (!py::hasattr(value, "dtype") || !py::hasattr(value, "shape")) return false;
  // A scalar has the shape (), of length 0; a one-element array has (1,) and is refused.
  if (py::len(value.attr("shape")) != 0) return false;
  std::string k = py::str(value.attr("dtype").attr("kind"));
  return k.size() == 1 && k[0] == kind;
}

}  // namespace

bool BoolArgument(py::handle value, const std::string& what) {
  if (PyBool_Check(value.ptr()) != 0) return value.ptr() == Py_True;
  if (IsNumpyScalarOfKind(value, 'b')) return value.cast<bool>();
  RaiseWrongType(value, what, "a bool");
}

long long IntegerArgument(py::handle value, const std::string& what) {
  // Python's bool is a subclass of int and passes the index check, so it has to be excluded by
  // name.
  if (PyBool_Check(value.ptr()) != 0 || PyIndex_Check(value.ptr()) == 0 ||
      IsNumpyScalarOfKind(value, 'b')) {
    RaiseWrongType(value, what, "an int");
  }
  auto integer = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!integer) throw py::error_already_set();
  // A value such as 2**63 sets the flag instead of a Python error, and is reported as ValueError
  // with the argument's name.
  int overflow = 0;
  long long result = PyLong_AsLongLongAndOverflow(integer.ptr(), &overflow);
  if (overflow != 0) Raise(PyExc_ValueError, what + " is out of range");
  return result;
}

double RealArgument(py::handle value, const std::string& what) {
  const bool number = PyFloat_Check(value.ptr()) != 0 || PyLong_Check(value.ptr()) != 0 ||
                      IsNumpyScalarOfKind(value, 'f') || IsNumpyScalarOfKind(value, 'i') ||
                      IsNumpyScalarOfKind(value, 'u');
  if (!number || PyBool_Check(value.ptr()) != 0) RaiseWrongType(value, what, "a number");
  double result = PyFloat_AsDouble(value.ptr());
  // -1.0 is both a valid number and the C API's failure value; only a pending error tells them
  // apart, as for 10**400, which no double can hold.
  if (result == -1.0 && PyErr_Occurred() != nullptr) throw py::error_already_set();
  if (!std::isfinite(result)) Raise(PyExc_ValueError, what + " must be a finite number");
  return result;
}

std::string TextArgument(py::handle value, const std::string& what) {
  if (PyUnicode_Check(value.ptr()) == 0) RaiseWrongType(value, what, "a str");
  auto bytes = py::reinterpret_steal<py::bytes>(
      PyUnicode_AsEncodedString(value.ptr(), "utf-8", "surrogateescape"));
  if (!bytes) throw py::error_already_set();
  return bytes.cast<std::string>();
}

std::string PathArgument(py::handle value, const std::string& what) {
  if (PyUnicode_Check(value.ptr()) == 0 && !py::hasattr(value, "__fspath__")) {
    RaiseWrongType(value, what, "a str or os.PathLike");
  }
  auto path = py::reinterpret_steal<py::object>(PyOS_FSPath(value.ptr()));
  if (!path) throw py::error_already_set();
  // An os.PathLike may return bytes from __fspath__; those are refused like any other wrong type.
  if (PyUnicode_Check(path.ptr()) == 0) RaiseWrongType(value, what, "a str or os.PathLike");
  auto bytes = py::reinterpret_steal<py::bytes>(PyUnicode_EncodeFSDefault(path.ptr()));
  if (!bytes) throw py::error_already_set();
  return bytes.cast<std::string>();
}

}  // namespace flumex::python
