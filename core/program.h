// The console utilities every subsystem uses and the state of one program
// run: console, file channels, report destinations and the catalog hand-off.
#pragma once

#include <cstdint>
#include <string>

#include "core/console.h"
#include "core/files.h"
#include "core/report.h"

namespace flumex {

// Thrown by StopProgram and caught at the program entry, which returns the
// exit status: the program ends at once, from however deep it was called.
struct ProgramExit {
  int status = 0;
};

// What a catalog service hands to the data set input and the store dialog.
struct CatalogLink {
  std::int32_t ICAT = 0;    // 0 none, 1 read from the source catalog, 2 update
  std::int32_t IREC = 0;    // record number of the dam in the catalogs, 0 none
  std::int32_t IFOUND = 0;  // 1: the service chose a dam to read
  std::string catalog_file = std::string(12, ' ');
  std::string location3 = std::string(3, ' ');
  std::string location4 = std::string(4, ' ');
  std::string dataset_name = std::string(12, ' ');
};

struct Session {
  explicit Session(Console& c) : console(c), report(c, files.ch6) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  Console& console;
  FileChannels files;
  Report report;
  CatalogLink catalog;
};

// ESC [ 2 J and ESC [ 1 ; 1 H, each as a free-form record of its own.
void ClearScreen(Console& console);
// An empty line, then "HIT ENTER TO CONTINUE"; waits for any line (the end of
// input continues as well).
void PauseForEnter(Console& console);
// Writes "Stop - Program terminated." and ends the program with the status.
[[noreturn]] void StopProgram(Console& console, int status = 0);
// Closes every channel. An output that could not be completed is named on the
// console with its cause, and false is returned.
bool CloseAllFiles(Session& session);
// Puts the report file in place once nothing more will be written to it; when
// it cannot be completed, says so and stops the program with status 1.
void CompleteReportFile(Session& session);
// The text in capitals, as the console writes its messages.
std::string UpperCase(std::string text);

}  // namespace flumex
