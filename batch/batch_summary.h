// The summary of a batch: one row per data set, in list order, as CSV; and
// the merge of the summaries that the shards of a batch wrote.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace flumex {

// The units of a summary's values: "us" (the program's own: cfs, ft, miles,
// acres) or "si" (m3/s, m, km, ha). The columns of a length, flow, river
// distance or area carry the unit in their names (qdm_cfs or qdm_m3s), as
// the fields of a run's JSON and CSV do.
inline constexpr const char* kSummaryUs = "us";
inline constexpr const char* kSummarySi = "si";

// One data set's line of the summary. Numbers are kept as the text written
// (shortest decimal that reads back to the computed float, in the row's
// units), empty when the value does not exist (a refused data set, a point
// of interest never flooded, a reach without a no-warning section).
struct SummaryRow {
  std::size_t index = 0;  // 1-based position in the sorted list of the whole batch
  std::string path;
  std::string name;     // the stem its outputs are written under
  std::string dam;      // dam name, trailing blanks removed
  std::string river;    // river name, trailing blanks removed
  std::string status;   // "ok", "refused" or "failed"
  std::string message;  // why a data set was refused or failed
  std::string units = kSummaryUs;
  std::string qdm;              // peak outflow of the breach, cfs or m3/s
  std::string froehlich_1995a;  // QDM against the band of Froehlich (1995a): below, inside, above
  std::string poi_river_distance;  // point of interest: river mile, or km
  std::string poi_max_flow;        // cfs or m3/s
  std::string poi_max_depth;       // ft or m
  std::string poi_time_flooding_h;
  std::string no_warning_section;         // first section flooded within 15 minutes
  std::string no_warning_river_distance;  // its river mile, or km
  // With flood maps: the classic answer's flooded area (acres or ha), and
  // the people of the structures it floods (with structures given).
  std::string flooded_area;
  std::string people_at_risk;
  // The share of the batch the row was run in: shard K of N of a batch of
  // batch_size data sets (1 of 1 for a whole batch and for a merged one).
  std::size_t shard = 1;
  std::size_t shards = 1;
  std::size_t batch_size = 0;
};

// The header line of a summary in the units ("us" or "si").
std::string SummaryHeader(const std::string& units = kSummaryUs);
// One row as a CSV line (fields with commas, quotes or line ends quoted).
std::string SummaryLine(const SummaryRow& row);
// The whole summary in the units: header, then the rows sorted by index.
// Every row must be in those units.
std::string SummaryCsv(std::vector<SummaryRow> rows, const std::string& units = kSummaryUs);

// Reads a summary written by SummaryCsv, in either units (its header says
// which: each row's units, and *units when given); false with the reason
// (naming the file and line) when it is not one.
bool ParseSummary(const std::string& text, const std::string& name, std::vector<SummaryRow>& rows,
                  std::string* error, std::string* units = nullptr);

// Joins summaries: rows from every file, in list order, each then of shard 1
// of 1. Every summary must be one shard's, all of one batch (the same N and
// batch size, each row in its shard, all in one units), every shard K from 1 to N in one
// summary only (a shard with no data set may be left out), and every
// position of the list up to the batch size there; otherwise the error says
// which shard or data set is missing or given twice.
bool MergeSummaries(const std::vector<std::vector<SummaryRow>>& parts,
                    std::vector<SummaryRow>& merged, std::string* error);

}  // namespace flumex
