// Fuzz target of the catalog records: the bytes read as a record with both
// catalog layouts and written back, and as a whole catalog file.
#include <fstream>

#include "catalog/catalog_file.h"
#include "catalog/catalog_record.h"
#include "fuzz/fuzz_checks.h"
#include "fuzz/fuzz_targets.h"

namespace flumex::fuzz {

std::string FuzzCatalogRecords(Bytes bytes) {
  const std::string text = AsText(bytes.data(), bytes.size());
  for (auto read : {ReadSourceLayout, ReadIdentityLayout}) {
    CatalogRecord record;
    if (read(text, record) != ReadStatus::kDone) continue;
    const std::string written = FormatDamCatalogRecord(record);
    if (written.size() != static_cast<std::size_t>(kCatalogRecordLength)) {
      return "a record written with " + std::to_string(written.size()) + " characters";
    }
  }
  const std::string kCatalog = "fuzz-catalog.dat";
  {
    std::ofstream file(kCatalog, std::ios::binary | std::ios::trunc);
    file << text;
    if (!file.flush()) return {};
  }
  CatalogFile catalog;
  if (!catalog.Open(kCatalog)) return {};
  const std::int32_t count = catalog.RecordCount();
  std::string record;
  for (std::int32_t n = 1; n <= count && n <= 4; ++n) {
    if (!catalog.ReadRecord(n, record)) continue;
    CatalogRecord fields;
    if (ReadSourceLayout(record, fields) == ReadStatus::kDone) {
      if (!catalog.WriteRecord(n, FormatDamCatalogRecord(fields))) return "a record not rewritten";
    }
  }
  catalog.Close();
  return {};
}

}  // namespace flumex::fuzz
