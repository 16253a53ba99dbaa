// The report destinations chosen by the operator (console, report file, or
// both) and the two ways report lines reach them.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/console.h"
#include "core/files.h"
#include "core/printable.h"
#include "core/record_format.h"
#include "core/warning.h"

namespace flumex {

enum class OutputDestination { kConsole, kFile, kBoth };

// Where the lines of the hydraulic relations go: the report destinations of a
// console run, or a record of them kept with the results of a computation.
class ReportLines {
 public:
  virtual ~ReportLines() = default;
  // Line pair: once to each chosen destination.
  virtual void Line(std::string_view layout, const Values& values = {}) = 0;
  // The results channel alone: the report file when one is chosen, otherwise
  // the console.
  virtual RecordSink& ResultsChannel() = 0;
  // The cross-section property listing: written by write(sink) to the report
  // file when one is chosen, and to the console when it is a destination and
  // IXSTERM allows it.
  virtual void Listing(const std::function<void(RecordSink&)>& write) = 0;
  // A warning of the run as a value, beside the records that print it: kept
  // with the results of a computation, passed over by the report itself.
  virtual void Warn(const Warning& warning) { static_cast<void>(warning); }
};

class Report : public ReportLines {
 public:
  // file: the report file (channel 6), or a sink standing in for it. The
  // records reach it with the bytes a terminal cannot show escaped (names
  // and cards echoed from a damaged file).
  Report(Console& console, RecordSink& file) : console_(console), file_(file) {}

  OutputDestination destination = OutputDestination::kConsole;
  // 1: cross-section information may be shown on the console; 0: suppressed.
  std::int32_t IXSTERM = 0;

  bool ConsoleIsDestination() const { return destination != OutputDestination::kFile; }
  bool FileIsDestination() const { return destination != OutputDestination::kConsole; }
  bool Both() const { return destination == OutputDestination::kBoth; }

  // Line pair: to the console and then the report file when both are chosen,
  // otherwise once to the chosen destination.
  void Line(std::string_view layout, const Values& values = {}) override;
  void LineFree(std::string_view text);

  // The results channel alone: the report file when one is chosen, otherwise
  // the console (the data set echo, messages M1 and M2).
  RecordSink& ResultsChannel() override;
  void Listing(const std::function<void(RecordSink&)>& write) override;

  // Block: a group of lines written as a whole to each destination in turn,
  // console first. fn(sink, to_console) is called once per destination.
  template <typename Fn>
  void Block(Fn&& fn) {
    if (ConsoleIsDestination()) fn(static_cast<RecordSink&>(console_), true);
    if (FileIsDestination()) fn(static_cast<RecordSink&>(file_), false);
  }

  Console& console() { return console_; }
  RecordSink& file() { return file_; }
  // The report file's records go to sink from now on (a report kept in
  // memory instead of channel 6).
  void SendFileRecordsTo(RecordSink& sink) { file_.set_target(sink); }

 private:
  Console& console_;
  EscapingSink file_;
};

}  // namespace flumex
