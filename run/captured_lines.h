// The lines of the hydraulic relations kept with the results of a run instead
// of written: each record with its channel and the place in the run where it
// was written, so the report can write it there later.
#pragma once

#include <cstdint>
#include <vector>

#include "core/report.h"
#include "run/flood_result.h"

namespace flumex {

class CapturedLines : public ReportLines {
 public:
  // lines: where the records are kept, warnings: where the warnings are
  // kept, each once; nullptr discards them.
  explicit CapturedLines(std::vector<RunLine>* lines, std::vector<Warning>* warnings = nullptr)
      : lines_(lines), warnings_(warnings) {}
  CapturedLines(const CapturedLines&) = delete;
  CapturedLines& operator=(const CapturedLines&) = delete;

  void Line(std::string_view layout, const Values& values = {}) override;
  RecordSink& ResultsChannel() override { return results_; }
  void Listing(const std::function<void(RecordSink&)>& write) override;
  void Warn(const Warning& warning) override;
  // Stands in for the console of the hydraulic relations.
  RecordSink& console() { return console_; }

  // The place in the run of the records that follow.
  void At(RunStage stage, std::int32_t section = 0) {
    stage_ = stage;
    section_ = section;
  }

 private:
  class Sink : public RecordSink {
   public:
    Sink(CapturedLines& owner, LineChannel channel) : owner_(owner), channel_(channel) {}
    void PutRecord(std::string_view record, bool keep_open) override;

   private:
    CapturedLines& owner_;
    LineChannel channel_;
  };

  std::vector<RunLine>* lines_;
  std::vector<Warning>* warnings_;
  RunStage stage_ = RunStage::kTables;
  std::int32_t section_ = 0;
  Sink line_pair_{*this, LineChannel::kLinePair};
  Sink results_{*this, LineChannel::kResults};
  Sink console_{*this, LineChannel::kConsole};
  Sink listing_{*this, LineChannel::kListing};
};

// Writes the kept lines of one place in the run to the report destinations
// as the console run writes them. The places are taken in the order of the
// run: each call goes on from where the last one stopped, passing over the
// lines of places not asked for.
class RunLineWriter {
 public:
  RunLineWriter(const std::vector<RunLine>& lines, Report& report)
      : lines_(lines), report_(report) {}
  void WriteAt(RunStage stage, std::int32_t section = 0);

 private:
  const std::vector<RunLine>& lines_;
  Report& report_;
  std::size_t next_ = 0;
};

}  // namespace flumex
