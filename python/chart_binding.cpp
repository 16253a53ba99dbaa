// Charts of a script's figures.
#include "python/chart_binding.h"

#include <pybind11/numpy.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plots/chart_files.h"
#include "python/python_values.h"

namespace flumex::python {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// Binds write_chart, which turns Python arguments into plain C++ values, checks them, and has the
// chart layer draw one x-y line chart into a PNG file. Numbers and Title do the checking and raise
// Python errors that name the argument at fault. The drawing runs in a callback handed to
// WriteChartFiles with the interpreter lock released, so everything it reads must already be C++
// data by then.
constexpr const char* kFunction = "write_chart";
// Title's error message spells this number out, so the two change together.
constexpr std::size_t kMaxTitle = 70;  // characters a chart title holds
// Colour indices of the plot screens' palette for the series, in order.
constexpr std::int32_t kSeriesColours[] = {14, 11, 10, 12, 13, 9, 15, 7};
constexpr std::int32_t kWhite = 15;
constexpr std::int32_t kTextEntry = 15;  // palette entry of titles and axes
// Must not exceed the entries of kSeriesColours, which is indexed by series number; the error text
// for series also names the 8.
constexpr std::size_t kMaxSeries = 8;

// Converts any sequence NumPy accepts into a float vector. The result is a copy, so it can be used
// later without the interpreter lock.
std::vector<float> Numbers(py::handle value, const std::string& what) {
  py::object numpy = py::module_::import("numpy");
  py::array_t<float, py::array::c_style | py::array::forcecast> array;
  try {
    // A number beyond the range of float32 turns infinite here, which is why the finite check
    // comes after the conversion.
    array = numpy.attr("asarray")(value, "dtype"_a = "float32");
  } catch (const py::error_already_set&) {
    RaiseWrongType(value, what, "a sequence of numbers");
  }
  // A single number arrives as an array of 0 dimensions and a nested list as one of 2, so both are
  // refused here along with rows of fewer than 2 numbers.
  if (array.ndim() != 1 || array.size() < 2) {
    Raise(PyExc_ValueError, what + " must hold one row of 2 numbers or more");
  }
  std::vector<float> numbers(array.data(), array.data() + array.size());
  for (float v : numbers) {
    if (!std::isfinite(v)) Raise(PyExc_ValueError, what + " must hold finite numbers");
  }
  return numbers;
}

std::string Title(py::handle value, const char* name) {
  std::string title = TextArgument(value, Argument(kFunction, name));
  if (title.size() > kMaxTitle) {
    Raise(PyExc_ValueError, Argument(kFunction, name) + " holds at most 70 characters");
  }
  return title;
}

}  // namespace

void BindChart(py::module_& module) {
  module.def(
      "write_chart",
      [](py::handle path, py::handle x, py::handle series, py::handle title, py::handle x_title,
         py::handle y_title) {
        const std::string file = PathArgument(path, Argument(kFunction, "path"));
        const std::vector<float> xs = Numbers(x, Argument(kFunction, "x"));
        // The type test comes first so that the length is asked only of a dict; the inner test
        // then picks between the type error and the count error.
        if (!py::isinstance<py::dict>(series) || py::len(series) == 0 ||
            py::len(series) > kMaxSeries) {
          if (!py::isinstance<py::dict>(series)) {
            RaiseWrongType(series, Argument(kFunction, "series"), "a dict of label: values");
          }
          Raise(PyExc_ValueError, Argument(kFunction, "series") + " must hold 1 to 8 series");
        }
        std::vector<std::string> labels;
        std::vector<float> ys;
        // A dict iterates in insertion order, so the script's order of series decides their
        // colours. The label is stored before its values are converted so that the errors below
        // can quote it.
        for (auto [label, values] : series.cast<py::dict>()) {
          labels.push_back(TextArgument(label, Argument(kFunction, "series") + " label"));
          std::vector<float> row =
              Numbers(values, Argument(kFunction, "series") + " '" + labels.back() + "'");
          if (row.size() != xs.size()) {
            Raise(PyExc_ValueError, Argument(kFunction, "series") + " '" + labels.back() +
                                        "' must hold as many numbers as x");
          }
          // The rows lie end to end: with 3 points per series, the second series starts at ys[3].
          ys.insert(ys.end(), row.begin(), row.end());
        }
        std::vector<float> xs_rows;
        for (std::size_t k = 0; k < labels.size(); ++k) {
          // The x values are repeated once per series to give xs_rows the same layout as ys: 2
          // series of 3 points make 6 numbers in each.
          xs_rows.insert(xs_rows.end(), xs.begin(), xs.end());
        }
        const std::string main_title = Title(title, "title");
        const std::string x_axis = Title(x_title, "x_title");
        const std::string y_axis = Title(y_title, "y_title");
        const std::filesystem::path target(file);
        // The path is split into folder and file name: "out/a.png" gives "out" and "a.png", and a
        // bare "a.png" gives "." as its folder.
        const std::string dir =
            target.has_parent_path() ? target.parent_path().string() : std::string(".");
        const std::string name = target.filename().string();
        const auto n = static_cast<std::int32_t>(xs.size());
        // The chart keeps a pointer into name, and the callback refers to the locals above, so all
        // of them must stay alive until WriteChartFiles returns.
        const ChartFile chart{name.c_str(), [&](ChartLibrary& charts) {
                                charts.ChartReset();
                                ChartPalette palette = charts.ChartPaletteGet();
                                for (std::size_t k = 0; k < labels.size(); ++k) {
                                  // Series k takes entry k + 1, so 8 series fill entries 1 to 8
                                  // and leave entry 15 to the text.
                                  palette[k + 1].color = kSeriesColours[k];
                                }
                                palette[kTextEntry].color = kWhite;
                                charts.ChartPaletteSet(palette);
                                ChartEnv env;
                                charts.ChartPrepare(env, kChartTypeXY, kChartStyleLines);
                                env.main_title.title = main_title;
                                ColourChartText(env, kTextEntry);
                                env.x_axis.axis_title.title = x_axis;
                                env.y_axis.axis_title.title = y_axis;
                                env.legend.place = kLegendBelow;
                                return charts.ChartXYSeries(
                                           env, xs_rows.data(), ys.data(),
                                           static_cast<std::int32_t>(labels.size()), n, n,
                                           labels) == kChartDrawn;
                              }};
        std::vector<std::string> written;
        std::string error;
        bool ok = false;
        {
          // Other Python threads may run while the chart is drawn and written. The inner block
          // ends before Raise, because raising a Python error needs the lock again.
          py::gil_scoped_release unlocked;
          ok = WriteChartFiles(dir, std::span<const ChartFile>(&chart, 1), written, error);
        }
        if (!ok) Raise(PyExc_OSError, error);
      },
      "path"_a, "x"_a, "series"_a, "title"_a = "", "x_title"_a = "", "y_title"_a = "",
      R"(Writes an x-y line chart as a PNG file (640 x 350, the plot screens'
sixteen colours), drawn by the program's chart layer: x the values along
the horizontal axis, series a dict of up to 8 labels and their values (as
many as x), titles of at most 70 characters. The axes are scaled to the
values. Raises OSError when the file cannot be written.)");
}

}  // namespace flumex::python
