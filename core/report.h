// The report destinations chosen by the operator (console, report file, or
// both) and the two ways report lines reach them.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/console.h"
#include "core/files.h"
#include "core/record_format.h"

namespace flumex {

enum class OutputDestination { kConsole, kFile, kBoth };

class Report {
 public:
  Report(Console& console, OutputFile& file) : console_(console), file_(file) {}

  OutputDestination destination = OutputDestination::kConsole;
  // 1: cross-section information may be shown on the console; 0: suppressed.
  std::int32_t IXSTERM = 0;

  bool ConsoleIsDestination() const { return destination != OutputDestination::kFile; }
  bool FileIsDestination() const { return destination != OutputDestination::kConsole; }
  bool Both() const { return destination == OutputDestination::kBoth; }

  // Line pair: to the console and then the report file when both are chosen,
  // otherwise once to the chosen destination.
  void Line(std::string_view layout, const Values& values = {});
  void LineFree(std::string_view text);

  // The results channel alone: the report file when one is chosen, otherwise
  // the console (the data set echo, messages M1 and M2).
  RecordSink& ResultsChannel();

  // Block: a group of lines written as a whole to each destination in turn,
  // console first. fn(sink, to_console) is called once per destination.
  template <typename Fn>
  void Block(Fn&& fn) {
    if (ConsoleIsDestination()) fn(static_cast<RecordSink&>(console_), true);
    if (FileIsDestination()) fn(static_cast<RecordSink&>(file_), false);
  }

  Console& console() { return console_; }
  OutputFile& file() { return file_; }

 private:
  Console& console_;
  OutputFile& file_;
};

}  // namespace flumex
