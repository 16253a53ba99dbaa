// Direct access to the fixed-length records of a catalog file.
#include "catalog/catalog_file.h"

#include <filesystem>

#include "catalog/catalog_record.h"

namespace flumex {
namespace {

// Reads and writes single records of a catalog file by computing their byte offset from the record
// number. All operations share one stream, whose position and error flags outlast a call, so each
// one seeks for itself and clears the flags when done. File length is measured afresh through Size
// whenever a bound is needed, which lets reads and counts see records just appended.
constexpr std::int64_t kLength = kCatalogRecordLength;

bool OpenExisting(std::fstream& file, const std::string& path, std::ios::openmode mode) {
  std::error_code ec;
  // The error_code overload reports a missing path as false instead of throwing, and directories
  // are turned away here too.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  // Binary mode keeps CR LF as two bytes on every platform, which the offset arithmetic depends
  // on.
  file.open(path, mode | std::ios::binary);
  if (file.is_open()) return true;
  file.clear();
  return false;
}

}  // namespace

bool CatalogFile::Open(const std::string& path) {
  // The old file is closed before the new one is tried, so a failed open leaves nothing open,
  // while path_ still holds the last name opened.
  Close();
  if (!OpenExisting(file_, path, std::ios::in | std::ios::out)) return false;
  path_ = path;
  writable_ = true;
  return true;
}

bool CatalogFile::OpenReadOnly(const std::string& path) {
  Close();
  if (!OpenExisting(file_, path, std::ios::in)) return false;
  path_ = path;
  writable_ = false;
  return true;
}

void CatalogFile::Close() {
  if (file_.is_open()) file_.close();
  file_.clear();
  writable_ = false;
}

std::int64_t CatalogFile::Size() {
  file_.clear();
  file_.seekg(0, std::ios::end);
  std::streamoff end = file_.tellg();
  file_.clear();
  return end < 0 ? 0 : static_cast<std::int64_t>(end);
}

std::int32_t CatalogFile::RecordCount() {
  if (!is_open()) return 0;
  std::int64_t size = Size();
  std::int64_t count = size / kRecordBytes;
  // A file of 546 bytes holds one full 274-byte record and 272 more bytes, so it counts as 2; a
  // remainder of 271 would not count.
  if (size % kRecordBytes >= kLength) ++count;
  return count > kMaxRecordNumber ? kMaxRecordNumber + 1 : static_cast<std::int32_t>(count);
}

bool CatalogFile::ReadRecord(std::int32_t n, std::string& record) {
  if (!is_open() || n < 1) return false;
  std::int64_t start = (static_cast<std::int64_t>(n) - 1) * kRecordBytes;
  // Only the 272 characters must be present, not the line end: record 3 starts at byte 548 and
  // needs 820 bytes.
  if (start + kLength > Size()) return false;
  // Reading into a local string leaves the caller's record untouched on failure.
  std::string text(static_cast<std::size_t>(kLength), ' ');
  file_.seekg(static_cast<std::streamoff>(start));
  file_.read(text.data(), static_cast<std::streamsize>(kLength));
  bool ok = static_cast<bool>(file_);
  file_.clear();
  if (!ok || text.find_first_of("\r\n") != std::string::npos) return false;
  record = std::move(text);
  return true;
}

bool CatalogFile::WriteRecord(std::int32_t n, std::string_view text) {
  if (!is_open() || !writable_ || n < 1 || n > kMaxRecordNumber) return false;
  std::int64_t start = (static_cast<std::int64_t>(n) - 1) * kRecordBytes;
  std::int64_t size = Size();
  if (size < start) {
    // Complete a partial last record, then add blank records up to record n.
    file_.seekp(static_cast<std::streamoff>(size));
    std::string tail;
    // Five stray bytes get 267 blanks, CR and LF; 272 bytes get only CR and LF. The length is then
    // a multiple of 274, so the blank records below end exactly at start.
    for (std::int64_t pos = size % kRecordBytes; pos > 0 && pos < kRecordBytes; ++pos) {
      tail.push_back(pos < kLength ? ' ' : (pos == kLength ? '\r' : '\n'));
    }
    file_.write(tail.data(), static_cast<std::streamsize>(tail.size()));
    std::string blank(static_cast<std::size_t>(kLength), ' ');
    blank += "\r\n";
    for (std::int64_t at = size + static_cast<std::int64_t>(tail.size()); at < start;
         at += kRecordBytes) {
      file_.write(blank.data(), static_cast<std::streamsize>(blank.size()));
    }
  }
  std::string bytes(text.substr(0, static_cast<std::size_t>(kLength)));
  bytes.resize(static_cast<std::size_t>(kLength), ' ');
  // A line end inside the record would break the file's fixed records.
  for (char& c : bytes) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  bytes += "\r\n";
  file_.seekp(static_cast<std::streamoff>(start));
  file_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file_.flush();
  // Stream errors persist until cleared, so this one check after the flush also covers the padding
  // writes above.
  bool ok = static_cast<bool>(file_);
  file_.clear();
  return ok;
}

}  // namespace flumex
