// The state of one data set input: input mode, change-menu mode, the update
// flag, the count of cards read and the identifiers kept for saving.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace flumex {

// Card kinds in file order.
enum class Card { kC1, kC2, kC3, kC4, kC5, kSection, kLevel };

// Identifiers read card by card in the modify dialog replace the standard
// ones when the data set is saved.
struct KeptIdentifiers {
  std::array<std::string, 5> card;      // C1..C5
  std::array<std::string, 50> section;  // section card of section I
  std::array<std::string, 8> level;     // level card J, shared by all sections
  void Reset();                         // back to the standard identifiers
};

struct DataInput {
  std::int32_t IBC = 0;     // 0 new, 1 run, 2 modify first pass, 3 second pass, 4 catalog dam
  std::int32_t IMOD = 0;    // 1: change-menu mode
  std::int32_t IUPD = 0;    // 1: created or changed interactively, offer to save
  std::int32_t NCARDS = 0;  // cards of the file read completely so far
  bool resuming = false;    // the dialog continues after an early end of the file
  std::string FILIN = std::string(14, ' ');        // data set file name
  std::string report_name = std::string(14, ' ');  // report file name
  std::string read_from;  // the file the data set was read from; empty for a new one
  KeptIdentifiers ids;
};

}  // namespace flumex
