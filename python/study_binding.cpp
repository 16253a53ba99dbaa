// Studies as Python objects.
#include "python/study_binding.h"

#include <pybind11/stl.h>

#include <memory>
#include <sstream>
#include <string>

#include "core/exit_status.h"
#include "export/breach_results.h"
#include "export/dynamic_export.h"
#include "flumex_version.h"
#include "python/data_set_binding.h"
#include "python/python_values.h"
#include "python/result_objects.h"
#include "python/study_calls.h"
#include "report/html_report.h"
#include "report/html_text.h"
#include "report/report_file.h"
#include "study/output_plan.h"
#include "study/write_study.h"

namespace flumex::python {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// The message of a fault: its records without their carriage control, one
// line each, empty lines left out.
std::string FaultMessage(const DataSetFault& fault) {
  std::string message;
  for (const std::string& record : fault.records) {
    // Drops the first character, the carriage control. The test for an empty record is needed
    // because substr(1) throws on an empty string.
    std::string line = record.empty() ? record : record.substr(1);
    std::size_t first = line.find_first_not_of(' ');
    // A record of blanks only is left out; otherwise its leading blanks go, so "0  NO CARDS" gives
    // "NO CARDS".
    if (first == std::string::npos) continue;
    // The newline goes before each line but the first, so the message does not end in one.
    if (!message.empty()) message += "\n";
    message += line.substr(first);
  }
  return message;
}

dynamic::InflowKind InflowArgument(py::handle value, const char* function) {
  const std::string what = Argument(function, "inflow");
  // The comparison is exact: 'Breach' is refused.
  const std::string inflow = TextArgument(value, what);
  if (inflow == "breach") return dynamic::InflowKind::kBreach;
  if (inflow == "triangular") return dynamic::InflowKind::kTriangular;
  Raise(PyExc_ValueError, what + " must be 'breach' or 'triangular', not '" + inflow + "'");
}

// One of the choices, named by its identifier.
template <typename Enum, typename Id, std::size_t N>
Enum ChoiceArgument(py::handle value, const char* function, const char* name,
                    const std::array<Enum, N>& choices, Id id) {
  const std::string what = Argument(function, name);
  const std::string text = TextArgument(value, what);
  std::string names;
  // The names are gathered while searching. A match returns at once, so the list is complete just
  // when the error message below needs it.
  for (Enum choice : choices) {
    if (text == id(choice)) return choice;
    names += (names.empty() ? "'" : ", '") + std::string(id(choice)) + "'";
  }
  Raise(PyExc_ValueError, what + " must be one of " + names + ", not '" + text + "'");
}

std::optional<double> OptionalNumber(py::handle value, const char* function, const char* name) {
  // An empty optional keeps "not given" apart from a given 0.
  if (value.is_none()) return std::nullopt;
  return RealArgument(value, Argument(function, name));
}

PyStudy MakeStudy(const DataSetValue& data_set, const StudyRequest& request, ExportUnits units) {
  // The cards are taken while the interpreter is locked: the data set may
  // change on another thread once it is released.
  const std::string cards = StudyCards(data_set);
  // Copied under the lock for the same reason as the cards.
  const std::string name = data_set.source;
  // Filled completely before a Python object holds it, so no other thread can see a half-made
  // study.
  auto values = std::make_shared<StudyValues>();
  {
    py::gil_scoped_release unlocked;
    *values = StudyDataSet(cards, name, request);
  }
  // Waits until the lock is held again, because raising the error builds Python objects.
  if (values->failure) RaiseDataSetError(*values->failure);
  return PyStudy{std::move(values), units, ReportTime()};
}

}  // namespace

ExportUnits UnitsArgument(py::handle value, const char* function) {
  const std::string what = Argument(function, "units");
  // None is not accepted here; a caller whose units are optional, such as flumex.map, tests for it
  // first.
  const std::string units = TextArgument(value, what);
  if (units == "us") return ExportUnits::kUs;
  if (units == "si") return ExportUnits::kSi;
  Raise(PyExc_ValueError, what + " must be 'us' or 'si', not '" + units + "'");
}

void PlanOutputs(OutputPlan& plan, std::span<const OutputArgument> outputs, const char* function) {
  for (const OutputArgument& o : outputs) {
    // The plan keeps the path it already had, so a caller must clear any default that it does not
    // want written.
    if (o.value.is_none()) continue;
    const std::string what = Argument(function, o.name);
    // A reference into the plan through the pointer to member, so the assignment below changes the
    // plan itself.
    std::string& path = plan.*o.path;
    path = PathArgument(o.value, what);
    // The path is already stored at this point, but the exception makes the caller abandon the
    // plan.
    if (path == "-" || path.empty()) Raise(PyExc_ValueError, what + " must name a file");
  }
}

// Writes the outputs of the plan; OSError with the program's messages when
// one cannot be written (a dynamic answer that stopped or cannot be trusted
// is written, and told in the study's warnings, not here).
void WriteOutputs(const flumex::Study& study, const OutputPlan& plan, const char* function) {
  // Checked before the writer starts, so a plan that contradicts itself leaves no files behind.
  const PlanFault fault = CheckOutputPlan(plan);
  if (!fault.ok()) Raise(PyExc_ValueError, std::string(function) + "(): " + fault.message);
  std::ostringstream out, err;
  int status = kExitSuccess;
  {
    // Until the end of this block only the study, the plan and the two streams may be used, none
    // of which is a Python object.
    py::gil_scoped_release unlocked;
    status = WriteStudy(study, plan, out, err);
  }
  // Only these two statuses raise; with any other the call returns normally.
  if (status == kExitFailure || status == kExitPlotsNotWritten) {
    std::string message = err.str();
    // The console's messages about the data set come first; the writer's
    // own follow, one line each.
    const std::string& console = study.console_text;
    // Cut off only if the text really begins with it: with the console text "A\n", the messages
    // "A\nB\n" leave "B".
    if (message.compare(0, console.size(), console) == 0) message.erase(0, console.size());
    while (!message.empty() && message.back() == '\n') message.pop_back();
    Raise(PyExc_OSError, message);
  }
}

[[noreturn]] void RaiseDataSetError(const DataSetFailure& failure) {
  // Looked up on the module at each call, so BindDataSetError must have run before.
  py::object error_type = py::module_::import("flumex").attr("DataSetError");
  py::list faults;
  for (const DataSetFault& fault : failure.faults) {
    faults.append(py::make_tuple(Text(fault.reason), Text(FaultMessage(fault))));
  }
  py::object error = error_type(Text(failure.message));
  // The class is a plain ValueError built from the message alone, so the list is attached to the
  // finished instance.
  error.attr("faults") = faults;
  // Sets this very instance as the error; setting the type with a message would make a new one
  // without faults.
  PyErr_SetObject(error_type.ptr(), error.ptr());
  throw py::error_already_set();
}

const DataSetValue& DataSetArgument(py::handle value, const char* function) {
  // Tested first so that a wrong object raises TypeError naming the argument, and not pybind11's
  // own cast error.
  if (!py::isinstance<DataSetValue>(value)) {
    RaiseWrongType(value, Argument(function, "data_set"), "a flumex.DataSet");
  }
  // Refers to the value inside the Python object, so it is valid only while that object lives, and
  // another thread may change it whenever the lock is released.
  return value.cast<const DataSetValue&>();
}

namespace {

// flumex.DataSetError, a ValueError carrying every fault.
void BindDataSetError(py::module_& module) {
  // Gives a new reference, which reinterpret_steal takes over below; the module attribute then
  // keeps the type alive.
  PyObject* error_type = PyErr_NewExceptionWithDoc(
      "flumex.DataSetError",
      "A data set that cannot be read or studied. str() is the program's message; faults "
      "lists every fault as (reason, message), reason a stable key such as "
      "'too_few_sections'.",
      PyExc_ValueError, nullptr);
  if (error_type == nullptr) throw py::error_already_set();
  module.attr("DataSetError") = py::reinterpret_steal<py::object>(error_type);
}

// The study's values: what was studied, the breach and its cross-check, the
// sections, the warnings and the dynamic answer.
void BindStudyValues(py::class_<PyStudy>& study) {
  // The getters take the study as const and have no setters, so Python cannot assign these
  // attributes.
  study.def_property_readonly(
      "data_set", [](const PyStudy& s) { return Text(s.study().data_set_path); },
      "The data set's name: the path it was read from.");
  study.def_property_readonly(
      "units", [](const PyStudy& s) { return Text(UnitsName(s.units)); }, "'us' or 'si'.");
  // Converted anew at each access, here and in the properties like it: changing the returned dict
  // does not change the study, and a loop does better to keep the result in a variable.
  study.def_property_readonly(
      "breach", [](const PyStudy& s) { return PythonValue(s.Document()["breach"]); },
      "The breach outflow: peak_outflow_cfs, depth_at_dam_ft, regime.");
  study.def_property_readonly(
      "dam", [](const PyStudy& s) { return PythonValue(s.Document()["dam"]); },
      "The dam as the run used it, after the input checks, with the names of its defaulted "
      "values.");
  study.def_property_readonly(
      "point_of_interest",
      [](const PyStudy& s) { return PythonValue(s.Document()["point_of_interest"]); },
      "The point of interest and the values the catalog receives.");
  study.def_property_readonly(
      "breach_check", [](const PyStudy& s) { return PythonValue(s.Document()["breach_check"]); },
      "The breach cross-check: the published peak relations with their 95 % bands, the breach "
      "width and failure time relations, the agency ranges (docs/breach-check.md).");
  // Uses the plan of the breach command instead of the study's default one, so the same report
  // function gives the cross-check's text.
  study.def_property_readonly(
      "breach_check_text",
      [](const PyStudy& s) {
        return Text(StudyReportText(s.study(), s.Plan(StudyCommand::kBreach)));
      },
      "The cross-check as `flumex breach` writes it.");
  // The row count comes from the classic run's sections, and the arrays are built anew at each
  // access.
  study.def_property_readonly(
      "sections",
      [](const PyStudy& s) {
        return ColumnArrays(BreachSectionColumns(s.study().classic, s.study().breach, s.units),
                            s.study().classic.sections.size());
      },
      R"(One NumPy array per field of the sections, under the CSV's names
(section, river_mile, max_flow_cfs, ..., jump_river_mile, dv_ft2_s,
severity, warning): float32 values, exactly those of the JSON, NaN where
the JSON has null. pandas.DataFrame(study.sections) is the CSV's table.)");
  // The order is fixed: the study's own warnings, the notice on the report's units, the classic
  // run's warnings, then those of the routing.
  study.def_property_readonly(
      "warnings",
      [](const PyStudy& s) {
        py::list warnings;
        const bool metric = s.units == ExportUnits::kSi;
        for (const Warning& w : s.study().warnings) warnings.append(WarningObject(w, metric));
        // This notice belongs to the outputs and not to the computation, so it is made here from
        // the plan and is not among the stored warnings.
        if (ClassicReportInUsUnits(s.Plan())) {
          warnings.append(WarningObject(ClassicReportUnitsNotice()));
        }
        for (const Warning& w : s.study().classic.warnings) {
          warnings.append(WarningObject(w, metric));
        }
        // Without routing there is no result to read, and the list ends with the classic warnings.
        if (s.study().dynamic) {
          for (const Warning& w : s.study().dynamic->warnings) warnings.append(WarningObject(w));
        }
        return warnings;
      },
      R"(The study's warnings as flumex.Warning values, each with its code,
figures and sentence: the classic run's (its input checks, breach outflow
and notices, as the JSON's "warnings" lists them, with the classic report's
text where it prints one), then the dynamic routing's physical checks.)");
  study.def_property_readonly(
      "dynamic",
      [](const PyStudy& s) -> py::object {
        // Tested before anything else, since the result is dereferenced on the next line.
        if (!s.study().dynamic) return py::none();
        const dynamic::DynamicResult& r = *s.study().dynamic;
        // The hydrographs need no further work: PythonValue has already made float64 arrays of
        // their number lists.
        py::dict d = PythonValue(s.Document()["dynamic"]);
        // Replaces the JSON's list of section objects by one array per column, as in
        // Study.sections, with as many rows as the routing has sections.
        d["sections"] = ColumnArrays(DynamicSectionColumns(s.study().classic, r, s.units, ""),
                                     r.sections.size());
        return d;
      },
      R"(None, or the dynamic-wave answer as the JSON's "dynamic" object: its
sections as a dict of arrays like Study.sections, and hydrographs as a list
(one per section) of dicts of arrays time_h, flow_cfs, elevation_ft.)");
}

// The study's texts and files as the command writes them, and how a notebook
// shows it.
void BindStudyOutputs(py::class_<PyStudy>& study) {
  study.def_property_readonly(
      "report_text", [](const PyStudy& s) { return Text(StudyReportText(s.study(), s.Plan())); },
      "The classic report, byte for byte as `flumex run --report FILE` writes it (lines ended by "
      "CR LF), with the dynamic routing's part when it was asked for.");
  // A method and not a property, as is to_csv: the whole text is put together at each call.
  study.def(
      "to_json", [](const PyStudy& s) { return Text(StudyJsonText(s.study(), s.Plan())); },
      "The JSON document, byte for byte as `flumex run --json` writes it.");
  study.def(
      "to_csv", [](const PyStudy& s) { return Text(StudyCsvText(s.study(), s.Plan())); },
      "The CSV of the sections, byte for byte as `flumex run --csv` writes it.");
  study.def(
      "write",
      [](const PyStudy& s, py::handle report, py::handle json, py::handle csv, py::handle html,
         py::handle plots) {
        constexpr const char* kFunction = "Study.write";
        OutputPlan plan = s.Plan();
        // The study's plan may name a report of its own, and PlanOutputs leaves a path alone when
        // its argument is None; without this line write() could produce a report nobody asked for.
        plan.report.clear();
        // Pairs each Python argument with the plan's field it sets; a new output needs a line
        // here, a parameter and a keyword below.
        const OutputArgument outputs[] = {{"report", report, &OutputPlan::report},
                                          {"json", json, &OutputPlan::json},
                                          {"csv", csv, &OutputPlan::csv},
                                          {"html", html, &OutputPlan::html},
                                          {"plots", plots, &OutputPlan::plots_dir}};
        // All paths are checked before the first file is written, so a wrong type in the last
        // argument leaves nothing half done.
        PlanOutputs(plan, outputs, kFunction);
        WriteOutputs(s.study(), plan, kFunction);
      },
      "report"_a = py::none(), "json"_a = py::none(), "csv"_a = py::none(), "html"_a = py::none(),
      "plots"_a = py::none(),
      R"(Writes the outputs named as `flumex run` writes them, each through the
program's safe writers (a file is put in place whole or not at all): the
report, the JSON and the CSV in the study's units, the flood report document
(html) and the plot screens with the dynamic routing's charts as PNG files in
the folder plots. Two outputs naming one file, or one naming the data set,
raise ValueError; an output that cannot be written OSError with the
program's message.)");
  // Notebooks call this method by its name to display an object, so the name must stay as it is.
  study.def(
      "_repr_html_",
      [](const PyStudy& s) {
        HtmlReportInputs in;
        // Like the breach below, a pointer into the study and not a copy; it holds because the
        // summary is finished before this function returns.
        in.flood = &s.study().classic;
        in.data_set = s.study().data_set_path;
        in.run_time = RunTimeText(s.made);
        in.warnings = s.study().warnings;
        in.extras.breach = &s.study().breach;
        in.extras.dynamic = s.Routed();
        in.units = s.units;
        // A document of its own in a frame, so its style sheet stays inside.
        return Text("<iframe style=\"width: 100%; height: 36em; border: 0\" srcdoc=\"" +
                    EscapeText(HtmlSummary(in)) + "\"></iframe>");
      },
      "The flood report document's header, breach and results, as a notebook shows a study.");
  study.def("__repr__", [](const PyStudy& s) {
    return Text("<flumex.Study '" + s.study().data_set_path +
                "': " + std::to_string(s.study().classic.sections.size()) + " sections, peak " +
                std::to_string(static_cast<long long>(s.study().classic.QDM)) + " cfs>");
  });
}

// flumex.run: the study of `flumex run`.
void BindRun(py::module_& module) {
  // The arguments arrive as plain handles so that the checkers see them unconverted: dynamic=1
  // raises TypeError, where a bool parameter of pybind11 could accept it.
  module.def(
      "run",
      [](py::handle data_set, py::handle dynamic, py::handle inflow, py::handle units) {
        constexpr const char* kFunction = "run";
        const DataSetValue& ds = DataSetArgument(data_set, kFunction);
        StudyRequest request;
        request.dynamic = BoolArgument(dynamic, Argument(kFunction, "dynamic"));
        request.inflow = InflowArgument(inflow, kFunction);
        // The units are checked before MakeStudy starts, so a misspelt unit does not cost a whole
        // computation.
        return MakeStudy(ds, request, UnitsArgument(units, kFunction));
      },
      "data_set"_a, "dynamic"_a = false, "inflow"_a = "breach", "units"_a = "us",
      R"(Studies the data set as `flumex run` does: the classic flood run and its
breach cross-check at the default choices, and with dynamic=True the
dynamic-wave routing (inflow 'breach': the reservoir draining through the
opening breach; 'triangular': the classic hydrograph at the dam). units
('us' or 'si') is that of the study's data; the report is never converted.
Raises flumex.DataSetError when the data set is refused. The computation
releases the interpreter lock.)");
}

// flumex.breach_check: the study of `flumex breach` with its options.
void BindBreachCheck(py::module_& module) {
  module.def(
      "breach_check",
      [](py::handle data_set, py::handle failure_mode, py::handle dam_material,
         py::handle erodibility, py::handle dam_height_ft, py::handle embankment_width_ft,
         py::handle mean_annual_flood_cfs, py::handle detection_delay_min, py::handle units) {
        constexpr const char* kFunction = "breach_check";
        const DataSetValue& ds = DataSetArgument(data_set, kFunction);
        StudyRequest request;
        BreachCheckOptions& o = request.breach;
        // The three choices pass a function that gives an enumerator's identifier, so the accepted
        // words and those in the error message come from one place.
        o.failure_mode = ChoiceArgument(failure_mode, kFunction, "failure_mode",
                                        std::array{FailureMode::kOvertopping, FailureMode::kPiping},
                                        [](FailureMode m) { return FailureModeId(m); });
        o.dam_material =
            ChoiceArgument(dam_material, kFunction, "dam_material",
                           std::array{DamMaterial::kCoreWall, DamMaterial::kConcreteFaced,
                                      DamMaterial::kHomogeneous},
                           [](DamMaterial m) { return DamMaterialId(m); });
        o.erodibility =
            ChoiceArgument(erodibility, kFunction, "erodibility",
                           std::array{Erodibility::kHigh, Erodibility::kMedium, Erodibility::kLow},
                           [](Erodibility e) { return ErodibilityId(e); });
        // None leaves this and the next two options empty, which is how the study knows to use its
        // defaults.
        o.dam_height_ft = OptionalNumber(dam_height_ft, kFunction, "dam_height_ft");
        o.embankment_width_ft =
            OptionalNumber(embankment_width_ft, kFunction, "embankment_width_ft");
        o.mean_annual_flood_cfs =
            OptionalNumber(mean_annual_flood_cfs, kFunction, "mean_annual_flood_cfs");
        // Has a plain number as its default, 0 minutes, so None is refused here.
        o.detection_delay_min =
            RealArgument(detection_delay_min, Argument(kFunction, "detection_delay_min"));
        // The checkers above look at type and finiteness only; whether the values make sense as
        // breach options is asked here, once all are set and before the study runs.
        const std::string fault = BreachOptionsFault(o);
        if (!fault.empty()) Raise(PyExc_ValueError, std::string(kFunction) + "(): " + fault);
        return MakeStudy(ds, request, UnitsArgument(units, kFunction));
      },
      "data_set"_a, "failure_mode"_a = "overtopping", "dam_material"_a = "homogeneous",
      "erodibility"_a = "medium", "dam_height_ft"_a = py::none(),
      "embankment_width_ft"_a = py::none(), "mean_annual_flood_cfs"_a = py::none(),
      "detection_delay_min"_a = 0.0, "units"_a = "us",
      R"(Studies the data set as `flumex breach` does, with its options: the
failure mode ('overtopping' or 'piping'), the dam material ('core-wall',
'concrete-faced', 'homogeneous'), the erodibility ('high', 'medium',
'low'), the dam height in ft (default: the breach height), the embankment
width in ft ((crest + base) / 2; default none), the mean annual flood Q2.33
in cfs (default: the non-breach flow) and the detection delay in minutes.
The result's breach_check and breach_check_text hold the cross-check.)");
}

// flumex.read_data_set: a data set file read as the command reads it.
void BindReadDataSet(py::module_& module) {
  module.def(
      "read_data_set",
      [](py::handle path) {
        // Converted while the lock is held; the reading below then needs only the C++ string.
        const std::string file = PathArgument(path, Argument("read_data_set", "path"));
        CardsRead read;
        {
          py::gil_scoped_release unlocked;
          read = ReadCards(file);
        }
        // An empty data set means that the file could not be opened or its cards not read, and the
        // failure then holds the faults.
        if (!read.data_set) RaiseDataSetError(read.failure);
        return DataSetValue{*read.data_set, file, std::move(read.text), *read.data_set};
      },
      "path"_a,
      R"(Reads a data set file (fixed-column cards, docs/cards.md) into a DataSet,
as the flumex command reads it. Raises flumex.DataSetError when the file
cannot be opened or its cards cannot be read.)");
}

}  // namespace

void BindStudy(py::module_& module) {
  // Comes first so that the error type is on the module before the functions that raise it.
  BindDataSetError(module);
  // No constructor is bound, so Python code gets a Study from run or breach_check and cannot make
  // an empty one.
  py::class_<PyStudy> study(
      module, "Study", R"(The study of one data set: the classic flood run, its breach cross-check
and, when asked for, the dynamic-wave answer. Its data are in the units
chosen by run(units=...), with the names of the JSON the flumex command
writes (docs/results-data.md). A study never changes once made.)");
  BindStudyValues(study);
  BindStudyOutputs(study);
  BindRun(module);
  BindBreachCheck(module);
  BindReadDataSet(module);
}

}  // namespace flumex::python
