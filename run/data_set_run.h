// A named data set run from start to end without questions and without a
// file: the report, the messages the operator would have seen and the
// results, all in memory. Safe to call from several threads at once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run/flood_run.h"

namespace flumex {

struct DataSetRun {
  bool opened = false;                // the data set file could be opened
  bool completed = false;             // read, checked, accepted and computed
  std::string messages;               // what reached the console: warnings, the reason of a refusal
  std::string report;                 // the report as the report file would hold it
  std::vector<std::string> warnings;  // the input checks' warnings, as plain text
  std::unique_ptr<FloodRunState> run;  // results in run->result, plot data in run->results
};

// What a caller adds to the report of a completed run, after its closing
// lines and through the same report channel.
using ReportAddition = std::function<void(const FloodResult& result, RecordSink& report)>;

// Reads and checks the data set as the command-line run does (same refusals,
// same messages) and computes it. With plots the plot data is prepared
// whatever IPLT says.
DataSetRun RunDataSetFile(const std::string& path, bool plots,
                          const ReportAddition& addition = nullptr);

}  // namespace flumex
