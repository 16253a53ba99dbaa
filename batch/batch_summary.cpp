// Summary rows as CSV, read back for a resumed batch and for the merge.
#include "batch/batch_summary.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "core/csv_text.h"

namespace flumex {
namespace {

// Writes summary rows as CSV, reads them back and joins the summaries of several shards into one
// list. Writing goes from a row through its ordered fields to quoted text; reading splits the text
// into records first and then checks the header, the field count and the index. The column order
// is shared by the header, the writer and the reader, so a new column has to be added in all three
// at the same position. Merging works on parsed rows and relies on their index being the position
// in the whole batch list.
constexpr const char* kColumns[] = {"index",
                                    "path",
                                    "name",
                                    "dam",
                                    "river",
                                    "status",
                                    "message",
                                    "qdm_cfs",
                                    "froehlich_1995a_position",
                                    "poi_river_mile",
                                    "poi_max_flow_cfs",
                                    "poi_max_depth_ft",
                                    "poi_time_flooding_h",
                                    "no_warning_section",
                                    "no_warning_river_mile"};
constexpr std::size_t kColumnCount = sizeof(kColumns) / sizeof(kColumns[0]);

// The order must be that of kColumns and of the f[] positions in ParseSummary. SameRow compares
// these fields too, so one left out here would also go unnoticed in a merge.
std::vector<std::string> Fields(const SummaryRow& r) {
  return {std::to_string(r.index),
          r.path,
          r.name,
          r.dam,
          r.river,
          r.status,
          r.message,
          r.qdm_cfs,
          r.froehlich_1995a,
          r.poi_river_mile,
          r.poi_max_flow_cfs,
          r.poi_max_depth_ft,
          r.poi_time_flooding_h,
          r.no_warning_section,
          r.no_warning_river_mile};
}

// Splits CSV text into records of fields; false at an unterminated quote.
bool SplitCsv(const std::string& text, std::vector<std::vector<std::string>>& records) {
  std::vector<std::string> record;
  std::string field;
  // any records that the current line has held something, even if the field is empty: a line of
  // just "" is a record with one empty field, while a blank line gives no record.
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
        field += c;
      }
      // Commas and line ends inside quotes are plain text and must not reach the separator tests
      // below.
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
      // CR LF is taken as one line end, and a lone CR ends a line too.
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
  if (quoted) return false;
  // The last record may lack its line end.
  if (any || !field.empty()) {
    record.push_back(field);
    records.push_back(record);
  }
  return true;
}

bool SameRow(const SummaryRow& a, const SummaryRow& b) {
  return Fields(a) == Fields(b);
}

}  // namespace

std::string SummaryHeader() {
  std::string h;
  for (std::size_t k = 0; k < kColumnCount; ++k) {
    if (k) h += ',';
    h += kColumns[k];
  }
  return h;
}

std::string SummaryLine(const SummaryRow& row) {
  std::string line;
  std::vector<std::string> fields = Fields(row);
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) line += ',';
    line += CsvQuoted(fields[k]);
  }
  return line;
}

std::string SummaryCsv(std::vector<SummaryRow> rows) {
  // Rows are put in list order whatever order they arrive in; the copy taken by value leaves the
  // caller's rows as they were.
  std::stable_sort(rows.begin(), rows.end(),
                   [](const SummaryRow& a, const SummaryRow& b) { return a.index < b.index; });
  std::string csv = SummaryHeader() + "\n";
  for (const SummaryRow& r : rows) csv += SummaryLine(r) + "\n";
  return csv;
}

bool ParseSummary(const std::string& text, const std::string& name, std::vector<SummaryRow>& rows,
                  std::string* error) {
  std::vector<std::vector<std::string>> records;
  auto fail = [&](const std::string& why) {
    if (error) *error = name + ": " + why;
    return false;
  };
  if (!SplitCsv(text, records)) return fail("a quoted field is not closed");
  if (records.empty()) return fail("empty, not a batch summary");
  std::vector<std::string> header(kColumns, kColumns + kColumnCount);
  // Names and order must match exactly, since the fields below are taken by position.
  if (records[0] != header) return fail("line 1 is not the header of a batch summary");
  for (std::size_t k = 1; k < records.size(); ++k) {
    const std::vector<std::string>& f = records[k];
    const std::string where = "line " + std::to_string(k + 1) + ": ";
    if (f.size() != kColumnCount) {
      return fail(where + "has " + std::to_string(f.size()) + " fields, not " +
                  std::to_string(kColumnCount));
    }
    SummaryRow r;
    auto [end, ec] = std::from_chars(f[0].data(), f[0].data() + f[0].size(), r.index);
    // The whole field must be digits: "12x" stops before its end and "-1" does not parse as
    // unsigned. Zero is refused because positions start at 1.
    if (ec != std::errc() || end != f[0].data() + f[0].size() || r.index == 0) {
      return fail(where + "index '" + f[0] + "' is not a positive whole number");
    }
    r.path = f[1];
    r.name = f[2];
    r.dam = f[3];
    r.river = f[4];
    r.status = f[5];
    r.message = f[6];
    r.qdm_cfs = f[7];
    r.froehlich_1995a = f[8];
    r.poi_river_mile = f[9];
    r.poi_max_flow_cfs = f[10];
    r.poi_max_depth_ft = f[11];
    r.poi_time_flooding_h = f[12];
    r.no_warning_section = f[13];
    r.no_warning_river_mile = f[14];
    // Rows are appended to what the caller passed in, and those read before a bad line stay there
    // when false is returned.
    rows.push_back(std::move(r));
  }
  return true;
}

bool MergeSummaries(const std::vector<std::vector<SummaryRow>>& parts,
                    std::vector<SummaryRow>& merged, std::string* error) {
  std::map<std::size_t, SummaryRow> by_index;
  for (const std::vector<SummaryRow>& part : parts) {
    for (const SummaryRow& r : part) {
      // emplace keeps the first row of an index. The same row met again, as when a summary is
      // given twice, is accepted; one that differs in any field stops the merge.
      auto [it, inserted] = by_index.emplace(r.index, r);
      if (!inserted && !SameRow(it->second, r)) {
        if (error) {
          *error = "data set " + std::to_string(r.index) + " (" + r.path +
                   ") has different rows in two summaries: they are not shards of one batch";
        }
        return false;
      }
    }
  }
  // The shards of one batch hold every position of its list once: a
  // position in none of them is a shard whose summary was not given.
  std::size_t expected = 1;
  // The map runs in index order, so the first gap shows at once: given only shard 1 of 2 of a
  // five-dam batch, the indexes are 1, 3, 5, and at 3 the expected 2 is reported.
  for (const auto& [index, row] : by_index) {
    if (index != expected) {
      if (error) {
        *error = "data set " + std::to_string(expected) + " of the batch is in none of the " +
                 "summaries: the summary of a shard is missing";
      }
      return false;
    }
    ++expected;
  }
  // merged is touched only after every check has passed, so a failed merge leaves it unchanged.
  merged.clear();
  for (auto& [index, row] : by_index) merged.push_back(row);
  return true;
}

}  // namespace flumex
