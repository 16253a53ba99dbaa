// Report lines to the chosen destinations.
#include "core/report.h"

namespace flumex {

// Sends report lines to the console, the report file or both, as destination says, console first;
// ResultsChannel picks just one of them, and Listing reaches the console only when IXSTERM is not
// 0.
void Report::Line(std::string_view layout, const Values& values) {
  if (ConsoleIsDestination()) console_.Write(layout, values);
  if (FileIsDestination()) file_.Write(layout, values);
}

void Report::LineFree(std::string_view text) {
  if (ConsoleIsDestination()) console_.WriteFree(text);
  if (FileIsDestination()) file_.WriteFree(text);
}

RecordSink& Report::ResultsChannel() {
  if (FileIsDestination()) return file_;
  return console_;
}

void Report::Listing(const std::function<void(RecordSink&)>& write) {
  if (ConsoleIsDestination() && IXSTERM != 0) write(console_);
  if (FileIsDestination()) write(file_);
}

}  // namespace flumex
