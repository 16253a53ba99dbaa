// The one quiet reader of a data set: a data set file read and checked as
// "run an existing file" reads it, without a question, a pause or a screen
// cleared, into a value. Every front end (the commands, the batch, the
// ensemble, the fuzz targets, the Python module) reads through it; nothing
// after it looks into console text to learn what happened. Safe to call
// from several threads at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/warning.h"
#include "dataset/dam_data_set.h"
#include "run/data_set_faults.h"

namespace flumex {

// Why a data set was not loaded.
enum class LoadFailure : std::int8_t {
  kNone,         // read, checked and computable
  kMissing,      // no file of that name, or one that cannot be reached
  kFolder,       // a folder, not a file
  kSpecialFile,  // a device, FIFO or socket: only a regular file is read
  kUnreadable,   // a regular file that cannot be opened for reading
  kCardError,    // a card that cannot be read, or a count refused on reading
  kEndsEarly,    // the file ends before the last card; nobody answers for the rest
  kRefused,      // read and checked, but the flood run cannot compute it (faults)
};

// Whether the file could be opened: a failure of its contents, or none.
bool FileOpened(LoadFailure failure);

// A short stable key of the failure ("missing", "card_error", ...).
std::string_view LoadFailureKey(LoadFailure failure);

struct LoadOptions {
  bool plots = false;  // the plot data prepared whatever IPLT says
};

struct LoadedDataSet {
  std::string path;
  LoadFailure failure = LoadFailure::kNone;
  std::optional<DamDataSet> data_set;  // checked and defaulted; set when loaded
  float defaulted_breach_width = 0;    // ft, BW after the defaults, before the limit of section 1
  std::int32_t cards_read = 0;         // cards read, also when the file ended early
  // The names as far as their cards were read, also for a data set refused.
  std::string dam_name, river_name;
  // The report head as the report file holds it: banner, echo of the cards,
  // warnings and the data summary; with a refusal, its reasons as well.
  std::string report_head;
  // What the console shows while the data set is read, as it shows it
  // (warnings, the reason of a refusal, the stop line when it was refused).
  std::string console_text;
  // The same up to the stop line: the messages about the data set.
  std::string console_messages;
  std::vector<Warning> warnings;     // the input checks' warnings
  std::vector<DataSetFault> faults;  // with kRefused: every fault, with its reason key
  // The values as the cards gave them, before the checks and defaults: set
  // once every card was read (also for a data set refused).
  std::optional<DamDataSet> cards;
  bool asked = false;  // a question was put to the quiet console (never should be)

  bool loaded() const { return failure == LoadFailure::kNone; }
};

LoadedDataSet LoadDataSet(const std::string& path, const LoadOptions& options = {});

// The same for a data set file's text held in memory (a data set a Python
// script made or edited, or standard input for "-"), named `path` in the
// messages and the report.
LoadedDataSet LoadDataSetText(const std::string& path, const std::string& text,
                              const LoadOptions& options = {});

// The message of a data set that was not loaded, naming the file: why it
// cannot be opened, or that it was not run.
std::string LoadFailureMessage(const LoadedDataSet& loaded);

// Console messages as one line: each line without its carriage control
// blanks, empty lines left out, joined by blanks.
std::string OneLine(const std::string& messages);

}  // namespace flumex
