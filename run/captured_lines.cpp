// Keeping the lines of a run and writing them to the report destinations.
#include "run/captured_lines.h"

#include <string>

namespace flumex {

// Records of a run are kept in a list, each with its channel, stage and section, and later
// replayed one place at a time. RunLineWriter::WriteAt only moves forward through the list, so
// places must be asked for in run order; lines passed over or written do not come again.
void CapturedLines::Sink::PutRecord(std::string_view record, bool keep_open) {
  // Without a list to fill, records are dropped.
  if (owner_.lines_ == nullptr) return;
  owner_.lines_->push_back(
      RunLine{channel_, owner_.stage_, owner_.section_, keep_open, std::string(record)});
}

void CapturedLines::Line(std::string_view layout, const Values& values) {
  line_pair_.Write(layout, values);
}

void CapturedLines::Listing(const std::function<void(RecordSink&)>& write) {
  write(listing_);
}

void CapturedLines::Warn(const Warning& warning) {
  // A relation met many times (a section's lookup) gives its warning once.
  if (warnings_ == nullptr) return;
  for (const Warning& kept : *warnings_)
    if (kept == warning) return;
  warnings_->push_back(warning);
}

void RunLineWriter::WriteAt(RunStage stage, std::int32_t section) {
  Console& console = report_.console();
  RecordSink& file = report_.file();
  const bool to_console = report_.ConsoleIsDestination();
  const bool to_file = report_.FileIsDestination();
  // The lines are kept in the order of the run; those of earlier places are
  // passed over.
  auto before = [&](const RunLine& line) {
    // Places are ordered by stage first, then by section within a stage.
    return line.stage < stage || (line.stage == stage && line.section < section);
  };
  while (next_ < lines_.size() && before(lines_[next_])) ++next_;
  while (next_ < lines_.size() && lines_[next_].stage == stage &&
         lines_[next_].section == section) {
    const RunLine& line = lines_[next_++];
    switch (line.channel) {
      case LineChannel::kLinePair:
        if (to_console) console.PutRecord(line.record, line.keep_open);
        if (to_file) file.PutRecord(line.record, line.keep_open);
        break;
      case LineChannel::kResults:
        report_.ResultsChannel().PutRecord(line.record, line.keep_open);
        break;
      case LineChannel::kConsole:
        console.PutRecord(line.record, line.keep_open);
        break;
      case LineChannel::kListing:
        // Listings reach the console only if IXSTERM is also nonzero; the file gets them
        // regardless of it.
        if (to_console && report_.IXSTERM != 0) console.PutRecord(line.record, line.keep_open);
        if (to_file) file.PutRecord(line.record, line.keep_open);
        break;
    }
  }
}

}  // namespace flumex
