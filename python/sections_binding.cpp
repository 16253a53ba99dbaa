// Sections cut from a terrain model, from Python.
#include "python/sections_binding.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "core/exit_status.h"
#include "python/python_values.h"
#include "study/sections_study.h"

namespace flumex::python {
namespace {

namespace py = pybind11;

// Turns the keywords of one Python call into the request of `flumex sections`, runs it and returns
// the data set it wrote. The bound function looks each keyword up in kOptions, has OptionText
// write the value as command-line text, and stores that text both in the request's field and in
// request.given under the option's name. The keyword levels is an integer and is handled apart.
// RunSections works without the interpreter lock on C++ values alone, and its exit status then
// decides which exception is raised.
constexpr const char* kFunction = "sections_from_terrain";

// A keyword of the function, the option of `flumex sections` it stands for
// and where the request keeps it.
struct SectionsOption {
  const char* keyword;
  // Also the key under which the text is entered in request.given.
  const char* option;
  // A pointer to member, so that one loop can fill whichever field the keyword belongs to.
  std::string SectionsRequest::*field;
};

// A new text option needs an entry here; if it names a file it must be listed in IsPathOption too,
// or a pathlib.Path would be refused.
constexpr SectionsOption kOptions[] = {
    {"dem", "--dem", &SectionsRequest::dem},
    {"z_units", "--z-units", &SectionsRequest::z_units},
    {"centerline", "--centerline", &SectionsRequest::centerline},
    {"from_dam", "--from-dam", &SectionsRequest::from_dam},
    {"length", "--length", &SectionsRequest::length},
    {"every", "--every", &SectionsRequest::every},
    {"stations", "--stations", &SectionsRequest::stations},
    {"cut_lines", "--cut-lines", &SectionsRequest::cut_lines},
    {"width", "--width", &SectionsRequest::width},
    {"top", "--top", &SectionsRequest::top},
    {"pool", "--pool", &SectionsRequest::pool},
    {"n", "--n", &SectionsRequest::n},
    {"landcover", "--landcover", &SectionsRequest::landcover},
    {"n_table", "--n-table", &SectionsRequest::n_table},
    {"volume", "--volume", &SectionsRequest::volume},
    {"surface_area", "--surface-area", &SectionsRequest::surface_area},
    {"dam_type", "--dam-type", &SectionsRequest::dam_type},
    {"breach_bottom", "--breach-bottom", &SectionsRequest::breach_bottom},
    {"breach_width", "--breach-width", &SectionsRequest::breach_width},
    {"failure_time", "--failure-time", &SectionsRequest::failure_time},
    {"non_breach_flow", "--non-breach-flow", &SectionsRequest::non_breach_flow},
    {"dam_name", "--dam-name", &SectionsRequest::dam_name},
    {"river_name", "--river-name", &SectionsRequest::river_name},
    {"poi_name", "--poi-name", &SectionsRequest::poi_name},
    {"poi_mile", "--poi-mile", &SectionsRequest::poi_mile},
    {"poi", "--poi", &SectionsRequest::poi},
    {"flood_depth", "--flood-depth", &SectionsRequest::flood_depth},
    {"out", "--out", &SectionsRequest::out},
    {"html", "--html", &SectionsRequest::html},
};

// The option's text as the command line would give it: a str as it is, a
// number as Python writes it, a path by its name; a sequence of numbers
// (stations, a point) joined by commas.
std::string OptionText(py::handle value, const std::string& what, bool path) {
  // Paths go first, since an os.PathLike fits none of the cases below.
  if (path) return PathArgument(value, what);
  if (PyUnicode_Check(value.ptr()) != 0) return TextArgument(value, what);
  // The bool test is needed because True passes PyLong_Check and would be written as "True".
  if (PyBool_Check(value.ptr()) == 0 &&
      (PyFloat_Check(value.ptr()) != 0 || PyLong_Check(value.ptr()) != 0)) {
    // Called only for its check, which refuses NaN and infinity; the text is made from the Python
    // value itself, so 100 stays "100".
    RealArgument(value, what);
    return py::str(value).cast<std::string>();
  }
  // A str is a sequence as well, and is caught above before it gets here.
  if (py::isinstance<py::sequence>(value)) {
    std::string joined;
    // [100, 250.5] becomes "100,250.5". One item that is no finite number raises, and an empty
    // sequence gives an empty text.
    for (py::handle item : value) {
      RealArgument(item, what + " item");
      joined += (joined.empty() ? "" : ",") + py::str(item).cast<std::string>();
    }
    return joined;
  }
  RaiseWrongType(value, what, "a str, a number or a sequence of numbers");
}

// Decides by the Python keyword, not by the option's name with its dashes.
bool IsPathOption(const std::string& keyword) {
  for (const char* path :
       {"dem", "centerline", "cut_lines", "landcover", "n_table", "out", "html"}) {
    if (keyword == path) return true;
  }
  return false;
}

}  // namespace

void BindSections(py::module_& module) {
  module.def(
      "sections_from_terrain",
      [](py::kwargs kwargs) {
        SectionsRequest request;
        for (auto [key, value] : kwargs) {
          const std::string keyword = py::str(key).cast<std::string>();
          // None counts as not given: the field keeps its default and request.given gets no entry.
          if (value.is_none()) continue;
          const std::string what = Argument(kFunction, keyword.c_str());
          if (keyword == "levels") {
            const long long levels = IntegerArgument(value, what);
            // Clamped so that the number fits an int, while request.given keeps it as typed: 5000
            // is stored as 1000 and entered as "5000".
            request.levels = static_cast<int>(std::clamp(levels, -1LL, 1000LL));
            request.given["--levels"] = std::to_string(levels);
            continue;
          }
          const SectionsOption* option = nullptr;
          // Keywords are unique in the table, so running on after a match changes nothing.
          for (const SectionsOption& o : kOptions) {
            if (keyword == o.keyword) option = &o;
          }
          // The function takes free keywords, so Python itself does not refuse a misspelt one;
          // this does, with the usual TypeError.
          if (option == nullptr) {
            Raise(PyExc_TypeError,
                  std::string(kFunction) + "(): an unexpected keyword argument '" + keyword + "'");
          }
          request.*option->field = OptionText(value, what, IsPathOption(keyword));
          request.given[option->option] = request.*option->field;
        }
        // Catches a missing out, out=None and out='' alike, before any work is done.
        if (request.out.empty()) {
          Raise(PyExc_TypeError, std::string(kFunction) + "(): argument 'out' is needed");
        }
        std::ostringstream out, err;
        int status = kExitSuccess;
        {
          py::gil_scoped_release unlocked;
          status = RunSections(request, out, err);
        }
        std::string message = err.str();
        while (!message.empty() && message.back() == '\n') message.pop_back();
        // A usage status means the options were at fault; any other status but success becomes
        // OSError.
        if (status == kExitUsage) Raise(PyExc_ValueError, message);
        if (status != kExitSuccess) Raise(PyExc_OSError, message);
        // Reads the file through the module's own function, so the result is the DataSet a user
        // would get by reading it, with the same errors.
        return py::module_::import("flumex").attr("read_data_set")(Text(request.out));
      },
      R"(Cuts the sections of a valley from a terrain model and a river line as
`flumex sections` does (docs/terrain.md), writes the data set file out (with
its geometry GeoPackage beside it, and the check sheet when html is given)
and returns it read as a DataSet. The keywords are the command's options
with '_' for '-': dem, z_units, centerline or from_dam with length, every,
stations, cut_lines, width, levels, top, pool, n, landcover, n_table,
volume, surface_area, dam_type, breach_bottom, breach_width, failure_time,
non_breach_flow, dam_name, river_name, poi_name, poi_mile, poi,
flood_depth, out, html. A length or elevation is a str with its unit
('100ft', '2mi') or a number in the command's bare unit; stations and a
point may be sequences of numbers. Options that contradict each other raise
ValueError; a terrain that gives no valley or a file that cannot be read or
written raises OSError with the program's messages.)");
}

}  // namespace flumex::python
