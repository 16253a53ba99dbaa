// Flood maps as Python calls: a study's or an ensemble's answers mapped on
// the terrain through the study floor's map writer, as `flumex run --map`
// and `flumex ensemble --map` write them.
#include "python/map_binding.h"

#include <pybind11/numpy.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "export/map_json.h"
#include "export/results_json.h"
#include "maps/map_grid_values.h"
#include "python/ensemble_binding.h"
#include "python/python_values.h"
#include "python/result_objects.h"
#include "python/study_binding.h"
#include "study/output_plan.h"
#include "study/write_study.h"

namespace flumex::python {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// Maps the answers of a study or an ensemble on the terrain in one Python call. MapCall first
// turns its arguments into C++ values: MappedArgument finds the study behind the Python object and
// MapPlan fills and checks an OutputPlan. It then releases the interpreter lock, writes the maps
// and, when asked, reads the GeoTIFFs back into plain vectors. With the lock held again it raises
// what failed or builds the summary dict and its arrays. Code between release and return of the
// lock must not touch a Python object.
constexpr const char* kFunction = "map";
constexpr double kLargestOption =
    1000;  // the command's bound of --warning-delay and --arrival-depth

// What is mapped: the study holding the answers, and how the command would
// plan it.
struct MappedStudy {
  // Not owned: it points into the study held by the Python object passed to map(), which the
  // caller's reference keeps alive during the call.
  const Study* study = nullptr;
  StudyCommand command = StudyCommand::kRun;
  ExportUnits units = ExportUnits::kUs;  // the units when none are asked for
};

// Tells the two classes apart by isinstance, so the cast that follows cannot fail. The units come
// along as the fallback for units=None.
MappedStudy MappedArgument(py::handle value) {
  if (py::isinstance<PyStudy>(value)) {
    const PyStudy& s = value.cast<const PyStudy&>();
    return {&s.study(), StudyCommand::kRun, s.units};
  }
  if (py::isinstance<PyEnsemble>(value)) {
    const PyEnsemble& e = value.cast<const PyEnsemble&>();
    // Found out before anything is planned or written, so that the message can name the option to
    // run the ensemble with.
    if (e.values->study.ensemble->member_max_elevation_ft.empty()) {
      Raise(PyExc_ValueError, Argument(kFunction, "study") +
                                  ": the ensemble kept no members' water surfaces; run it with "
                                  "flumex.ensemble(..., map_surfaces=True)");
    }
    return {&e.values->study, StudyCommand::kEnsemble, e.units};
  }
  RaiseWrongType(value, Argument(kFunction, "study"), "a flumex.Study or a flumex.Ensemble");
}

// None and an empty str both end as the empty string, which the plan's paths use for "not given".
std::string OptionalPath(py::handle value, const char* name) {
  return value.is_none() ? std::string() : PathArgument(value, Argument(kFunction, name));
}

// RealArgument has already refused NaN, which would pass both comparisons below. The two ends are
// allowed: 0 and 1000 pass, -0.5 and 1000.5 raise ValueError.
double BoundedReal(py::handle value, const char* name, const char* unit) {
  const std::string what = Argument(kFunction, name);
  const double number = RealArgument(value, what);
  if (number < 0 || number > kLargestOption) {
    Raise(PyExc_ValueError, what + " must be from 0 to 1000 " + unit);
  }
  return number;
}

// The plan of the command's --map and its options.
OutputPlan MapPlan(const MappedStudy& mapped, py::handle geometry, py::handle dem, py::handle out,
                   py::handle structures, py::handle population_field, py::handle warning_delay,
                   py::handle arrival_depth, py::handle units) {
  OutputPlan plan;
  plan.command = mapped.command;
  plan.data_set = mapped.study->data_set_path;
  plan.units = units.is_none() ? mapped.units : UnitsArgument(units, kFunction);
  plan.map_dir = PathArgument(out, Argument(kFunction, "out"));
  // PathArgument lets these two texts through, as they are ordinary strs, so they are refused
  // here.
  if (plan.map_dir.empty() || plan.map_dir == "-") {
    Raise(PyExc_ValueError, Argument(kFunction, "out") + " must name a folder");
  }
  plan.map.geometry_path = OptionalPath(geometry, "geometry");
  // The default geometry is found from the data set's path, so when that is empty too there is
  // nothing to look beside.
  if (plan.map.geometry_path.empty() && plan.data_set.empty()) {
    Raise(PyExc_ValueError, Argument(kFunction, "geometry") +
                                " must be given for a data set that was not read from a file");
  }
  plan.map.dem_path = OptionalPath(dem, "dem");
  plan.map.structures_path = OptionalPath(structures, "structures");
  plan.map.population_field =
      TextArgument(population_field, Argument(kFunction, "population_field"));
  plan.map.warning_delay_h = BoundedReal(warning_delay, "warning_delay", "hours");
  // Left unset for None, because the default depends on the units. A given number is stored
  // unconverted: 2 means 2 ft, or 2 m with units='si', and the bound of 1000 applies to it in
  // either unit.
  if (!arrival_depth.is_none()) {
    plan.map_arrival_depth = BoundedReal(arrival_depth, "arrival_depth", "ft (m with units='si')");
  }
  // Comes last, when the plan is complete, since the check takes the plan as a whole.
  const PlanFault fault = CheckOutputPlan(plan);
  if (!fault.ok()) Raise(PyExc_ValueError, std::string(kFunction) + "(): " + fault.message);
  return plan;
}

// Every grid an answer wrote, read back, by its name without ".tif"; the
// GDAL geotransform of the first.
struct AnswerGrids {
  // In the order of the answer's files, which decides whose frame gives the geotransform.
  std::vector<std::pair<std::string, maps::MapGridValues>> grids;
  // Empty while reading goes well. The failure is kept as text because it happens without the
  // interpreter lock, where no Python exception may be raised.
  std::string error;
};

AnswerGrids ReadAnswerGrids(const maps::MapAnswer& answer) {
  AnswerGrids read;
  for (const std::string& file : answer.files) {
    const std::filesystem::path path(file);
    // An answer's other files are passed over; the comparison is exact, so ".TIF" would be passed
    // over too.
    if (path.extension() != ".tif") continue;
    auto values = maps::ReadMapGridValues(file, read.error);
    // Stops at the first grid that cannot be read. The grids read before it stay in the result,
    // but MapCall raises on the error and does not use them.
    if (!values) return read;
    // The stem drops folder and extension: "out/depth.tif" is stored as "depth".
    read.grids.emplace_back(path.stem().string(), std::move(*values));
  }
  return read;
}

py::dict GridArrays(const AnswerGrids& read) {
  py::dict grids;
  for (const auto& [name, values] : read.grids) {
    // Shape is (rows, cols) in NumPy's default row-major order, so the cells must lie row after
    // row, rows * cols of them, for the flat copy below. The array has its own memory and outlives
    // the C++ values.
    py::array_t<float> cells(
        {static_cast<py::ssize_t>(values.frame.rows), static_cast<py::ssize_t>(values.frame.cols)});
    std::copy(values.cells.begin(), values.cells.end(), cells.mutable_data());
    grids[Text(name)] = cells;
  }
  return grids;
}

py::tuple GeoTransform(const terrain::GridFrame& f) {
  // GDAL's order: x origin, cell width, rotation, y origin, rotation, cell height. The height is
  // negative because rows run southward: with x0 = 500, y0 = 2000 and 10 by 10 cells, row 2,
  // column 3 starts at x = 530, y = 1980.
  return py::make_tuple(f.x0, f.dx, 0.0, f.y0, 0.0, -f.dy);
}

py::object MapCall(py::handle mapped_value, py::handle geometry, py::handle dem, py::handle out,
                   py::handle structures, py::handle population_field, py::handle warning_delay,
                   py::handle arrival_depth, py::handle units, py::handle grids) {
  const MappedStudy mapped = MappedArgument(mapped_value);
  const OutputPlan plan = MapPlan(mapped, geometry, dem, out, structures, population_field,
                                  warning_delay, arrival_depth, units);
  const bool with_grids = BoolArgument(grids, Argument(kFunction, "grids"));
  // These three are declared outside the block below so that the results outlast the stretch
  // without the lock.
  std::ostringstream err;
  std::optional<maps::MapResult> map;
  std::vector<AnswerGrids> read;
  {
    py::gil_scoped_release unlocked;
    map = WriteStudyMaps(*mapped.study, plan, err);
    if (map && with_grids) {
      // One entry per answer, in the answers' order, so that index k below means the same answer
      // in both lists.
      for (const maps::MapAnswer& answer : map->answers) read.push_back(ReadAnswerGrids(answer));
    }
  }
  if (!map) {
    std::string message = err.str();
    while (!message.empty() && message.back() == '\n') message.pop_back();
    Raise(PyExc_OSError, message);
  }
  // As json.load reads the command's file: each number the shortest decimal
  // that reads back to the program's 32-bit value.
  py::dict summary = PythonValue(Json::parse(JsonText(MapJson(*map, plan.units))));
  if (!with_grids) return summary;
  // The summary's own list, not a copy, as is each dict taken from it below; what is added to them
  // therefore shows in the returned summary.
  py::list answers = summary["answers"];
  for (std::size_t k = 0; k < read.size(); ++k) {
    // Raised only here, where the lock is held again; the maps written by then stay in the folder.
    if (!read[k].error.empty()) Raise(PyExc_OSError, read[k].error);
    py::dict answer = answers[k];
    answer["grids"] = GridArrays(read[k]);
    // An answer without a GeoTIFF gets an empty "grids" and no "geotransform".
    if (!read[k].grids.empty())
      answer["geotransform"] = GeoTransform(read[k].grids[0].second.frame);
  }
  return summary;
}

}  // namespace

void BindMap(py::module_& module) {
  // Everything after study is taken by keyword only, which lets out stand without a default behind
  // arguments that have one.
  module.def("map", &MapCall, "study"_a, py::kw_only(), "geometry"_a = py::none(),
             "dem"_a = py::none(), "out"_a, "structures"_a = py::none(),
             "population_field"_a = "population", "warning_delay"_a = 0.0,
             "arrival_depth"_a = py::none(), "units"_a = py::none(), "grids"_a = false,
             R"(Maps a study's answers on the terrain into the folder out, as
`flumex run --map out` (a flumex.Study: its classic answer, and its dynamic
answer when it was routed) or `flumex ensemble --map out` (a flumex.Ensemble
run with map_surfaces=True: the probability of inundation) write them, the
same files with the same options: geometry, the data set's geometry
GeoPackage (default: the .geo.gpkg beside the data set it was read from);
dem, the terrain (default: the one the geometry names); structures, points
of the people at risk (any vector file) with their count in
population_field; warning_delay, hours from the start of the breach to the
warning; arrival_depth, the depth at which the flood has arrived (ft, or m
with units='si'; default 1 ft or 0.3 m); units, 'us' or 'si' for the grids
and the summary (default: the study's or the ensemble's). Returns the summary, the JSON's
"map" object as a dict (docs/maps.md): for each answer its folder, files,
wet cells, flooded area and the people at risk by hazard class and warning
category. With grids=True each answer also holds "grids", every GeoTIFF it
wrote as a float32 array by name (rows from the north, NaN where the grid
holds NoData: dry cells), and "geotransform", GDAL's six numbers of their
cells. A file that cannot be read or written raises OSError with the
program's message. Releases the interpreter lock while it maps.)");
}

}  // namespace flumex::python
