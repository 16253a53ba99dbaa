// Reading and checking the data set of an ensemble once.
#include "ensemble/ensemble_data_set.h"

#include <filesystem>
#include <sstream>

#include "core/files.h"
#include "core/program.h"
#include "dataset/data_input.h"
#include "dataset/data_set_cards.h"
#include "dataset/data_set_checks.h"
#include "run/data_set_faults.h"

namespace flumex {
namespace {

// Carriage control ('0', '1', ' ' ...) first, as the fault records hold it.
std::string WithoutCarriageControl(const std::string& record) {
  return record.empty() ? record : record.substr(1);
}

}  // namespace

std::optional<DamDataSet> ReadEnsembleDataSet(const std::string& path, std::string& messages) {
  messages.clear();
  std::istringstream no_answers;
  std::ostringstream screen;
  Console console(no_answers, screen, /*echo_ends_line=*/false);
  console.set_quiet(true);
  Session session(console);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec) || !session.files.ch5.Open(path)) {
    messages = "flumex: " + DataSetOpenFault(path) + "\n";
    return std::nullopt;
  }
  // The echo of the cards goes to the report file, and there is none.
  session.report.destination = OutputDestination::kFile;
  DamDataSet ds;
  DataInput input;
  input.IBC = 1;
  bool stopped = false;
  ReadResult read = ReadResult::kEndOfFile;
  try {
    read = ReadDataSet(session, ds, input, Card::kC1);
  } catch (const ProgramExit&) {
    stopped = true;
  }
  session.files.CloseAll();
  console.FinishLine();
  if (stopped) {
    // The reason the reading gave, on the screen it would have shown.
    messages = screen.str() + path + ": the data set cannot be read\n";
    return std::nullopt;
  }
  if (read == ReadResult::kEndOfFile) {
    messages = screen.str() + path + ": the data set ends after " + std::to_string(input.NCARDS) +
               " cards, before its last card\n";
    return std::nullopt;
  }

  ApplyDataSetDefaults(ds);
  DamDataSet limited = ds;
  limited.BW = LimitBreachWidth(ds, ds.BW).BW;
  const std::vector<DataSetFault> faults = FindUncomputableFaults(limited);
  if (!faults.empty()) {
    for (const DataSetFault& fault : faults) {
      for (const std::string& record : fault.records) {
        const std::string text = WithoutCarriageControl(record);
        if (!text.empty()) messages += text + "\n";
      }
    }
    messages += path + ": the data set cannot be routed\n";
    return std::nullopt;
  }
  return ds;
}

}  // namespace flumex
