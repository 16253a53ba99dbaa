// Text files on the numbered channels: a data set or catalog read line by
// line, and files written so that a file being replaced is never left
// half-written.
#pragma once

#include <cstddef>
#include <string>

#include "core/record_format.h"
#include "core/record_sink.h"
#include "core/safe_write.h"

namespace flumex {

// Why a file named on the command line cannot be read, in the words of
// "PATH: cannot open WHAT (...)": no such file, a folder, a device or FIFO
// (only a regular file is read), or the system's cause. DataSetOpenFault is
// the one for "the data set".
std::string OpenFault(const std::string& path, const std::string& what);
std::string DataSetOpenFault(const std::string& path);

// Makes the folder, and the folders above it, when missing. Empty when it is
// a folder then; otherwise "PATH: cannot make the folder (CAUSE)", the cause
// as the system words it, or "a file of that name is there": one fault for
// the folder, not one for each file that would have gone in it.
std::string MakeFolderFault(const std::string& path);

// The longest line an input file may hold: far beyond any card, members-file
// row or path, short of what would fill the memory.
inline constexpr std::size_t kMaxInputLineBytes = 64 * 1024;

// A regular file read line by line. A device, FIFO or socket is not opened
// (it could be endless, or wait for ever for a writer), and reading stops,
// with ReadFault, at a line longer than kMaxInputLineBytes or a read error.
class InputFile : public LineSource {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile() override { Close(); }

  // Opens an existing regular file for reading.
  bool Open(const std::string& path);
  bool ReadLine(std::string& line) override;
  std::string_view name() const override { return path_; }
  std::size_t line_number() const override { return lines_; }
  // Kept after Close, until the next Open.
  std::string ReadFault() const override { return fault_; }
  void Close();
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

 private:
  bool Fill();

  int fd_ = -1;
  std::string path_;
  std::string buffer_;  // bytes read and not yet handed out, from start_
  std::size_t start_ = 0;
  bool at_end_ = false;
  std::size_t lines_ = 0;
  std::string fault_;
};

// Records are collected and written to a temporary file beside the target
// (see SafeFileWriter); Close puts the file in place, so the old contents stay
// whole until the new ones are complete and on disk. A special file (device,
// FIFO) is written in place, and opened only when the first records go to it.
// A file to which nothing was written is left as it was: opening an output
// never empties an old file.
class OutputFile : public RecordSink {
 public:
  ~OutputFile() override;
  // False, with error(), when the file cannot be created (bad name, no
  // permission, a folder).
  bool Open(const std::string& path);
  // The first failing write is kept; later records are dropped and Close
  // reports the failure.
  void PutRecord(std::string_view record, bool keep_open) override;
  // Completes the file and puts it in place; false, with error(), when a
  // write, the flush, the close or the rename failed (the old file is then
  // kept). Closing a file that is not open does nothing and returns true.
  bool Close();
  // Closes without putting anything in place.
  void Abandon();
  bool is_open() const { return open_; }
  const std::string& path() const { return path_; }
  // The path and the cause of the last failure ("cannot write R.OUT: No
  // space left on device"), and the cause alone.
  const std::string& error() const { return error_; }
  const std::string& cause() const { return cause_; }

 private:
  void Flush();
  // Opens a special file whose opening waited for the first records.
  bool OpenDeferred();

  SafeFileWriter writer_;
  std::string path_;
  std::string pending_;  // records not yet handed to the writer
  bool open_ = false;
  bool written_ = false;   // any record at all since Open
  bool failed_ = false;    // a write failed; Close says so
  bool deferred_ = false;  // a special file, not yet opened
  std::string error_;
  std::string cause_;
};

// A file name typed by the operator (A14), leading and trailing blanks removed.
std::string FileNameFromField(std::string_view field);

// The numbered file channels of one program run.
struct FileChannels {
  InputFile ch5;   // data set being read
  OutputFile ch6;  // report file
  OutputFile ch7;  // data set being created or rewritten
  InputFile ch8;   // source catalog (read only)

  // Closes channels 5, 6, 7 and 8 in that order, keeping their contents;
  // false when an output could not be completed (its error() says why).
  bool CloseAll();

  // Where the data set's cards are read: channel 5, or the source given to
  // ReadDataSetFrom (a data set held in memory), which must outlive its use.
  LineSource& data_set() { return data_set_ != nullptr ? *data_set_ : ch5; }
  void ReadDataSetFrom(LineSource& source) { data_set_ = &source; }

 private:
  LineSource* data_set_ = nullptr;
};

}  // namespace flumex
