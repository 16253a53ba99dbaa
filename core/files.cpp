// Text files on the numbered channels.
#include "core/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/blank_padding.h"

namespace flumex {

std::string DataSetOpenFault(const std::string& path) {
  std::string cause;
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    cause = SafeFileWriter::Cause(errno);
  } else if (S_ISDIR(info.st_mode)) {
    cause = "a folder, not a file";
  } else if (!S_ISREG(info.st_mode)) {
    cause = "not a regular file: a device, FIFO or socket is not read";
  } else if (access(path.c_str(), R_OK) != 0) {
    cause = SafeFileWriter::Cause(errno);
  } else {
    cause = "it cannot be read";
  }
  return path + ": cannot open the data set (" + cause + ")";
}

bool InputFile::Open(const std::string& path) {
  Close();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  in_.open(path, std::ios::binary);
  path_ = path;
  lines_ = 0;
  return in_.is_open();
}

bool InputFile::ReadLine(std::string& line) {
  if (!in_.is_open() || !std::getline(in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++lines_;
  return true;
}

void InputFile::Close() {
  if (in_.is_open()) in_.close();
  in_.clear();
}

namespace {
constexpr std::size_t kOutputBuffer = 64 * 1024;  // bytes collected before a write
}  // namespace

OutputFile::~OutputFile() {
  Abandon();
}

bool OutputFile::Open(const std::string& path) {
  Close();
  error_.clear();
  cause_.clear();
  deferred_ = IsSpecialFile(path);
  if (deferred_) {
    // A device or FIFO is left untouched until something is written to it.
    if (access(path.c_str(), W_OK) != 0) {
      cause_ = SafeFileWriter::Cause(errno);
      error_ = "cannot write " + path + ": " + cause_;
      deferred_ = false;
      return false;
    }
  } else if (!writer_.Open(path, &error_)) {
    cause_ = SafeFileWriter::Cause(writer_.error_number());
    return false;
  }
  path_ = path;
  open_ = true;
  written_ = false;
  failed_ = false;
  pending_.clear();
  return true;
}

void OutputFile::PutRecord(std::string_view record, bool keep_open) {
  if (!open_ || failed_) return;
  written_ = true;
  pending_ += record;
  if (!keep_open) pending_ += "\r\n";
  if (pending_.size() >= kOutputBuffer) Flush();
}

bool OutputFile::OpenDeferred() {
  if (!deferred_) return true;
  deferred_ = false;
  if (writer_.Open(path_, &error_)) return true;
  failed_ = true;
  cause_ = SafeFileWriter::Cause(writer_.error_number());
  pending_.clear();
  return false;
}

void OutputFile::Flush() {
  if (failed_ || pending_.empty() || !OpenDeferred()) return;
  if (!writer_.Write(pending_, &error_)) {
    failed_ = true;
    cause_ = SafeFileWriter::Cause(writer_.error_number());
  }
  pending_.clear();
}

bool OutputFile::Close() {
  if (!open_) return true;
  open_ = false;
  if (!written_) {
    // Nothing was meant for the file: an old one stays, no empty one appears.
    writer_.Abandon();
    deferred_ = false;
    return true;
  }
  if (!failed_) OpenDeferred();
  Flush();
  if (!failed_ && !writer_.Commit(&error_)) {
    failed_ = true;
    cause_ = SafeFileWriter::Cause(writer_.error_number());
  }
  writer_.Abandon();
  return !failed_;
}

void OutputFile::Abandon() {
  open_ = false;
  deferred_ = false;
  pending_.clear();
  writer_.Abandon();
}

std::string FileNameFromField(std::string_view field) {
  return WithoutFramingBlanks(field);
}

bool FileChannels::CloseAll() {
  ch5.Close();
  bool report = ch6.Close();
  bool data_set = ch7.Close();
  ch8.Close();
  return report && data_set;
}

}  // namespace flumex
