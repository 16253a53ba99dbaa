// Reading a run's results back from its JSON document for the flood maps.
#include "export/saved_run.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "core/files.h"
#include "core/printable.h"
#include "export/results_json.h"
#include "maps/answer_water.h"

namespace flumex {
namespace {

// Turns the text of a run's JSON document back into the answers that flood maps are made from.
// ReadSavedRun checks the kind of document and its version, then sets the units on a
// DocumentReader, and only after that reads the sections, the point of interest and an optional
// dynamic answer. The reader looks up members, converts numbers to US units and puts a fault with
// its path into the caller's error text. Each helper returns false or null at the first fault, and
// the callers stop there, so that message is the one that remains.
constexpr std::int64_t kMostSections = 1 << 16;  // far beyond any data set

// What a value may be: a number of a quantity (converted from the
// document's units), or hours (the same in both), and whether null stands
// for a value the section does not have.
struct ValueKind {
  // Also empty for manning_n, which has no unit and is taken as written.
  std::optional<Quantity> quantity;  // none: hours
  bool null_ok = false;
};

// Reads the fields of the document, keeping the first fault.
class DocumentReader {
 public:
  // Both strings are kept by reference and must outlive the reader; faults go straight into the
  // caller's error.
  DocumentReader(const std::string& name, std::string& error) : name_(name), error_(error) {}

  // Has to be called before any value with a quantity is read, because both the member names and
  // the conversion depend on it. Until then US units apply.
  void set_units(ExportUnits units) { units_ = units; }
  ExportUnits units() const { return units_; }

  // Returns false so that a caller can report and leave in one statement. It overwrites the text,
  // so a caller must stop after a failure. A message reads like "run.json: sections[2].invert_ft:
  // missing".
  bool Fail(const std::string& where, const std::string& what) {
    error_ = name_ + ": " + where + ": " + what;
    return false;
  }

  // The member `key` of the object at `where`; null with the fault when it
  // is missing.
  const Json* Member(const Json& object, const std::string& where, const std::string& key) {
    const auto it = object.find(key);
    if (it == object.end()) {
      Fail(Path(where, key), "missing");
      return nullptr;
    }
    // The pointer leads into the parsed document and is valid only as long as that document is
    // unchanged.
    return &*it;
  }

  const Json* Typed(const Json& object, const std::string& where, const std::string& key,
                    Json::value_t type, const char* what) {
    const Json* j = Member(object, where, key);
    // A null j means that Member has already reported the fault. The type must match exactly, and
    // the library has three number types, so numbers go through Value and Integer instead.
    if (j != nullptr && j->type() != type) {
      Fail(Path(where, key), std::string("not ") + what);
      return nullptr;
    }
    return j;
  }
  const Json* Object(const Json& object, const std::string& where, const std::string& key) {
    return Typed(object, where, key, Json::value_t::object, "an object");
  }
  const Json* Array(const Json& object, const std::string& where, const std::string& key) {
    return Typed(object, where, key, Json::value_t::array, "an array");
  }
  const Json* String(const Json& object, const std::string& where, const std::string& key) {
    return Typed(object, where, key, Json::value_t::string, "a text");
  }

  // A number of a float's range in US units (null: NaN, where allowed).
  bool Value(const Json& value, const std::string& where, ValueKind kind, float& out) {
    if (value.is_null() && kind.null_ok) {
      out = std::nanf("");
      return true;
    }
    if (!value.is_number()) {
      return Fail(where, kind.null_ok ? "not a number or null" : "not a number");
    }
    double v = value.get<double>();
    // Conversion comes before the range check, because the limit applies to the US value that will
    // be stored: 30.48 in a metric document is checked as 100 ft.
    if (kind.quantity) v = FromUnits(v, *kind.quantity, units_);
    // The test is made in double, since converting a double beyond the float range is undefined
    // behaviour.
    if (!std::isfinite(v) || std::abs(v) > static_cast<double>(FLT_MAX)) {
      return Fail(where, "out of range");
    }
    out = static_cast<float>(v);
    return true;
  }

  // The member named `base` with its unit's suffix (hours: `base` itself).
  bool ValueMember(const Json& object, const std::string& where, std::string_view base,
                   ValueKind kind, float& out) {
    // Builds the name the writer used: base "invert" becomes "invert_ft" or "invert_m", and
    // "river" becomes "river_mile" or "river_km". A document whose names do not fit its stated
    // units therefore fails as missing.
    const std::string key =
        kind.quantity ? FieldName(base, *kind.quantity, units_) : std::string(base);
    const Json* j = Member(object, where, key);
    return j != nullptr && Value(*j, Path(where, key), kind, out);
  }

  // A whole number in [low, high].
  bool Integer(const Json& value, const std::string& where, std::int64_t low, std::int64_t high,
               std::int64_t& out) {
    // A number written with a point or an exponent, such as 3.0, is a float to the library and is
    // refused even though its value is whole.
    if (!value.is_number_integer()) return Fail(where, "not a whole number");
    // Large unsigned values are caught before the conversion to a signed type, where
    // 18446744073709551615 would turn into -1. The cast of high needs a limit that is not
    // negative.
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() > static_cast<std::uint64_t>(high)) {
      return Fail(where, "out of range");
    }
    // out is set before the range test, so its content means nothing when the call returns false.
    out = value.get<std::int64_t>();
    if (out < low || out > high) return Fail(where, "out of range");
    return true;
  }

  // At the top level where is empty and the key stands alone; deeper down the parts are joined, as
  // in "sections[0].invert_ft".
  static std::string Path(const std::string& where, const std::string& key) {
    return where.empty() ? key : where + "." + key;
  }
  // The index counts from 0 as in the JSON array, so section 3 is reported as "sections[2]".
  static std::string Index(const std::string& where, std::size_t k) {
    return where + "[" + std::to_string(k) + "]";
  }

 private:
  const std::string& name_;
  std::string& error_;
  ExportUnits units_ = ExportUnits::kUs;
};

// One section's answer, `number` its 1-based place.
bool ReadSection(DocumentReader& r, const Json& s, const std::string& where, std::size_t number,
                 maps::SectionAnswer& a) {
  // Checked first, because the member lookups below are meant for objects.
  if (!s.is_object()) return r.Fail(where, "not an object");
  const Json* section = r.Member(s, where, "section");
  std::int64_t n = 0;
  const std::string section_where = DocumentReader::Path(where, "section");
  if (section == nullptr || !r.Integer(*section, section_where, 1, kMostSections, n)) return false;
  // Later steps match sections by position, so the number must agree with the place. A third
  // object that says 4 gives "sections[2].section: 4 where section 3 belongs".
  if (static_cast<std::size_t>(n) != number) {
    return r.Fail(section_where,
                  std::to_string(n) + " where section " + std::to_string(number) + " belongs");
  }
  // The time of the maximum depth must be a number; a null there is a fault.
  const ValueKind hours{std::nullopt, false};
  // An unflooded section has null for its flooding and deflooding times, so these two may be
  // missing as values, though not as members.
  const ValueKind flood_time{std::nullopt, true};
  // Null is allowed for the measured quantities because the writer puts null where a float was not
  // finite. The calls below are chained with &&, so reading ends at the first fault and its
  // message survives. The jump object is not read.
  auto of = [](Quantity q) { return ValueKind{q, true}; };
  // The river mile ("river_mile", "river_km") is named without a suffix of its own.
  return r.ValueMember(s, where, "river", of(Quantity::kRiverMile), a.river_mile) &&
         r.ValueMember(s, where, "invert", of(Quantity::kElevation), a.invert_ft) &&
         r.ValueMember(s, where, "max_flow", of(Quantity::kFlow), a.max_flow_cfs) &&
         r.ValueMember(s, where, "max_elevation", of(Quantity::kElevation), a.max_elevation_ft) &&
         r.ValueMember(s, where, "max_depth", of(Quantity::kLength), a.max_depth_ft) &&
         r.ValueMember(s, where, "time_max_depth_h", hours, a.time_max_depth_h) &&
         r.ValueMember(s, where, "time_flooding_h", flood_time, a.time_flooding_h) &&
         r.ValueMember(s, where, "time_deflooding_h", flood_time, a.time_deflooding_h) &&
         r.ValueMember(s, where, "flood_depth", of(Quantity::kLength), a.flood_depth_ft) &&
         r.ValueMember(s, where, "top_width", of(Quantity::kLength), a.top_width_ft) &&
         r.ValueMember(s, where, "velocity", of(Quantity::kVelocity), a.velocity_fps) &&
         r.ValueMember(s, where, "manning_n", ValueKind{std::nullopt, false}, a.manning_n);
}

// Every section of the array at `where`.
bool ReadSections(DocumentReader& r, const Json& sections, const std::string& where,
                  std::vector<maps::SectionAnswer>& out) {
  // The count is tested before the loop, so an oversized list is refused without reading any of
  // it.
  if (sections.size() > static_cast<std::size_t>(kMostSections)) {
    return r.Fail(where, std::to_string(sections.size()) + " sections");
  }
  for (std::size_t k = 0; k < sections.size(); ++k) {
    maps::SectionAnswer a;
    // k + 1 is the number the section must carry. On a fault, out keeps the sections read so far,
    // and the callers discard them.
    if (!ReadSection(r, sections[k], DocumentReader::Index(where, k), k + 1, a)) return false;
    out.push_back(std::move(a));
  }
  return true;
}

// A list of numbers of a kind.
bool ReadNumbers(DocumentReader& r, const Json& object, const std::string& where,
                 const std::string& key, ValueKind kind, std::vector<double>& out) {
  const Json* list = r.Array(object, where, key);
  if (list == nullptr) return false;
  const std::string at = DocumentReader::Path(where, key);
  for (std::size_t k = 0; k < list->size(); ++k) {
    // Each number passes through a float, which gives it the same range check and rounding as the
    // section values: 0.1 is stored as 0.10000000149011612.
    float v = 0;
    if (!r.Value((*list)[k], DocumentReader::Index(at, k), kind, v)) return false;
    out.push_back(static_cast<double>(v));
  }
  return true;
}

// The stage hydrographs of the dynamic answer: none, or one per section,
// every one on the times of the first, which never go back.
bool ReadHydrographs(DocumentReader& r, const Json& dynamic,
                     std::vector<maps::SectionAnswer>& sections) {
  const Json* list = r.Array(dynamic, "dynamic", "hydrographs");
  if (list == nullptr) return false;
  // An empty list is valid and leaves each section without times and stages.
  if (list->empty()) return true;
  const std::string where = "dynamic.hydrographs";
  if (list->size() != sections.size()) {
    return r.Fail(where, std::to_string(list->size()) + " hydrographs for " +
                             std::to_string(sections.size()) + " sections");
  }
  for (std::size_t k = 0; k < list->size(); ++k) {
    const Json& h = (*list)[k];
    const std::string at = DocumentReader::Index(where, k);
    if (!h.is_object()) return r.Fail(at, "not an object");
    const Json* section = r.Member(h, at, "section");
    std::int64_t n = 0;
    const std::string section_at = DocumentReader::Path(at, "section");
    if (section == nullptr || !r.Integer(*section, section_at, 1, kMostSections, n)) return false;
    if (static_cast<std::size_t>(n) != k + 1) {
      return r.Fail(section_at,
                    std::to_string(n) + " where section " + std::to_string(k + 1) + " belongs");
    }
    // Hydrographs are attached by position to the sections read before, so the sections must be
    // complete when this function runs.
    maps::SectionAnswer& a = sections[k];
    const std::string elevation = FieldName("elevation", Quantity::kElevation, r.units());
    // Null is not allowed in either list. That also keeps NaN out of the times, which would pass
    // the order check below and would never equal itself in the comparison with section 1.
    if (!ReadNumbers(r, h, at, "time_h", ValueKind{std::nullopt, false}, a.time_h) ||
        !ReadNumbers(r, h, at, elevation, ValueKind{Quantity::kElevation, false}, a.stage_ft)) {
      return false;
    }
    // Refused because a hydrograph that is present needs at least one time; a document without any
    // uses the empty list above.
    if (a.time_h.empty()) return r.Fail(DocumentReader::Path(at, "time_h"), "no times");
    if (a.stage_ft.size() != a.time_h.size()) {
      return r.Fail(DocumentReader::Path(at, elevation),
                    std::to_string(a.stage_ft.size()) + " stages for " +
                        std::to_string(a.time_h.size()) + " times");
    }
    for (std::size_t j = 1; j < a.time_h.size(); ++j) {
      // Equal neighbours are accepted: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at time_h[2].
      if (a.time_h[j] < a.time_h[j - 1]) {
        return r.Fail(DocumentReader::Index(DocumentReader::Path(at, "time_h"), j),
                      "earlier than the time before it");
      }
    }
    // Compared exactly, which works because equal numbers in the text have gone through the same
    // rounding. Section 1 was checked in the first pass, so the order of its times holds for the
    // others too.
    if (k > 0 && a.time_h != sections[0].time_h) {
      return r.Fail(DocumentReader::Path(at, "time_h"), "not the times of section 1");
    }
  }
  return true;
}

// The dynamic answer when the document has one that ran to its end.
bool ReadDynamic(DocumentReader& r, const Json& doc, std::size_t sections, SavedRun& run) {
  const auto it = doc.find("dynamic");
  // No dynamic member is a normal case: the function succeeds and sets no dynamic answer.
  if (it == doc.end()) return true;
  const Json* dynamic = r.Object(doc, "", "dynamic");
  if (dynamic == nullptr) return false;
  const Json* completed =
      r.Typed(*dynamic, "dynamic", "completed", Json::value_t::boolean, "true or false");
  if (completed == nullptr) return false;
  // A routing that stopped has no answer to map, as with the run itself.
  if (!completed->get<bool>()) return true;
  const Json* list = r.Array(*dynamic, "dynamic", "sections");
  if (list == nullptr) return false;
  // The dynamic sections are paired with the classic ones, so both lists need the same length.
  if (list->size() != sections) {
    return r.Fail("dynamic.sections", std::to_string(list->size()) + " sections for the run's " +
                                          std::to_string(sections));
  }
  std::vector<maps::SectionAnswer> answer;
  // The order matters: ReadSections fills answer, and ReadHydrographs then adds times and stages
  // to its elements.
  if (!ReadSections(r, *list, "dynamic.sections", answer) ||
      !ReadHydrographs(r, *dynamic, answer)) {
    return false;
  }
  // Uses the classic sections as well, so they must already be in run.
  run.answers.dynamic = maps::WaterOf(answer, run.classic_sections);
  return true;
}

std::string ParseFault(const Json::exception& e) {
  // "[json.exception.parse_error.101] parse error at line 1, column 2: ...",
  // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
  std::string what = e.what();
  // Drops the library's bracketed tag up to and including "] "; a message without one stays whole.
  // The rest may quote bytes of the input, so it is escaped before it is shown.
  if (const std::size_t end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
  return EscapeUnprintable(what);
}

}  // namespace

std::optional<SavedRun> ReadSavedRun(std::string_view text, const std::string& name,
                                     std::string& error) {
  Json doc;
  try {
    doc = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    // A syntax error, or a number beyond a double.
    error = name + ": not a JSON document: " + ParseFault(e);
    return std::nullopt;
  }
  DocumentReader r(name, error);
  // The conditions rely on their order: doc["program"] is evaluated only for an object that has
  // the member, since indexing another type can throw and a missing key would be inserted.
  if (!doc.is_object() || !doc.contains("program") || doc["program"] != "FLUMEX") {
    error = name + ": not the results of a FLUMEX run (its \"program\" is not \"FLUMEX\")";
    return std::nullopt;
  }
  // Tested before the schema version, so that an ensemble's document gets the message that names
  // the right command, whatever else it holds.
  if (doc.contains("percentiles") && doc.contains("members")) {
    error = name + ": the results of an ensemble (flumex ensemble --json), not of a run; " +
            "its maps are made by flumex ensemble --map";
    return std::nullopt;
  }
  if (!doc.contains("schema_version")) {
    error = name + ": schema_version: missing; the results were written by an older FLUMEX " +
            "and carry less than a map needs: write them again with flumex run --json";
    return std::nullopt;
  }
  std::int64_t version = 0;
  if (!r.Integer(doc["schema_version"], "schema_version", 1, INT32_MAX, version)) {
    return std::nullopt;
  }
  // Only the exact version is accepted, because a different number means that a field changed its
  // meaning or went away.
  if (version != kResultsSchemaVersion) {
    error = name + ": schema_version " + std::to_string(version) + ": this FLUMEX reads version " +
            std::to_string(kResultsSchemaVersion);
    return std::nullopt;
  }
  SavedRun run;
  const Json* units = r.String(doc, "", "units");
  if (units == nullptr) return std::nullopt;
  // The text comes from the document, so it is escaped before it goes into the message.
  if (*units != "us" && *units != "si") {
    r.Fail("units", "\"" + EscapeUnprintable(units->get<std::string>()) + "\", not us or si");
    return std::nullopt;
  }
  run.units = *units == "si" ? ExportUnits::kSi : ExportUnits::kUs;
  // Must come before the sections are read. A metric document read with the default units would be
  // searched for "invert_ft" and fail as missing.
  r.set_units(run.units);
  if (const Json* data_set = r.String(doc, "", "data_set")) {
    run.data_set = data_set->get<std::string>();
  } else {
    return std::nullopt;
  }
  const Json* sections = r.Array(doc, "", "sections");
  if (sections == nullptr) return std::nullopt;
  if (sections->empty()) {
    r.Fail("sections", "no section");
    return std::nullopt;
  }
  if (!ReadSections(r, *sections, "sections", run.classic_sections)) return std::nullopt;
  // The classic answer serves as its own reference here; the dynamic one is later set against the
  // same sections.
  run.answers.classic = maps::WaterOf(run.classic_sections, run.classic_sections);

  const Json* poi = r.Object(doc, "", "point_of_interest");
  if (poi == nullptr) return std::nullopt;
  const Json* poi_section = r.Member(*poi, "point_of_interest", "section");
  if (poi_section == nullptr) return std::nullopt;
  // The writer puts null here when the point of interest has no valid section; poi_section then
  // keeps its initial value. The member itself must be present.
  if (!poi_section->is_null()) {
    std::int64_t n = 0;
    // The number counts from 1 and may not exceed the sections just read, so it can be used to
    // pick one of them.
    if (!r.Integer(*poi_section, "point_of_interest.section", 1,
                   static_cast<std::int64_t>(sections->size()), n)) {
      return std::nullopt;
    }
    run.answers.poi_section = static_cast<int>(n);
  }
  const Json* poi_name = r.String(*poi, "point_of_interest", "name");
  if (poi_name == nullptr) return std::nullopt;
  run.answers.poi_name = poi_name->get<std::string>();

  // Read last because it needs the classic sections in run, both for their count and as the
  // reference.
  if (!ReadDynamic(r, doc, sections->size(), run)) return std::nullopt;
  return run;
}

std::optional<SavedRun> ReadSavedRunFile(const std::string& path, std::string& error) {
  std::error_code ec;
  std::ifstream in;
  if (std::filesystem::is_regular_file(path, ec)) in.open(path, std::ios::binary);
  if (!in) {
    error = OpenFault(path, "the results");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = OpenFault(path, "the results");
    return std::nullopt;
  }
  // The path serves as the document's name, so messages about its content begin with it.
  return ReadSavedRun(text.str(), path, error);
}

}  // namespace flumex
