// The fuzz targets: each runs one part of the program on the fuzzer's bytes
// and returns what went wrong that no sanitizer would see (a not-a-number in a
// report, a message that should not be there), or an empty text. Crashes,
// leaks and hangs are left to the sanitizers and the fuzzer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace flumex::fuzz {

using Bytes = std::span<const std::uint8_t>;

struct FuzzTarget {
  std::string_view name;  // also the folder of its seeds and regression inputs
  std::string (*run)(Bytes bytes);
};

// A layout on the first line, records after it: read with the layout, then
// the values read written back with it.
std::string FuzzRecords(Bytes bytes);
// The bytes as a data set file, run from the command line without plots.
std::string FuzzDataSetFile(Bytes bytes);
// A bundled data set with numbers of its cards replaced by the fuzzer's
// floats, run through the whole flood run, every result checked finite.
std::string FuzzFloodRun(Bytes bytes);
// The bytes as the operator's answers to the console program.
std::string FuzzConsoleDialog(Bytes bytes);
// The bytes as catalog records: read with both catalog layouts, written back,
// and read as a catalog file.
std::string FuzzCatalogRecords(Bytes bytes);

// The bytes as the sections command's texts: a length with a unit suffix
// (first byte even) or a table of Manning n by land-cover class (odd).
std::string FuzzTerrainOptions(Bytes bytes);
// The bytes as a members file of an ensemble.
std::string FuzzMembersFile(Bytes bytes);
// The bytes as a batch's list of data sets and as a batch summary.
std::string FuzzBatchFiles(Bytes bytes);
// The bytes, split at NUL bytes, as the words of the command line.
std::string FuzzCommandLine(Bytes bytes);
// The bytes as a run's saved results (its JSON document), read for the maps.
std::string FuzzSavedResults(Bytes bytes);

// Every target, by name.
std::span<const FuzzTarget> AllFuzzTargets();
const FuzzTarget* FindFuzzTarget(std::string_view name);

}  // namespace flumex::fuzz
