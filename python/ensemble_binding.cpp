// Ensembles as Python objects.
#include "python/ensemble_binding.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "ensemble/ensemble_memory.h"
#include "ensemble/member_values.h"
#include "ensemble/percentiles.h"
#include "export/ensemble_export.h"
#include "python/data_set_binding.h"
#include "python/python_values.h"
#include "python/result_objects.h"
#include "python/study_binding.h"
#include "python/study_calls.h"
#include "study/output_plan.h"

namespace flumex::python {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// Exposes an ensemble run to Python as a function that runs it and a class that presents its
// result. The function turns each Python argument into a checked C++ value and computes with the
// interpreter lock released. It then raises any failure the run recorded or wraps the values in a
// shared pointer inside an Ensemble. The properties build fresh arrays, dicts or text from that
// stored result at each access, so editing a returned array leaves the result alone. The arrays
// keep the program's own units, and the chosen units act where text, warnings and files are made.
constexpr const char* kFunction = "ensemble";

// One row of percentiles per section (NaN where no member gives a value).
py::array_t<float> BandRows(const EnsembleResult& r, PercentileValues SectionBand::*band) {
  // The table's shape comes from the result, not from the band: sections down, percentiles across.
  // Three sections with percentiles 5, 50 and 95 give a 3 by 3 array even when some section has no
  // values.
  const auto rows = static_cast<py::ssize_t>(r.sections.size());
  const auto columns = static_cast<py::ssize_t>(r.percentiles.size());
  py::array_t<float> table({rows, columns});
  for (py::ssize_t i = 0; i < rows; ++i) {
    // The pointer to member picks which quantity of the section to read, so one loop serves every
    // banded quantity.
    const PercentileValues& values = r.sections[static_cast<std::size_t>(i)].*band;
    for (py::ssize_t j = 0; j < columns; ++j) {
      // A band is either empty or holds one value per percentile, in the order of r.percentiles.
      // An empty one fills its whole row with NaN, which keeps the row numbers in step with the
      // other section arrays; a partly filled one would be read past its end.
      table.mutable_at(i, j) = values.empty() ? std::numeric_limits<float>::quiet_NaN()
                                              : values[static_cast<std::size_t>(j)];
    }
  }
  return table;
}

// Builds a one-dimensional array by calling get on each section in order. T sets the array's
// element type and does not have to match the field's own type, since each value is cast to it.
template <typename T, typename Get>
py::array_t<T> SectionColumn(const EnsembleResult& r, Get get) {
  py::array_t<T> column(static_cast<py::ssize_t>(r.sections.size()));
  for (std::size_t i = 0; i < r.sections.size(); ++i) {
    column.mutable_at(static_cast<py::ssize_t>(i)) = static_cast<T>(get(r.sections[i]));
  }
  return column;
}

// Every entry is indexed by the section's position in r.sections, so element i of a column and row
// i of a table describe the same section. The keys are what Python callers look up, and the
// property's docstring lists them.
py::dict Sections(const EnsembleResult& r) {
  py::dict d;
  d["section"] = SectionColumn<std::int64_t>(r, [](const SectionBand& s) { return s.section; });
  d["river_mile"] = SectionColumn<float>(r, [](const SectionBand& s) { return s.river_mile; });
  d["invert_ft"] = SectionColumn<float>(r, [](const SectionBand& s) { return s.invert_ft; });
  d["flood_depth_ft"] =
      SectionColumn<float>(r, [](const SectionBand& s) { return s.flood_depth_ft; });
  d["max_flow_cfs"] = BandRows(r, &SectionBand::max_flow_cfs);
  d["max_elevation_ft"] = BandRows(r, &SectionBand::max_elevation_ft);
  d["max_depth_ft"] = BandRows(r, &SectionBand::max_depth_ft);
  d["time_max_depth_h"] = BandRows(r, &SectionBand::time_max_depth_h);
  d["time_flooding_h"] = BandRows(r, &SectionBand::time_flooding_h);
  // Blank (NaN) where the section has no flood depth to pass, as the JSON's
  // null.
  constexpr double kBlank = std::numeric_limits<double>::quiet_NaN();
  // The count is given as a double because an integer array has no NaN. That keeps two cases
  // apart: 0.0 means a flood depth was given and no member passed it, NaN means there was no depth
  // to pass.
  d["members_flooded"] = SectionColumn<double>(r, [](const SectionBand& s) {
    return FloodDepthGiven(s) ? static_cast<double>(s.members_flooded) : kBlank;
  });
  // Uses the same test as members_flooded, so the two columns are blank for the same sections.
  d["probability_flooded"] = SectionColumn<double>(
      r, [](const SectionBand& s) { return FloodDepthGiven(s) ? s.probability_flooded : kBlank; });
  return d;
}

// The members' values: those of the members file, or each drawn member's
// as the ensemble drew it.
py::dict Members(const PyEnsemble& e) {
  const EnsembleResult& r = e.r();
  // An empty file_members marks a run whose members were drawn. Otherwise the list is indexed
  // directly below, so it must hold at least r.members entries.
  const bool drawn = e.values->file_members.empty();
  const auto n = static_cast<py::ssize_t>(r.members);
  // The arrays are created before the lock is released, because making Python objects needs it.
  // The loop then only writes numbers into their buffers.
  py::array_t<float> bw(n), tfm(n), n_factor(n), vol(n);
  {
    py::gil_scoped_release unlocked;
    for (py::ssize_t k = 0; k < n; ++k) {
      const auto index = static_cast<std::uint64_t>(k);
      // A drawn member is worked out again from the centre, spread, seed and its index, so its
      // values need no storage in the result. These inputs must be the ones the run used, or the
      // arrays would describe other members.
      const MemberValues m =
          drawn ? SampleMember(r.centre, r.spread, r.seed, index) : e.values->file_members[index];
      bw.mutable_at(k) = m.bw_ft;
      tfm.mutable_at(k) = m.tfm_min;
      n_factor.mutable_at(k) = m.n_factor;
      vol.mutable_at(k) = m.vol_acre_ft;
    }
  }
  py::dict d;
  d["bw_ft"] = bw;
  d["tfm_min"] = tfm;
  d["n_factor"] = n_factor;
  d["vol_acre_ft"] = vol;
  return d;
}

double SigmaArgument(py::handle value, const char* name) {
  const std::string what = Argument(kFunction, name);
  const double sigma = RealArgument(value, what);
  // Both ends are accepted, and 0 holds the quantity fixed. The message spells the upper limit
  // out, so it has to change along with kMaxSigma.
  if (sigma < 0 || sigma > kMaxSigma) {
    Raise(PyExc_ValueError, what + " must be from 0 to 2 (log10 units)");
  }
  return sigma;
}

// Converts each item to a number, joins them into the comma-separated text ParsePercentileList
// reads, and leaves the rules on the list as a whole to that parser. The default (5, 50, 95)
// becomes "5.0,50.0,95.0".
std::vector<double> PercentilesArgument(py::handle value) {
  const std::string what = Argument(kFunction, "percentiles");
  // A str is itself iterable, so without its own test "50" would be taken character by character
  // as the items "5" and "0" instead of being refused as a whole.
  if (PyUnicode_Check(value.ptr()) != 0 || !py::isinstance<py::iterable>(value)) {
    RaiseWrongType(value, what, "a sequence of numbers");
  }
  std::string list;
  for (py::handle item : value) {
    const double p = RealArgument(item, what + " item");
    if (!list.empty()) list += ",";
    // Python's own text for a float is the shortest that reads back as the same double, so passing
    // through text loses no digits.
    list += py::str(py::float_(p)).cast<std::string>();
  }
  std::string error;
  auto percentiles = ParsePercentileList(list, error);
  if (!percentiles) Raise(PyExc_ValueError, what + ": " + error);
  return *percentiles;
}

}  // namespace

// The class is registered before the function that returns it, so that pybind11 can show the
// Python type name in the function's generated signature.
void BindEnsemble(py::module_& module) {
  py::class_<PyEnsemble> ensemble(
      module, "Ensemble",
      R"(An uncertainty ensemble of one data set, as `flumex ensemble` computes it
(docs/ensemble.md): the percentiles of the breach peak and of every
section's quantities over the members, and the probability that each
section floods. The arrays' values are in the program's units their names
give (ft, ft-msl, cfs, hours) whatever the units chosen; the table, JSON, CSV
and files are in the chosen units, as the command writes them.)");
  ensemble.def_property_readonly(
      "percentiles",
      [](const PyEnsemble& e) {
        // With no owner object passed, pybind11 copies the data into the new array, which
        // therefore stays valid after the Ensemble is gone.
        return py::array_t<double>(static_cast<py::ssize_t>(e.r().percentiles.size()),
                                   e.r().percentiles.data());
      },
      "The percentiles computed, ascending (default 5, 50, 95).");
  ensemble.def_property_readonly(
      "qdm_cfs",
      [](const PyEnsemble& e) {
        return py::array_t<float>(static_cast<py::ssize_t>(e.r().qdm_cfs.size()),
                                  e.r().qdm_cfs.data());
      },
      "cfs, the breach peak at each percentile.");
  ensemble.def_property_readonly(
      "sections", [](const PyEnsemble& e) { return Sections(e.r()); },
      R"(A dict of arrays: section, river_mile, invert_ft, flood_depth_ft (one value
per section); max_flow_cfs, max_elevation_ft, max_depth_ft,
time_max_depth_h, time_flooding_h (one row per section, one column per
percentile; the times over the members that flood the section, NaN when
none does); members_flooded and probability_flooded (NaN for a section
without a flood depth, as the JSON's null).)");
  ensemble.def_property_readonly(
      "members", &Members,
      R"(The members' values, one float32 array each under the members file's
column names: bw_ft (the breach width before the limit of section 1),
tfm_min, n_factor (on every Manning n) and vol_acre_ft.)");
  ensemble.def_property_readonly(
      "members_computed", [](const PyEnsemble& e) { return e.r().members_computed; },
      "Members computed (the others were refused).");
  ensemble.def_property_readonly(
      "refused",
      [](const PyEnsemble& e) {
        py::dict d;
        // The reason is the key, so the entries need distinct reasons: a repeated one would
        // replace the earlier count, not add to it.
        for (const RefusedMembers& r : e.r().refused) d[Text(r.reason)] = r.members;
        return d;
      },
      "Members refused, by the reason of their first fault.");
  ensemble.def_property_readonly(
      "breach_width_limited", [](const PyEnsemble& e) { return e.r().width_reduced; },
      "Members whose breach width the limit of section 1 cut.");
  ensemble.def_property_readonly(
      "warnings",
      [](const PyEnsemble& e) {
        py::list warnings;
        for (const Warning& w : e.r().warnings) {
          warnings.append(WarningObject(w, e.units == ExportUnits::kSi));
        }
        return warnings;
      },
      "The ensemble's notices as flumex.Warning values, as its JSON's \"warnings\" lists them "
      "(every member's breach width cut by the limit of section 1), their sentences in the "
      "units chosen.");
  // The text is rendered at each access from the stored result, with the units applied at this
  // point; the result itself is not converted.
  ensemble.def_property_readonly(
      "table_text", [](const PyEnsemble& e) { return Text(EnsembleTable(e.r(), e.units)); },
      "The table, as `flumex ensemble` writes it.");
  ensemble.def(
      "to_json", [](const PyEnsemble& e) { return Text(EnsembleJson(e.r(), e.units)); },
      "The JSON document, byte for byte as `flumex ensemble --json` writes it.");
  ensemble.def(
      "to_csv", [](const PyEnsemble& e) { return Text(EnsembleCsv(e.r(), e.units)); },
      "The CSV, byte for byte as `flumex ensemble --csv` writes it.");
  ensemble.def(
      "write",
      [](const PyEnsemble& e, py::handle report, py::handle json, py::handle csv,
         py::handle plots) {
        constexpr const char* kWrite = "Ensemble.write";
        OutputPlan plan;
        plan.command = StudyCommand::kEnsemble;
        plan.units = e.units;
        plan.data_set = e.values->study.data_set_path;
        plan.members_file = e.r().members_file;
        // Each row ties a keyword and its Python value to the plan field it sets. A new output
        // needs a row here as well as an argument in the binding.
        const OutputArgument outputs[] = {{"report", report, &OutputPlan::report},
                                          {"json", json, &OutputPlan::json},
                                          {"csv", csv, &OutputPlan::csv},
                                          {"plots", plots, &OutputPlan::plots_dir}};
        // The plan has to be filled from the arguments before WriteOutputs uses it. Writing works
        // from the study kept with the ensemble's values, so the ensemble is not run again.
        PlanOutputs(plan, outputs, kWrite);
        WriteOutputs(e.values->study, plan, kWrite);
      },
      "report"_a = py::none(), "json"_a = py::none(), "csv"_a = py::none(), "plots"_a = py::none(),
      R"(Writes the outputs named as `flumex ensemble` writes them: the table, the
JSON, the CSV, and the two charts as PNG files in the folder plots.)");
  ensemble.def("__repr__", [](const PyEnsemble& e) {
    return Text("<flumex.Ensemble '" + e.r().data_set +
                "': " + std::to_string(e.r().members_computed) + " members>");
  });

  module.def(
      "ensemble",
      [](py::handle data_set, py::handle members, py::handle seed, py::handle threads,
         py::handle bw_sigma, py::handle tfm_sigma, py::handle n_sigma, py::handle vol_sigma,
         py::handle percentiles, py::handle members_file, py::handle dynamic,
         py::handle map_surfaces, py::handle units) {
        const DataSetValue& ds = DataSetArgument(data_set, kFunction);
        EnsembleCall call;
        // The two tests are equal when both arguments are given and when neither is, and both
        // cases are refused. With members=100 and no members_file they differ, and the call goes
        // on.
        if (members_file.is_none() == members.is_none()) {
          Raise(PyExc_ValueError, std::string(kFunction) +
                                      "(): give either members (from 1 to 10000000) or "
                                      "members_file");
        }
        if (!members.is_none()) {
          const long long n = IntegerArgument(members, Argument(kFunction, "members"));
          // The lower bound is tested first, so the cast to unsigned only sees positive numbers.
          // Both 1 and kMaxMembers are accepted.
          if (n < 1 || static_cast<unsigned long long>(n) > kMaxMembers) {
            Raise(PyExc_ValueError, Argument(kFunction, "members") +
                                        " must be from 1 to 10000000, not " + std::to_string(n));
          }
          call.members = static_cast<std::uint64_t>(n);
        } else {
          call.members_file = PathArgument(members_file, Argument(kFunction, "members_file"));
        }
        const long long s = IntegerArgument(seed, Argument(kFunction, "seed"));
        // Checked before the cast, which would otherwise turn -1 into 18446744073709551615 and run
        // with that seed.
        if (s < 0) Raise(PyExc_ValueError, Argument(kFunction, "seed") + " must be 0 or more");
        call.seed = static_cast<std::uint64_t>(s);
        const long long t = IntegerArgument(threads, Argument(kFunction, "threads"));
        if (t < 0 || t > 4096) {
          Raise(PyExc_ValueError,
                Argument(kFunction, "threads") + " must be from 0 (every core) to 4096");
        }
        call.threads = static_cast<std::uint32_t>(t);
        // The spread is filled by position, so this order must follow the order of its fields. The
        // arguments are also checked from left to right, so the first bad one is the one reported.
        call.spread = {SigmaArgument(bw_sigma, "bw_sigma"), SigmaArgument(tfm_sigma, "tfm_sigma"),
                       SigmaArgument(n_sigma, "n_sigma"), SigmaArgument(vol_sigma, "vol_sigma")};
        call.percentiles = PercentilesArgument(percentiles);
        call.dynamic = BoolArgument(dynamic, Argument(kFunction, "dynamic"));
        call.map_surfaces = BoolArgument(map_surfaces, Argument(kFunction, "map_surfaces"));
        // The units are not part of the call, as they do not affect the computation. Reading them
        // here makes a bad value raise before a long run starts.
        const ExportUnits chosen = UnitsArgument(units, kFunction);
        // The cards and the name are taken as separate strings while the lock is held. Once it is
        // released, another Python thread may edit the data set, and the run must not read from
        // it.
        const std::string cards = StudyCards(ds);
        const std::string name = ds.source;
        auto values = std::make_shared<EnsembleValues>();
        {
          // Only C++ values are used in this block. Failures come back as fields of the result and
          // are raised after the block, since raising a Python exception needs the lock.
          py::gil_scoped_release unlocked;
          *values = EnsembleOf(cards, name, call);
        }
        if (values->failure) RaiseDataSetError(*values->failure);
        // An unreadable members file and one with bad contents share the members_fault text, so
        // the flag has to be tested first to give OSError; the next test gives ValueError for the
        // rest.
        if (values->members_file_unreadable) Raise(PyExc_OSError, values->members_fault);
        if (!values->members_fault.empty()) Raise(PyExc_ValueError, values->members_fault);
        if (!values->refusal.empty()) {
          Raise(PyExc_ValueError, std::string(kFunction) + "(): " + values->refusal);
        }
        // Reached only when no failure, fault or refusal was recorded, so an Ensemble in Python
        // always holds a completed result.
        return PyEnsemble{std::move(values), chosen};
      },
      "data_set"_a, "members"_a = py::none(), "seed"_a = 1, "threads"_a = 0, "bw_sigma"_a = 0.17,
      "tfm_sigma"_a = 0.5, "n_sigma"_a = 0.1, "vol_sigma"_a = 0.0,
      "percentiles"_a = py::make_tuple(5, 50, 95), "members_file"_a = py::none(),
      "dynamic"_a = false, "map_surfaces"_a = false, "units"_a = "us",
      R"(Runs the uncertainty ensemble of the data set as `flumex ensemble` does:
members drawn with the seed (the same seed gives the same result whatever
threads is) around the data set's breach width, failure time, Manning n and
volume with the log10 standard deviations bw_sigma, tfm_sigma, n_sigma and
vol_sigma (0 to 2; 0 fixes the value), or the members of a CSV file
(members_file, docs/ensemble.md); threads 0 uses every core; with
dynamic=True every member is routed with the dynamic-wave equations, as
with --dynamic; with map_surfaces=True every member's maximum water surface
at each section is kept (4 bytes a member and section) for flumex.map to map
the probability of inundation; units ('us' or 'si', as --units) is that of
its table, JSON, CSV, written files and maps. Releases the interpreter lock
while it runs.)");
}

}  // namespace flumex::python
