// The data set as a Python object.
#include "python/data_set_binding.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

#include "core/files.h"
#include "dataset/data_input.h"
#include "dataset/data_set_cards.h"
#include "python/python_values.h"
#include "python/study_binding.h"
#include "python/study_calls.h"

namespace flumex::python {
namespace {

namespace py = pybind11;
using namespace pybind11::literals;

// Presents DamDataSet to Python as the class DataSet. Tables of member pointers list the text,
// count, real, section and level fields; BindDataSet makes a property of each row, and
// SameCardValues walks the same tables, so a field added to a table is both bound and compared.
// Setters check a value before storing it, while the array getters hand out views straight into
// the data set's storage. NS and NCS fix the shapes those arrays must have, so a script sets the
// counts, or adds sections, before it assigns arrays. StudyCards chooses between the text kept
// from a file and newly written cards.
struct TextField {
  const char* name;
  std::string DamDataSet::*member;
  int length;
  const char* doc;
};

// The length of a row is both the limit its setter enforces and the width to which it pads the
// stored text.
constexpr std::array kTextFields = {
    TextField{"dam_name", &DamDataSet::dam_name, 40, "Name of the dam (card C1, 40 characters)."},
    TextField{"river_name", &DamDataSet::river_name, 40,
              "Name of the river (card C2, 40 characters)."},
    TextField{"poi_name", &DamDataSet::poi_name, 25,
              "Name of the point of interest, the town (card C2, 25 characters)."},
};

// The limits low and high are both allowed values; the setter tests them before it narrows the
// number to 32 bits.
struct CountField {
  const char* name;
  std::int32_t DamDataSet::*member;
  std::int32_t low, high;
  const char* doc;
};

// Fields without a limit of their own still get the full 32-bit range, so a Python integer too
// large for the member is refused instead of wrapping round.
constexpr std::int32_t kAnyLow = INT32_MIN;
constexpr std::int32_t kAnyHigh = INT32_MAX;

// The limits of NS and NCS are the capacity of the arrays. Views and copies take their extent from
// these two counts, so a higher limit here would let them run past the storage.
constexpr std::array kCountFields = {
    CountField{"ISH", &DamDataSet::ISH, kAnyLow, kAnyHigh,
               "Obsolete short-version option (card C3); 1 stops a run."},
    CountField{"JNK", &DamDataSet::JNK, kAnyLow, kAnyHigh, "Debug level (card C3), 0 off."},
    CountField{"IDAM", &DamDataSet::IDAM, kAnyLow, kAnyHigh,
               "Dam type (card C3): 0 earth, 1 concrete gravity, 2 concrete arch."},
    CountField{"IPLT", &DamDataSet::IPLT, kAnyLow, kAnyHigh,
               "1: show the plot screens after the report (card C3)."},
    CountField{"IREC", &DamDataSet::IREC, kAnyLow, kAnyHigh,
               "Record number of the dam in the dam catalog (card C3), 0 none."},
    CountField{"NS", &DamDataSet::NS, 0, kMaxSections,
               "Number of cross sections (card C5), at most 50. A larger count shows the "
               "next sections' values (zero for a new data set)."},
    CountField{"NCS", &DamDataSet::NCS, 0, kMaxLevels,
               "Number of levels of every cross section (card C5), at most 8."},
};

// Real fields carry no limits: whatever RealArgument accepts is narrowed to float and stored.
struct RealField {
  const char* name;
  float DamDataSet::*member;
  const char* doc;
};

constexpr std::array kRealFields = {
    RealField{"HDE", &DamDataSet::HDE, "ft-msl, water elevation when the dam breaches (card C4)."},
    RealField{"BME", &DamDataSet::BME, "ft-msl, final elevation of the breach bottom (card C4)."},
    RealField{"VOL", &DamDataSet::VOL, "acre-ft, reservoir volume (card C4; 0: from SA)."},
    RealField{"SA", &DamDataSet::SA, "acres, reservoir surface area (card C4; 0: from VOL)."},
    RealField{"BW", &DamDataSet::BW,
              "ft, final breach width (card C4; 0: default for the dam type; below -0.1: "
              "not limited to the valley)."},
    RealField{"TFM", &DamDataSet::TFM,
              "minutes, time for the breach to develop (card C4; 0: default)."},
    RealField{"QO", &DamDataSet::QO, "cfs, spillway and overtopping (non-breach) flow (card C4)."},
    RealField{"CMS", &DamDataSet::CMS,
              "Manning n of the dead storage (card C5; 0.01 or less: 0.5)."},
    RealField{"DISTTN", &DamDataSet::DISTTN,
              "miles from the dam to the point of interest (card C5; 0: the last section)."},
};

// The arrays have a fixed capacity of kMaxSections values, of which Python sees the first NS.
struct SectionField {
  const char* name;
  SectionArray DamDataSet::*member;
  const char* doc;
};

constexpr std::array kSectionFields = {
    SectionField{"D", &DamDataSet::D,
                 "miles from the dam to each section (cards C6; section 1 at the dam, 0), a "
                 "float32 array of NS values."},
    SectionField{"FLD", &DamDataSet::FLD,
                 "ft, flood depth of each section (cards C6), a float32 array of NS values."},
};

// A table is addressed as (level, section), both from 1, and the levels of one section lie side by
// side. Python sees it the other way round, as rows of sections and columns of levels, both from
// 0.
struct LevelField {
  const char* name;
  LevelTable DamDataSet::*member;
  const char* doc;
};

constexpr std::array kLevelFields = {
    LevelField{"HS", &DamDataSet::HS,
               "ft-msl, elevation of each level (cards C7; level 1 the invert), a float32 "
               "array of NS rows (sections) and NCS columns (levels from the bottom up)."},
    LevelField{"BS", &DamDataSet::BS,
               "ft, active top width of each level (cards C7), NS x NCS float32."},
    LevelField{"BSS", &DamDataSet::BSS,
               "ft, inactive (dead storage) top width of each level (cards C7), NS x NCS float32."},
    LevelField{"CM", &DamDataSet::CM,
               "Manning n of each level (cards C7; 0: default), NS x NCS float32."},
};

std::string Attribute(const char* name) {
  return std::string("DataSet.") + name;
}

// Takes off the blanks that pad a stored name, at its end only: "Oak  " gives "Oak", and a name of
// nothing but blanks gives an empty string.
std::string Trimmed(const std::string& text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The value as float32 numbers of the shape, or TypeError / ValueError
// naming what.
py::array_t<float> FloatArray(py::handle value, const std::string& what,
                              const std::vector<py::ssize_t>& shape) {
  py::object numpy = py::module_::import("numpy");
  py::object converted;
  try {
    // NumPy does the conversion, so lists, tuples and arrays of other number types are all
    // accepted; any error it raises is replaced by one that names the argument.
    converted = numpy.attr("asarray")(value, "dtype"_a = "float32");
  } catch (const py::error_already_set&) {
    RaiseWrongType(value, what, "an array of numbers");
  }
  // ensure gives an empty handle instead of throwing when it fails. The c_style flag makes the
  // values contiguous, so the loop below can walk them as one flat run whatever the strides of the
  // input.
  auto array = py::array_t<float, py::array::c_style | py::array::forcecast>::ensure(converted);
  if (!array) RaiseWrongType(value, what, "an array of numbers");
  std::vector<py::ssize_t> got(array.shape(), array.shape() + array.ndim());
  // The shape must match exactly, with no broadcasting: one number or a single row is not spread
  // over all sections.
  if (got != shape) {
    std::string want = "(";
    for (std::size_t i = 0; i < shape.size(); ++i) {
      want += (i != 0 ? ", " : "") + std::to_string(shape[i]);
    }
    // Writes the shape as Python would: (3,) for one dimension, (3, 8) for two.
    want += shape.size() == 1 ? ",)" : ")";
    Raise(PyExc_ValueError, what + " must have the shape " + want + " (NS sections" +
                                (shape.size() == 2 ? " by NCS levels)" : ")") + ", not " +
                                py::str(array.attr("shape")).cast<std::string>());
  }
  const float* data = array.data();
  for (py::ssize_t i = 0; i < array.size(); ++i) {
    // Tested after the conversion, so a number that overflowed float32 is caught as well.
    if (!std::isfinite(data[i])) Raise(PyExc_ValueError, what + " must hold finite numbers");
  }
  return array;
}

// A NumPy view of the first NS values of a section array; it keeps the data
// set alive and writes through to it.
py::array SectionView(py::handle owner, float* first, int NS) {
  // Passing owner as the base is what makes this a view; without a base pybind11 would copy the
  // values. The length is fixed when the view is made, so one taken earlier keeps its old length
  // after NS changes.
  return py::array_t<float>({static_cast<py::ssize_t>(NS)}, {sizeof(float)}, first, owner);
}

// A view of NS sections by NCS levels of a level table.
py::array LevelView(py::handle owner, float* first, int NS, int NCS) {
  // The step from row to row is the full kMaxLevels, not NCS. With room for 8 levels and NCS at 3,
  // each row shows 12 bytes and the next one starts 32 bytes on.
  return py::array_t<float>({static_cast<py::ssize_t>(NS), static_cast<py::ssize_t>(NCS)},
                            {kMaxLevels * sizeof(float), sizeof(float)}, first, owner);
}

// Writes the cards without the interpreter lock. The caller passes a data set that no other Python
// thread can reach, since one could otherwise edit it during the write.
void WriteCardsTo(const DamDataSet& ds, const std::string& path) {
  OutputFile out;
  std::string error;
  {
    py::gil_scoped_release unlocked;
    if (out.Open(path)) {
      WriteDataSetCards(out, ds, DataInput{});
      // A failure to close counts as a failure to write, so its message is kept too.
      if (!out.Close()) error = out.error();
    } else {
      error = out.error();
    }
  }
  // The error waits in a string until the lock is held again, as raising a Python exception needs
  // it.
  if (!error.empty()) Raise(PyExc_OSError, error);
}

// Moves sections from..NS one place down (a new section at from) or up.
void ShiftSections(DamDataSet& ds, int from, int by) {
  // Copies all kMaxLevels levels, not just the NCS in use, so the values above NCS stay with their
  // section and reappear there if NCS is raised.
  auto move = [&](int to_index, int from_index) {
    ds.D(to_index) = ds.D(from_index);
    ds.FLD(to_index) = ds.FLD(from_index);
    for (int J = 1; J <= kMaxLevels; ++J) {
      ds.HS(J, to_index) = ds.HS(J, from_index);
      ds.BS(J, to_index) = ds.BS(J, from_index);
      ds.BSS(J, to_index) = ds.BSS(J, from_index);
      ds.CM(J, to_index) = ds.CM(J, from_index);
    }
  };
  if (by > 0) {
    // Starts from the last section so that nothing is overwritten before it has been copied: with
    // NS 4 and from 2 the moves are 4 to 5, 3 to 4, 2 to 3. Place NS + 1 must exist, which
    // AddSection makes sure of.
    for (int I = ds.NS; I >= from; --I) move(I + 1, I);
  } else {
    // Runs upwards for the same reason: with NS 4 and from 2 the moves are 3 to 2, then 4 to 3.
    for (int I = from; I < ds.NS; ++I) move(I, I + 1);
  }
}

// Turns a Python position, counted from 0 or backwards from the end, into a section number from 1.
// None means the last place, and anything outside the range raises IndexError.
int SectionPosition(const DamDataSet& ds, py::handle at, bool inserting, const char* function) {
  // An insertion has one more place to choose from, the one after the last section.
  const int count = ds.NS + (inserting ? 1 : 0);
  long long index = at.is_none() ? count - 1 : IntegerArgument(at, Argument(function, "at"));
  // With 4 sections, -1 becomes 3 for a removal and returns section 4; for an insertion it becomes
  // 4 and returns 5, so there -1 appends, unlike in Python's list.insert.
  if (index < 0) index += count;
  if (index < 0 || index >= count) {
    Raise(PyExc_IndexError, Argument(function, "at") + ": no section " +
                                py::str(at).cast<std::string>() + " among " +
                                std::to_string(count));
  }
  return static_cast<int>(index) + 1;
}

// Converts and checks every argument before the first change to ds, so a refused call leaves the
// data set as it was.
void AddSection(DamDataSet& ds, py::handle D, py::handle FLD, py::handle HS, py::handle BS,
                py::handle BSS, py::handle CM, py::handle at) {
  constexpr const char* kFunction = "DataSet.add_section";
  // Keeps ShiftSections from writing past the last place of the arrays.
  if (ds.NS >= kMaxSections) {
    Raise(PyExc_ValueError, "DataSet.add_section(): the data set already has 50 sections");
  }
  const float river_mile = static_cast<float>(RealArgument(D, Argument(kFunction, "D")));
  const float flood_depth = static_cast<float>(RealArgument(FLD, Argument(kFunction, "FLD")));
  // One value is wanted per level in use, so NCS has to be set before the first section is added;
  // at 0 only empty sequences fit.
  const std::vector<py::ssize_t> levels = {ds.NCS};
  auto zeros = [&] { return py::array_t<float>(levels); };
  auto hs = FloatArray(HS, Argument(kFunction, "HS"), levels);
  auto bs = FloatArray(BS, Argument(kFunction, "BS"), levels);
  py::array_t<float> bss =
      BSS.is_none() ? zeros() : FloatArray(BSS, Argument(kFunction, "BSS"), levels);
  py::array_t<float> cm =
      CM.is_none() ? zeros() : FloatArray(CM, Argument(kFunction, "CM"), levels);
  // A new pybind11 array has memory that is not cleared, so the defaults are filled with zeros
  // here.
  if (BSS.is_none()) std::fill_n(bss.mutable_data(), ds.NCS, 0.0f);
  if (CM.is_none()) std::fill_n(cm.mutable_data(), ds.NCS, 0.0f);
  const int I = SectionPosition(ds, at, /*inserting=*/true, kFunction);
  ShiftSections(ds, I, +1);
  ++ds.NS;
  ds.D(I) = river_mile;
  ds.FLD(I) = flood_depth;
  for (int J = 1; J <= kMaxLevels; ++J) {
    // Levels above NCS are set to zero, so that raising NCS later does not bring up values of the
    // section that stood here before. The test also keeps at() from being called past the end of
    // the arrays.
    const bool used = J <= ds.NCS;
    const auto k = static_cast<py::ssize_t>(J - 1);
    ds.HS(J, I) = used ? hs.at(k) : 0.0f;
    ds.BS(J, I) = used ? bs.at(k) : 0.0f;
    ds.BSS(J, I) = used ? bss.at(k) : 0.0f;
    ds.CM(J, I) = used ? cm.at(k) : 0.0f;
  }
}

void RemoveSection(DamDataSet& ds, py::handle at) {
  // Checked ahead of SectionPosition so that an empty data set gets a message of its own.
  if (ds.NS == 0) Raise(PyExc_IndexError, "DataSet.remove_section(): the data set has no sections");
  const int I = SectionPosition(ds, at, /*inserting=*/false, "DataSet.remove_section");
  // As in AddSection, the shift needs the old NS, which goes down only after it.
  ShiftSections(ds, I, -1);
  --ds.NS;
}

std::string Summary(const DamDataSet& ds) {
  return "<flumex.DataSet '" + Trimmed(ds.dam_name) + "': " + std::to_string(ds.NS) +
         " sections of " + std::to_string(ds.NCS) + " levels>";
}

}  // namespace

// Uses the same card writer as WriteCardsTo, with a sink in memory, so write can examine the text
// before it touches a file.
std::string DataSetCards(const DamDataSet& ds) {
  TextRecordSink cards;
  WriteDataSetCards(cards, ds, DataInput{});
  return cards.text();
}

namespace {

// Compares bytes, not numbers: 0.0 and -0.0 count as different, and a NaN equals another with the
// same bits.
bool SameBits(const float* a, const float* b, std::size_t count) {
  return std::memcmp(a, b, count * sizeof(float)) == 0;
}

// Every value a card holds is the same, to the bit.
bool SameCardValues(const DamDataSet& a, const DamDataSet& b) {
  for (const TextField& f : kTextFields) {
    if (a.*f.member != b.*f.member) return false;
  }
  for (const CountField& f : kCountFields) {
    if (a.*f.member != b.*f.member) return false;
  }
  for (const RealField& f : kRealFields) {
    if (!SameBits(&(a.*f.member), &(b.*f.member), 1)) return false;
  }
  for (const SectionField& f : kSectionFields) {
    // Takes in the places beyond NS too, so a difference in a section that is not counted also
    // makes the data sets unequal.
    if (!SameBits((a.*f.member).data(), (b.*f.member).data(), kMaxSections)) return false;
  }
  for (const LevelField& f : kLevelFields) {
    // Starts at the first column and runs over the whole table as one contiguous block of every
    // section and level.
    if (!SameBits((a.*f.member).Column(1), (b.*f.member).Column(1), kMaxSections * kMaxLevels)) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Gives a data set that still has the values of its file the file's own text, not a rewritten one.
// Values are compared, not edits tracked, so a change that is undone brings the file's text back;
// any remaining difference has all the cards written anew.
std::string StudyCards(const DataSetValue& value) {
  if (!value.file_text.empty() && SameCardValues(value.ds, value.file_values)) {
    return value.file_text;
  }
  return DataSetCards(value.ds);
}

// Setters take a bare handle and convert it themselves, so that their errors can name the
// attribute. Each lambda holds its own copy of the table row or member pointer it needs.
void BindDataSet(py::module_& module) {
  using namespace pybind11::literals;
  py::class_<DataSetValue> data_set(
      module, "DataSet", R"(One dam, its reservoir and the cross sections of the valley below it.

The attributes are the fields of the data set's cards, with the model's
names and the program's units (ft, ft-msl, acre-ft, acres, cfs, miles,
minutes): dam_name, river_name and poi_name (cards C1, C2); ISH, JNK, IDAM,
IPLT, IREC (C3); HDE, BME, VOL, SA, BW, TFM, QO (C4); NS, NCS, CMS, DISTTN
(C5); the sections' D and FLD (C6) as float32 arrays of NS values, and the
levels' HS, BS, BSS and CM (C7) as float32 arrays of NS sections by NCS
levels. The arrays are views: writing into them edits the data set.

A run reads the data set as its file would hold it: every value as its
card writes it (HDE with two decimals, VOL as a whole number, and so on;
docs/cards.md gives the columns). DataSet() is an empty data set.)");
  data_set.def(py::init<>());

  for (const TextField& field : kTextFields) {
    data_set.def_property(
        field.name,
        [member = field.member](const DataSetValue& v) { return Text(Trimmed(v.ds.*member)); },
        [field](DataSetValue& v, py::handle value) {
          std::string text = TextArgument(value, Attribute(field.name));
          if (static_cast<int>(text.size()) > field.length) {
            Raise(PyExc_ValueError, Attribute(field.name) + " holds at most " +
                                        std::to_string(field.length) + " characters, not " +
                                        std::to_string(text.size()));
          }
          // Pads to the full field width, so "Oak" as dam_name is stored as 40 characters. The
          // getter trims again, which means trailing blanks a script assigns do not come back.
          text.resize(static_cast<std::size_t>(field.length), ' ');
          v.ds.*field.member = text;
        },
        field.doc);
  }
  for (const CountField& field : kCountFields) {
    data_set.def_property(
        field.name, [member = field.member](const DataSetValue& v) { return v.ds.*member; },
        [field](DataSetValue& v, py::handle value) {
          long long count = IntegerArgument(value, Attribute(field.name));
          // Compared as long long, before the cast: 3000000000 is refused here, where the cast
          // would change its value.
          if (count < field.low || count > field.high) {
            Raise(PyExc_ValueError,
                  Attribute(field.name) + " must be from " + std::to_string(field.low) + " to " +
                      std::to_string(field.high) + ", not " + std::to_string(count));
          }
          v.ds.*field.member = static_cast<std::int32_t>(count);
        },
        field.doc);
  }
  for (const RealField& field : kRealFields) {
    data_set.def_property(
        field.name, [member = field.member](const DataSetValue& v) { return v.ds.*member; },
        [field](DataSetValue& v, py::handle value) {
          // Python's double is rounded to float, so 0.1 reads back as about 0.1000000015.
          v.ds.*field.member = static_cast<float>(RealArgument(value, Attribute(field.name)));
        },
        field.doc);
  }
  for (const SectionField& field : kSectionFields) {
    data_set.def_property(
        field.name,
        [member = field.member](py::object self) {
          // The getter receives the Python object itself, not just the C++ value, because the view
          // must hold a reference to its owner.
          DamDataSet& ds = self.cast<DataSetValue&>().ds;
          return SectionView(self, (ds.*member).data(), ds.NS);
        },
        [field](DataSetValue& v, py::handle value) {
          auto values = FloatArray(value, Attribute(field.name), {v.ds.NS});
          // Only the first NS places are overwritten; those after them keep their values.
          std::copy_n(values.data(), v.ds.NS, (v.ds.*field.member).data());
        },
        field.doc);
  }
  for (const LevelField& field : kLevelFields) {
    data_set.def_property(
        field.name,
        [member = field.member](py::object self) {
          DamDataSet& ds = self.cast<DataSetValue&>().ds;
          return LevelView(self, (ds.*member).Column(1), ds.NS, ds.NCS);
        },
        [field](DataSetValue& v, py::handle value) {
          auto values = FloatArray(value, Attribute(field.name), {v.ds.NS, v.ds.NCS});
          for (int I = 1; I <= v.ds.NS; ++I) {
            // The rows of values are NCS long while the columns of the table are kMaxLevels long,
            // so they are copied one section at a time. Row I - 1 of the array goes to section I.
            std::copy_n(values.data(I - 1, 0), v.ds.NCS, (v.ds.*field.member).Column(I));
          }
        },
        field.doc);
  }

  data_set.def(
      "add_section",
      [](DataSetValue& v, py::handle D, py::handle FLD, py::handle HS, py::handle BS,
         py::handle BSS, py::handle CM,
         py::handle at) { AddSection(v.ds, D, FLD, HS, BS, BSS, CM, at); },
      "D"_a, "FLD"_a, "HS"_a, "BS"_a, "BSS"_a = py::none(), "CM"_a = py::none(),
      "at"_a = py::none(),
      R"(Adds a cross section: D miles from the dam, flood depth FLD ft, and NCS
levels of elevation HS (ft-msl), active top width BS (ft), dead-storage top
width BSS (ft, default 0) and Manning n CM (default 0: the default n). at is
the new section's place counted from 0 (default: after the last); the
sections from there move one place down.)");
  data_set.def(
      "remove_section", [](DataSetValue& v, py::handle at) { RemoveSection(v.ds, at); },
      "at"_a = py::none(), "Removes the section at the place counted from 0 (default: the last).");
  data_set.def(
      "write",
      [](const DataSetValue& v, py::handle path) {
        const std::string file = PathArgument(path, Argument("DataSet.write", "path"));
        // Works on a copy, so that the cards checked and the cards written come from the same
        // values even if another thread edits the data set once the lock is released.
        const DamDataSet ds(v.ds);
        // A value too large for its field would be saved as asterisks, in a
        // file no run can read.
        if (auto failure = UnreadableCards(DataSetCards(ds), file)) RaiseDataSetError(*failure);
        WriteCardsTo(ds, file);
      },
      "path"_a,
      R"(Writes the data set file: the cards the console program saves, put in place
whole (an old file stays as it was when the new one cannot be written).
Raises OSError with the program's message, and flumex.DataSetError, writing
nothing, when the file could not be read back: a value too large for its
card's field (it would be saved as asterisks) or a count the cards refuse
(no section).)");
  data_set.def(
      "cards", [](const DataSetValue& v) { return Text(DataSetCards(v.ds)); },
      "The data set file's text, lines ended by CR LF, as write() writes it.");
  // Views taken from the original go on writing to the original; the copy has arrays of its own.
  data_set.def(
      "copy", [](const DataSetValue& v) { return DataSetValue(v); }, "An independent copy.");
  data_set.def("__copy__", [](const DataSetValue& v) { return DataSetValue(v); });
  // Python's copy protocol passes a memo of objects already copied; it is accepted but not used.
  data_set.def(
      "__deepcopy__", [](const DataSetValue& v, py::handle) { return DataSetValue(v); }, "memo"_a);
  data_set.def("__repr__", [](const DataSetValue& v) { return Text(Summary(v.ds)); });
  // The name is no card value, so SameCardValues does not look at it, and changing it does not
  // make StudyCards rewrite the cards.
  data_set.def_property(
      "source", [](const DataSetValue& v) { return Text(v.source); },
      [](DataSetValue& v, py::handle value) {
        v.source = TextArgument(value, Attribute("source"));
      },
      "The file the data set was read from ('' for one made in Python): the name its study "
      "gives in the JSON's data_set.");
}

}  // namespace flumex::python
