// Summary rows as CSV, read back for a resumed batch and for the merge.
#include "batch/batch_summary.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "core/csv_text.h"
#include "core/printable.h"

namespace flumex {
namespace {

// The columns; those of a measured quantity are named in each units.
struct Column {
  // ParseSummary also uses this name in its messages about the number columns, whose two names are
  // the same.
  const char* us;
  const char* si;
};
// The order here is the file format. Fields writes by it and ParseSummary reads by fixed
// positions, so a column added, moved or removed must be changed in all three; the last three must
// stay shard, shards, batch_size.
constexpr Column kColumns[] = {{"index", "index"},
                               {"path", "path"},
                               {"name", "name"},
                               {"dam", "dam"},
                               {"river", "river"},
                               {"status", "status"},
                               {"message", "message"},
                               {"qdm_cfs", "qdm_m3s"},
                               {"froehlich_1995a_position", "froehlich_1995a_position"},
                               {"poi_river_mile", "poi_river_km"},
                               {"poi_max_flow_cfs", "poi_max_flow_m3s"},
                               {"poi_max_depth_ft", "poi_max_depth_m"},
                               {"poi_time_flooding_h", "poi_time_flooding_h"},
                               {"no_warning_section", "no_warning_section"},
                               {"no_warning_river_mile", "no_warning_river_km"},
                               {"flooded_area_acres", "flooded_area_ha"},
                               {"people_at_risk", "people_at_risk"},
                               {"shard", "shard"},
                               {"shards", "shards"},
                               {"batch_size", "batch_size"}};
constexpr std::size_t kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);
// The last three columns: the share of the batch the row was run in.
constexpr std::size_t kShardColumn = kColumnCount - 3;

// Any units other than kSummarySi give the US names.
std::vector<std::string> HeaderFields(const std::string& units) {
  std::vector<std::string> names;
  for (const Column& c : kColumns) names.emplace_back(units == kSummarySi ? c.si : c.us);
  return names;
}

// One text per entry of kColumns, in the same order. The units are not among them: in a file they
// are told by the header alone.
std::vector<std::string> Fields(const SummaryRow& r) {
  return {std::to_string(r.index),
          r.path,
          r.name,
          r.dam,
          r.river,
          r.status,
          r.message,
          r.qdm,
          r.froehlich_1995a,
          r.poi_river_distance,
          r.poi_max_flow,
          r.poi_max_depth,
          r.poi_time_flooding_h,
          r.no_warning_section,
          r.no_warning_river_distance,
          r.flooded_area,
          r.people_at_risk,
          std::to_string(r.shard),
          std::to_string(r.shards),
          std::to_string(r.batch_size)};
}

// Splits CSV text into records of fields; false at an unterminated quote.
bool SplitCsv(const std::string& text, std::vector<std::vector<std::string>>& records) {
  std::vector<std::string> record;
  std::string field;
  // any tells a record from a blank line: it is set by a quote, a comma or a character, so a line
  // holding just "" is a record of one empty field, while an empty line is none.
  bool quoted = false, any = false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    char c = text[k];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside quotes stands for one: "a""b" reads as a"b. The second is skipped
        // so that it does not close the field.
        if (k + 1 < text.size() && text[k + 1] == '"') {
          field += '"';
          ++k;
        } else {
          quoted = false;
        }
      } else {
        // Commas and line ends inside quotes are part of the field, so a message of several lines
        // stays in one record.
        field += c;
      }
      continue;
    }
    if (c == '"') {
      quoted = true;
      any = true;
    } else if (c == ',') {
      record.push_back(field);
      field.clear();
      any = true;
    } else if (c == '\n' || c == '\r') {
      // CR LF is taken as one line end; a CR alone ends a record too.
      if (c == '\r' && k + 1 < text.size() && text[k + 1] == '\n') ++k;
      if (any || !field.empty()) {
        record.push_back(field);
        records.push_back(record);
      }
      record.clear();
      field.clear();
      any = false;
    } else {
      field += c;
      any = true;
    }
  }
  // Text cut off inside a quoted field ends here, so its last record is not taken for a whole one.
  if (quoted) return false;
  // The last record counts even without a line end after it.
  if (any || !field.empty()) {
    record.push_back(field);
    records.push_back(record);
  }
  return true;
}

bool SameRow(const SummaryRow& a, const SummaryRow& b) {
  // The units are compared apart because Fields leaves them out: equal texts in different units
  // are different values.
  return a.units == b.units && Fields(a) == Fields(b);
}

}  // namespace

// No line end is added; callers put it after the header and after each SummaryLine.
std::string SummaryHeader(const std::string& units) {
  std::string h;
  for (const std::string& name : HeaderFields(units)) {
    if (!h.empty()) h += ',';
    h += name;
  }
  return h;
}

std::string SummaryLine(const SummaryRow& row) {
  std::string line;
  std::vector<std::string> fields = Fields(row);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) line += ',';
    // Quoting keeps a comma or quote in a path or message from shifting the columns when SplitCsv
    // reads the line back.
    line += CsvQuoted(fields[k]);
  }
  return line;
}

// Takes the rows by value, so the caller's order is left alone. The units choose the header and
// nothing else: values are written as they stand, so the rows must already be in these units.
std::string SummaryCsv(std::vector<SummaryRow> rows, const std::string& units) {
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SummaryRow& a, const SummaryRow& b) { return a.index < b.index; });
  std::string csv = SummaryHeader(units) + "\n";
  for (const SummaryRow& r : rows) csv += SummaryLine(r) + "\n";
  return csv;
}

// Appends to rows and does not clear it; after a failure the rows read before the bad one are
// still there. A header with no rows under it succeeds, so a caller that needs a row must check
// the count, as CompletedRow does. Both error and units may be null.
bool ParseSummary(const std::string& text, const std::string& name, std::vector<SummaryRow>& rows,
                  std::string* error, std::string* units) {
  std::vector<std::vector<std::string>> records;
  auto fail = [&](const std::string& why) {
    if (error) *error = name + ": " + why;
    return false;
  };
  if (!SplitCsv(text, records)) return fail("a quoted field is not closed");
  if (records.empty()) return fail("empty, not a batch summary");
  std::string in_units;
  for (const char* candidate : {kSummaryUs, kSummarySi}) {
    // The whole header must match, name by name and in order; this is what decides the units of
    // every row below it.
    if (records[0] == HeaderFields(candidate)) in_units = candidate;
  }
  if (in_units.empty()) return fail("line 1 is not the header of a batch summary");
  // Set before the rows are read, so the units are known even when a later row is refused.
  if (units) *units = in_units;
  for (std::size_t k = 1; k < records.size(); ++k) {
    const std::vector<std::string>& f = records[k];
    const std::string where = "line " + std::to_string(k + 1) + ": ";
    // Checked before anything else in the record, since the fields below are taken by position.
    if (f.size() != kColumnCount) {
      return fail(where + "has " + std::to_string(f.size()) + " fields, not " +
                  std::to_string(kColumnCount));
    }
    SummaryRow r;
    auto whole = [&](std::size_t column, std::size_t& value) {
      const std::string& field = f[column];
      auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
      // The number must fill the field: "12x", " 12", "-1", an empty field and a value too large
      // for the type are refused, and so is 0.
      return ec == std::errc() && end == field.data() + field.size() && value > 0;
    };
    for (const auto& [column, value] : {std::pair<std::size_t, std::size_t*>{0, &r.index},
                                        {kShardColumn, &r.shard},
                                        {kShardColumn + 1, &r.shards},
                                        {kShardColumn + 2, &r.batch_size}}) {
      if (!whole(column, *value)) {
        return fail(where + kColumns[column].us + " '" + EscapeUnprintable(f[column]) +
                    "' is not a positive whole number");
      }
    }
    // Data sets are dealt to shards in turn: of 3 shards, index 7 belongs to shard 1, as (7 - 1) %
    // 3 is 0. The checks above made all four numbers positive, so the subtractions cannot wrap and
    // the remainder never divides by zero.
    if (r.shard > r.shards || r.index > r.batch_size || (r.index - 1) % r.shards != r.shard - 1) {
      return fail(where + "data set " + std::to_string(r.index) + " is not in shard " +
                  std::to_string(r.shard) + " of " + std::to_string(r.shards) + " of a batch of " +
                  std::to_string(r.batch_size));
    }
    r.units = in_units;
    // The rest is kept as text, in the positions of Fields. The status is not judged here;
    // CompletedRow decides which ones count as complete.
    r.path = f[1];
    r.name = f[2];
    r.dam = f[3];
    r.river = f[4];
    r.status = f[5];
    r.message = f[6];
    r.qdm = f[7];
    r.froehlich_1995a = f[8];
    r.poi_river_distance = f[9];
    r.poi_max_flow = f[10];
    r.poi_max_depth = f[11];
    r.poi_time_flooding_h = f[12];
    r.no_warning_section = f[13];
    r.no_warning_river_distance = f[14];
    r.flooded_area = f[15];
    r.people_at_risk = f[16];
    rows.push_back(std::move(r));
  }
  return true;
}

// Each part holds the rows of one summary. merged is touched only after every check has passed, so
// a failed merge leaves it as it was.
bool MergeSummaries(const std::vector<std::vector<SummaryRow>>& parts,
                    std::vector<SummaryRow>& merged, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::size_t shards = 0, batch_size = 0;
  std::string units;
  std::map<std::size_t, std::size_t> part_of_shard;  // shard K: the summary (0-based) holding it
  std::map<std::size_t, SummaryRow> by_index;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    for (const SummaryRow& r : parts[p]) {
      // The first row sets what the others must agree with. A shards of 0 means no row has been
      // seen yet, which works because parsed rows have at least 1.
      if (shards == 0) {
        shards = r.shards;
        batch_size = r.batch_size;
        units = r.units;
      }
      // Values of two units in one column would read as one.
      if (r.units != units) {
        return fail("the summaries are in " + units + " and in " + r.units +
                    " units: shards of one batch are run with one --units");
      }
      if (r.shards != shards || r.batch_size != batch_size) {
        return fail("the summaries are of shards of " + std::to_string(shards) + " and of " +
                    std::to_string(r.shards) + ", or of batches of " + std::to_string(batch_size) +
                    " and " + std::to_string(r.batch_size) +
                    " data sets: they are not shards of one batch");
      }
      // emplace keeps the first summary seen for a shard. More rows of that shard from the same
      // summary pass; a second summary holding it is refused even if its rows are equal, as when
      // one file is given twice.
      const auto [at, first] = part_of_shard.emplace(r.shard, p);
      if (!first && at->second != p) {
        return fail("shard " + std::to_string(r.shard) + " of " + std::to_string(shards) +
                    " is in two summaries");
      }
      // A repeated row that is equal in every field is dropped; one that differs stops the merge,
      // since neither can be preferred.
      auto [it, inserted] = by_index.emplace(r.index, r);
      if (!inserted && !SameRow(it->second, r)) {
        return fail("data set " + std::to_string(r.index) + " (" + EscapeUnprintable(r.path) +
                    ") has different rows in two summaries: they are not shards of one batch");
      }
    }
  }
  if (by_index.empty()) return fail("the summaries hold no data set");
  // Every shard that has a data set, and every position of the list.
  for (std::size_t K = 1; K <= std::min(shards, batch_size); ++K) {
    // With 30 shards and 23 data sets, shards 24 to 30 have nothing to run, so just 1 to 23 are
    // required.
    if (part_of_shard.count(K) == 0) {
      return fail("shard " + std::to_string(K) + " of " + std::to_string(shards) +
                  " is in none of the summaries: its summary is missing");
    }
  }
  for (std::size_t index = 1; index <= batch_size; ++index) {
    // A shard can be present and still lack rows, so each index is looked up as well.
    if (by_index.count(index) == 0) {
      return fail("data set " + std::to_string(index) + " of the batch is in none of the " +
                  "summaries: the summary of a shard is missing");
    }
  }
  merged.clear();
  for (auto& [index, row] : by_index) {
    merged.push_back(row);
    // The merged rows are those of a whole batch, shard 1 of 1. Written out and parsed again they
    // pass the shard check, as any index leaves remainder 0 when divided by 1.
    merged.back().shard = merged.back().shards = 1;
  }
  return true;
}

}  // namespace flumex
