// A catalog file opened for direct access: fixed 272-character records, each
// followed by CR LF on disk (274 bytes), record n at byte (n - 1) x 274.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

namespace flumex {

class CatalogFile {
 public:
  static constexpr std::int64_t kRecordBytes = 274;  // 272 characters, CR, LF
  // Highest record number written: a catalog holds at most 99999 dams (the
  // record number is shown in five columns), and a mistyped number must not
  // grow the file without bound.
  static constexpr std::int32_t kMaxRecordNumber = 99999;

  // Opens an existing file for reading and writing (or for reading only);
  // false when it does not exist or cannot be opened so. A file is never
  // created here.
  bool Open(const std::string& path);
  bool OpenReadOnly(const std::string& path);
  void Close();
  bool is_open() const { return file_.is_open(); }
  const std::string& path() const { return path_; }

  // Records present: a last record whose CR LF is missing still counts (at
  // most kMaxRecordNumber + 1 is reported).
  std::int32_t RecordCount();

  // Record n, its 272 characters. False when n is below 1 or beyond the end
  // of the file, on a read error, and when the characters hold a line end
  // (a file not laid out in 274-byte records).
  bool ReadRecord(std::int32_t n, std::string& record);

  // Writes record n: the text cut or blank-filled to 272 characters (a line
  // end in it written as a blank), then CR LF, replacing only those 274 bytes. A record beyond the
  // end of the file is reached by appending blank records (a partial last record is completed
  // first). False when n is not in 1..kMaxRecordNumber, the file is open for reading only, or the
  // write fails.
  bool WriteRecord(std::int32_t n, std::string_view text);

 private:
  std::int64_t Size();

  std::fstream file_;
  std::string path_;
  bool writable_ = false;
};

}  // namespace flumex
