// Where written records go: the console (with carriage control) or a text
// file (records unchanged, ended by CR LF).
#pragma once

#include <string>
#include <string_view>

#include "core/record_format.h"

namespace flumex {

class RecordSink {
 public:
  virtual ~RecordSink() = default;

  // Writes the values with the layout (parsed once and cached).
  void Write(std::string_view layout, const Values& values = {});
  void Write(const RecordFormat& format, const Values& values = {});
  // Free-form output of a character value: one record, a blank and the text.
  void WriteFree(std::string_view text);

  // One finished record, or with keep_open the last record of a layout that
  // ended with a backslash.
  virtual void PutRecord(std::string_view record, bool keep_open) = 0;
};

// Records kept in memory as a text file holds them (records unchanged, each
// ended by CR LF): a report written to standard output at the end of a run,
// or a file channel in a test.
class TextRecordSink : public RecordSink {
 public:
  void PutRecord(std::string_view record, bool keep_open) override;
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace flumex
