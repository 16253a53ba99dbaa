// Lines kept during a computation and written later reach every destination
// exactly as lines written at once would: the line pairs, the results
// channel, the console-only lines and the property listing under IXSTERM.
#include "run/captured_lines.h"

#include <gtest/gtest.h>

#include <sstream>

namespace flumex {
namespace {

// What each destination received.
struct Shown {
  std::string console;
  std::string file;
};

// The relations' writes of one place in the run, to either form of the lines.
void WriteSome(ReportLines& report, RecordSink& console) {
  report.Line("' F1=',F6.2", {0.95f});
  report.ResultsChannel().Write("/,' MESSAGE',I3", {7});
  console.Write("' LEVELS',I2,' AND',I2", {3, 4});
  report.Listing([](RecordSink& sink) {
    sink.Write("' LISTING'");
    sink.Write("' PROMPT ',\\");
  });
  report.Line("/,'QS=',F10.0", {1250.0f});
}

Shown Direct(OutputDestination destination, std::int32_t IXSTERM) {
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  TextRecordSink file;
  Report report(console, file);
  report.destination = destination;
  report.IXSTERM = IXSTERM;
  WriteSome(report, console);
  return {out.str(), file.text()};
}

Shown Replayed(OutputDestination destination, std::int32_t IXSTERM) {
  std::vector<RunLine> lines;
  CapturedLines captured(&lines);
  captured.At(RunStage::kResults, 3);
  WriteSome(captured, captured.console());
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  TextRecordSink file;
  Report report(console, file);
  report.destination = destination;
  report.IXSTERM = IXSTERM;
  RunLineWriter writer(lines, report);
  writer.WriteAt(RunStage::kResults, 2);  // nothing kept there
  const Shown before{out.str(), file.text()};
  EXPECT_EQ(before.console + before.file, "");
  writer.WriteAt(RunStage::kResults, 3);
  return {out.str(), file.text()};
}

TEST(CapturedLines, ReplayedLinesReachTheDestinationsAsDirectOnes) {
  for (OutputDestination destination :
       {OutputDestination::kConsole, OutputDestination::kFile, OutputDestination::kBoth}) {
    for (std::int32_t IXSTERM : {0, 1}) {
      SCOPED_TRACE(static_cast<int>(destination) * 10 + IXSTERM);
      const Shown direct = Direct(destination, IXSTERM);
      const Shown replayed = Replayed(destination, IXSTERM);
      EXPECT_EQ(replayed.console, direct.console);
      EXPECT_EQ(replayed.file, direct.file);
    }
  }
}

TEST(CapturedLines, EachPlaceIsWrittenOnceAndInTheOrderOfTheRun) {
  std::vector<RunLine> lines;
  CapturedLines captured(&lines);
  for (std::int32_t section : {1, 2, 4}) {
    captured.At(RunStage::kResults, section);
    captured.Line("'S',I1", {section});
  }
  captured.At(RunStage::kPlots);
  captured.console().Write("' P'");
  std::istringstream in;
  std::ostringstream out;
  Console console(in, out, false);
  TextRecordSink file;
  Report report(console, file);
  report.destination = OutputDestination::kFile;
  RunLineWriter writer(lines, report);
  for (std::int32_t section = 1; section <= 4; ++section) {
    writer.WriteAt(RunStage::kResults, section);
    writer.WriteAt(RunStage::kResults, section);  // a second call finds nothing more
  }
  EXPECT_EQ(file.text(), "S1\r\nS2\r\nS4\r\n");
  EXPECT_EQ(out.str(), "");
  writer.WriteAt(RunStage::kPlots);
  EXPECT_NE(out.str().find("P"), std::string::npos);
}

}  // namespace
}  // namespace flumex
