// Writing layouts and free-form texts to a record sink.
#include "core/record_sink.h"

#include <string>

namespace flumex {

// Each write turns a layout and its values into records and hands them in order to the virtual
// PutRecord, which the in-memory sink implements by appending to one text.
void RecordSink::Write(std::string_view layout, const Values& values) {
  Write(RecordFormat::Get(layout), values);
}

void RecordSink::Write(const RecordFormat& format, const Values& values) {
  FormattedRecords out = FormatRecords(format, values.span());
  for (std::size_t k = 0; k < out.records.size(); ++k) {
    // Only the last record can stay open.
    PutRecord(out.records[k], out.keep_open && k + 1 == out.records.size());
  }
}

void RecordSink::WriteFree(std::string_view text) {
  std::string record = " ";
  record += text;
  PutRecord(record, false);
}

void TextRecordSink::PutRecord(std::string_view record, bool keep_open) {
  text_ += record;
  if (!keep_open) text_ += "\r\n";
}

}  // namespace flumex
