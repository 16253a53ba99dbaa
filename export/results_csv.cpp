// Writing the section table as CSV.
#include "export/results_csv.h"

#include "core/csv_text.h"
#include "export/number_text.h"

namespace flumex {
namespace {

// Turns one cell into its field. A null cell and a float that is not finite both become an empty
// field, so the word "null" that FloatText returns never reaches the table as a number.
std::string CsvField(const CellValue& value) {
  if (const auto* count = std::get_if<std::int64_t>(&value)) return std::to_string(*count);
  if (const auto* number = std::get_if<float>(&value)) {
    std::string text = FloatText(*number);
    return text == "null" ? std::string() : text;
  }
  if (const auto* text = std::get_if<std::string>(&value)) return CsvQuoted(*text);
  return "";
}

}  // namespace

// Asks each column for rows 0 to rows - 1 in turn, so the getters must accept every index below
// rows. With no rows the result is the header line alone.
std::string CsvText(const std::vector<SectionColumn>& columns, std::size_t rows) {
  std::string out;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (c > 0) out += ',';
    out += CsvQuoted(columns[c].CsvName());
  }
  out += '\n';
  for (std::size_t k = 0; k < rows; ++k) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) out += ',';
      out += CsvField(columns[c].value(k));
    }
    out += '\n';
  }
  return out;
}

std::string FloodResultCsv(const FloodResult& result, ExportUnits units) {
  return CsvText(FloodSectionColumns(result, units), result.sections.size());
}

}  // namespace flumex
