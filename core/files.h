// Text files on the numbered channels: a data set or catalog read line by
// line, and files written so that a file being replaced is never left
// half-written.
#pragma once

#include <fstream>
#include <string>

#include "core/record_format.h"
#include "core/record_sink.h"

namespace flumex {

class InputFile : public LineSource {
 public:
  // Opens an existing file for reading.
  bool Open(const std::string& path);
  // Opens the file, creating it empty when it does not exist.
  bool OpenOrCreate(const std::string& path);
  bool ReadLine(std::string& line) override;
  void Close();
  bool is_open() const { return in_.is_open(); }
  const std::string& path() const { return path_; }

 private:
  std::ifstream in_;
  std::string path_;
};

// Records go to a temporary file beside the target; Close renames it into
// place, so the old contents stay whole until the new ones are complete.
class OutputFile : public RecordSink {
 public:
  ~OutputFile() override;
  // False when the file cannot be created (bad name, no permission).
  bool Open(const std::string& path);
  void PutRecord(std::string_view record, bool keep_open) override;
  // Completes the file and puts it in place. Closing a file that is not open
  // does nothing.
  void Close();
  bool is_open() const { return out_.is_open(); }
  const std::string& path() const { return path_; }

 private:
  std::ofstream out_;
  std::string path_;
  std::string temp_path_;
};

// A file name typed by the operator (A14), trailing blanks removed.
std::string FileNameFromField(std::string_view field);

// The numbered file channels of one program run.
struct FileChannels {
  InputFile ch5;   // data set being read
  OutputFile ch6;  // report file
  OutputFile ch7;  // data set being created or rewritten
  InputFile ch8;   // source catalog (read only)

  // Closes channels 5, 6, 7 and 8 in that order, keeping their contents.
  void CloseAll();
};

}  // namespace flumex
