// Reading the members file: its header, its rows and the checks of each value.
#include "ensemble/members_file.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "core/printable.h"

namespace flumex {
namespace {

// Turns comma-separated lines from a LineSource into member values. The reader takes the first
// line that is not blank as the header, maps each name through kColumns to a Column, then writes
// the numbers of each later line by position into a copy of the centre. The first fault stops the
// reading with a message, and the members read up to then are dropped. Trim and SplitFields return
// views into the caller's string, so their results hold only until that string changes.
enum class Column { kBw, kTfm, kN, kVol };

struct ColumnName {
  std::string_view name;
  Column column;
};
constexpr std::array<ColumnName, 4> kColumns = {{
    {"bw_ft", Column::kBw},
    {"tfm_min", Column::kTfm},
    {"n_factor", Column::kN},
    {"vol_acre_ft", Column::kVol},
}};

// A carriage return is cut only at the end, where a CR LF line end can leave one; elsewhere it
// stays part of the field.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// A line with n commas gives n + 1 fields, empty ones included: "100," gives "100" and "". Quotes
// have no special meaning, so a comma inside them still splits.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) {
      fields.push_back(Trim(line.substr(start)));
      return fields;
    }
    fields.push_back(Trim(line.substr(start, comma - start)));
    start = comma + 1;
  }
}

std::string Where(const std::string& name, std::uint64_t line) {
  return EscapeUnprintable(name) + ":" + std::to_string(line) + ": ";
}

// A field of the file in a message, its bytes a terminal cannot show escaped.
std::string Shown(std::string_view field) {
  return EscapeUnprintable(field);
}

}  // namespace

std::optional<std::vector<MemberValues>> ReadMembersFile(LineSource& in, const std::string& name,
                                                         const MemberValues& centre,
                                                         std::uint64_t max_members,
                                                         std::string& error) {
  std::string line;
  // Blank lines are counted too, so the numbers in messages match the file as an editor shows it.
  std::uint64_t number = 0;
  // The header: the first line that is not blank.
  std::vector<Column> columns;
  // Parallel to `columns`. The views point at the names in kColumns, not into the header text.
  std::vector<std::string_view> header_names;
  std::string header;
  while (in.ReadLine(line)) {
    ++number;
    if (!Trim(line).empty()) {
      header = line;
      break;
    }
  }
  // ReadLine returns false for a fault as well as for the end, so this comes before the empty
  // check; otherwise a failed read would be reported as an empty file.
  if (const std::string fault = in.ReadFault(); !fault.empty()) {
    error = EscapeUnprintable(name) + ": " + fault;
    return std::nullopt;
  }
  // A byte-order mark written by some spreadsheet programs.
  if (header.starts_with("\xEF\xBB\xBF")) header.erase(0, 3);
  if (Trim(header).empty()) {
    error = EscapeUnprintable(name) +
            ": the members file is empty; its first line names the columns (bw_ft, "
            "tfm_min, n_factor, vol_acre_ft)";
    return std::nullopt;
  }
  const std::uint64_t header_line = number;
  for (std::string_view field : SplitFields(header)) {
    // The match is exact, case included; a name not in the table leaves this null.
    const ColumnName* found = nullptr;
    for (const ColumnName& c : kColumns) {
      if (c.name == field) found = &c;
    }
    if (found == nullptr) {
      error = Where(name, header_line) + "unknown column '" + Shown(field) +
              "' (the columns are bw_ft, tfm_min, n_factor, vol_acre_ft)";
      return std::nullopt;
    }
    // Without this check the later of two equal columns would silently overwrite the earlier one
    // in every member.
    for (Column c : columns) {
      if (c == found->column) {
        error = Where(name, header_line) + "column " + Shown(field) + " is named twice";
        return std::nullopt;
      }
    }
    columns.push_back(found->column);
    header_names.push_back(found->name);
  }

  std::vector<MemberValues> members;
  while (in.ReadLine(line)) {
    ++number;
    if (Trim(line).empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(line);
    // Equal counts make columns[i] and header_names[i] valid for every field below.
    if (fields.size() != columns.size()) {
      error = Where(name, number) + std::to_string(fields.size()) + " fields, the header names " +
              std::to_string(columns.size()) + " columns";
      return std::nullopt;
    }
    // Tested before the row is added, so exactly max_members rows pass: with a limit of 3 the
    // fourth row is the error.
    if (members.size() >= max_members) {
      error = Where(name, number) + "more than " + std::to_string(max_members) + " members";
      return std::nullopt;
    }
    MemberValues m = centre;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const std::string_view field = fields[i];
      const std::string column_name(header_names[i]);
      // from_chars reads no leading plus sign.
      const std::string_view digits =
          field.size() > 1 && field.front() == '+' ? field.substr(1) : field;
      float value = 0;
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // Each test catches a different input: "3O" stops at the letter, so `end` falls short;
      // "1e999" sets `ec` as out of range; "nan" parses in full and is stopped only by isfinite.
      if (field.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
          !std::isfinite(value)) {
        error = Where(name, number) + "column " + column_name + ": not a number: '" + Shown(field) +
                "'";
        return std::nullopt;
      }
      switch (columns[i]) {
        // No sign check here: a negative width is a valid entry that lifts the limit of section 1.
        case Column::kBw:
          m.bw_ft = value;
          break;
        case Column::kTfm:
          // Zero passes; only times below it are refused.
          if (value < 0.0f) {
            error = Where(name, number) + "column " + column_name + ": failure time " +
                    Shown(field) + " is negative";
            return std::nullopt;
          }
          m.tfm_min = value;
          break;
        case Column::kN:
          if (!(value > 0.0f)) {
            error = Where(name, number) + "column " + column_name + ": Manning n factor " +
                    Shown(field) + " is not positive";
            return std::nullopt;
          }
          m.n_factor = value;
          break;
        case Column::kVol:
          m.vol_acre_ft = value;
          break;
      }
    }
    members.push_back(m);
  }
  // A fault after some good rows still fails the whole read, so input cut short cannot pass for a
  // smaller ensemble.
  if (const std::string fault = in.ReadFault(); !fault.empty()) {
    error = EscapeUnprintable(name) + ": " + fault;
    return std::nullopt;
  }
  if (members.empty()) {
    error = EscapeUnprintable(name) + ": no members after the header line";
    return std::nullopt;
  }
  return members;
}

}  // namespace flumex
