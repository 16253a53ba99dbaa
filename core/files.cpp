// Text files on the numbered channels.
#include "core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/blank_padding.h"
#include "core/printable.h"

namespace flumex {

// Explains file and folder failures in words, cuts input files into lines and gathers output
// records for a writer. InputFile reads chunks into one buffer and takes lines from its front; a
// fault ends the reading and its text survives Close. OutputFile collects text in pending_ and
// commits it in Close, while destruction without Close abandons it. An empty text from the folder
// function means success.
std::string MakeFolderFault(const std::string& path) {
  std::error_code made;
  std::filesystem::create_directories(path, made);
  std::error_code ec;
  // The folder's presence decides, not the error code, so one that was already there counts as
  // made.
  if (std::filesystem::is_directory(path, ec)) return {};
  const std::string cause = std::filesystem::exists(path, ec) ? "a file of that name is there"
                            : made                            ? made.message()
                                                              : "it is not a folder";
  return path + ": cannot make the folder (" + cause + ")";
}

// Examines the path afresh instead of relying on the errno of an earlier open, and tests existence
// and kind before permission, so a missing file is not reported as an unreadable one.
std::string OpenFault(const std::string& path, const std::string& what) {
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
  return EscapeUnprintable(path) + ": cannot open " + what + " (" + cause + ")";
}

std::string DataSetOpenFault(const std::string& path) {
  return OpenFault(path, "the data set");
}

bool InputFile::Open(const std::string& path) {
  Close();
  path_ = path;
  at_end_ = false;
  lines_ = 0;
  fault_.clear();
  // Not waiting at the open: a FIFO put in the file's place would wait for a
  // writer. Whatever is opened is then read only when it is a regular file.
  fd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  // fstat asks about the descriptor already open, so replacing the file at that path meanwhile
  // cannot change the answer.
  if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    Close();
    return false;
  }
  return true;
}

// Reads more of the file into the buffer; false at its end or a read error.
bool InputFile::Fill() {
  if (at_end_ || fd_ < 0) return false;
  // Dropping the lines already handed out moves the rest to the front, so positions noted before
  // this call shift by the old start_.
  if (start_ > 0) {
    buffer_.erase(0, start_);
    start_ = 0;
  }
  constexpr std::size_t kChunk = 64 * 1024;
  const std::size_t had = buffer_.size();
  buffer_.resize(had + kChunk);
  ssize_t n = -1;
  do {
    n = read(fd_, buffer_.data() + had, kChunk);
  } while (n < 0 && errno == EINTR);
  buffer_.resize(had + (n > 0 ? static_cast<std::size_t>(n) : 0));
  if (n < 0) {
    fault_ = "read error after line " + std::to_string(lines_) + " (" +
             SafeFileWriter::Cause(errno) + ")";
  }
  if (n <= 0) at_end_ = true;
  return n > 0;
}

bool InputFile::ReadLine(std::string& line) {
  if (fd_ < 0 || !fault_.empty()) return false;
  std::size_t searched = start_;
  for (;;) {
    const std::size_t end = buffer_.find('\n', searched);
    // At the end of the file, remaining text without a line end still counts as a line.
    if (end != std::string::npos || (at_end_ && start_ < buffer_.size())) {
      const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
      if (stop - start_ > kMaxInputLineBytes) break;
      line.assign(buffer_, start_, stop - start_);
      start_ = end == std::string::npos ? buffer_.size() : end + 1;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      ++lines_;
      return true;
    }
    // Gives up before a line end is seen, so a file without one cannot grow the buffer without
    // limit.
    if (buffer_.size() - start_ > kMaxInputLineBytes) break;
    searched = buffer_.size();
    const std::size_t kept = start_;
    if (!Fill()) {
      if (!at_end_ || start_ >= buffer_.size()) return false;
    }
    // Follows the shift made by Fill: with start_ 10 and 50 bytes held, searched is 50; Fill drops
    // 10 bytes, start_ becomes 0, and searched becomes 40, the first new byte.
    searched -= kept - start_;
  }
  fault_ = "line " + std::to_string(lines_ + 1) + " is longer than " +
           std::to_string(kMaxInputLineBytes) + " bytes";
  return false;
}

void InputFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  buffer_.clear();
  start_ = 0;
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
  // Set even for an empty record, because Close discards the output when nothing was written.
  written_ = true;
  pending_ += record;
  if (!keep_open) pending_ += "\r\n";
  if (pending_.size() >= kOutputBuffer) Flush();
}

bool OutputFile::OpenDeferred() {
  if (!deferred_) return true;
  // Cleared before the attempt, so a failed open is not tried again.
  deferred_ = false;
  if (writer_.Open(path_, &error_)) return true;
  failed_ = true;
  cause_ = SafeFileWriter::Cause(writer_.error_number());
  pending_.clear();
  return false;
}

void OutputFile::Flush() {
  // The pending test comes before the open, so a device or FIFO stays untouched while there is
  // nothing to write.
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
  // Flush returns early when pending_ is empty, as after a lone empty record with keep_open, so
  // the deferred open is made here to have the writer open before Commit.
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
  // Both results are taken before they are combined, so a failed channel 6 does not keep channel 7
  // from being closed and committed.
  bool report = ch6.Close();
  bool data_set = ch7.Close();
  ch8.Close();
  return report && data_set;
}

}  // namespace flumex
