// One dam, its reservoir and the cross sections of the valley below it, as
// read from a data set file or entered in the dialog.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/one_based.h"

namespace flumex {

constexpr int kMaxSections = 50;  // NS at most
constexpr int kMaxLevels = 8;     // NCS at most

using SectionArray = Array1<float, kMaxSections>;
using LevelTable = Table2<float, kMaxLevels, kMaxSections>;

struct DamDataSet {
  // Texts are blank-padded to their declared lengths.
  std::string dam_name = std::string(40, ' ');
  std::string river_name = std::string(40, ' ');
  std::string poi_name = std::string(25, ' ');  // primary point of interest or town

  std::int32_t ISH = 0;   // obsolete short-version option; 1 stops a run
  std::int32_t JNK = 0;   // debug level, 0 off
  std::int32_t IDAM = 0;  // 0 earth, 1 concrete gravity, 2 concrete arch
  std::int32_t IPLT = 0;  // 1: show the plots after the run
  std::int32_t IREC = 0;  // record number in the dam catalog, 0 none

  float HDE = 0;  // ft-msl, water elevation when the dam breaches
  float BME = 0;  // ft-msl, final elevation of the breach bottom
  float VOL = 0;  // acre-ft, reservoir volume (0: from SA)
  float SA = 0;   // acres, reservoir surface area (0: from VOL)
  float BW = 0;   // ft, final breach width (0: default by dam type)
  float TFM = 0;  // minutes, time for the breach to develop (0: default)
  float QO = 0;   // cfs, non-breach flow

  std::int32_t NS = 0;   // number of cross sections
  std::int32_t NCS = 0;  // number of levels of every cross section
  float CMS = 0;         // dead-storage equivalent Manning n
  float DISTTN = 0;      // miles, distance to the primary point of interest

  SectionArray D;    // miles from the dam to section I
  SectionArray FLD;  // ft, flood depth of section I
  LevelTable HS;     // ft-msl elevation of level J (depth above HBOT once the tables are built)
  LevelTable BS;     // ft, active top width
  LevelTable BSS;    // ft, inactive (dead storage) top width
  LevelTable CM;     // Manning n

  // Filled by the input checks.
  float HD = 0;           // ft, breach height HDE - BME
  std::int32_t NPOI = 0;  // index of the point-of-interest section
  std::array<char, 8> DEFMARK{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};  // "*" where defaulted
};

// DEFMARK positions (1-based as in the report) of the values the input
// checks may supply.
enum DefaultMarkPosition : int {
  kDefMarkTFM = 1,
  kDefMarkBW = 2,
  kDefMarkManningN = 5,
  kDefMarkVOL = 6,
  kDefMarkSA = 7,
  kDefMarkCMS = 8,
};

inline char& DefMark(DamDataSet& ds, int position) {
  return ds.DEFMARK[static_cast<std::size_t>(position - 1)];
}

// Whether the input checks supplied the value at the DEFMARK position.
inline bool IsDefaulted(const DamDataSet& ds, int position) {
  return ds.DEFMARK[static_cast<std::size_t>(position - 1)] == '*';
}

}  // namespace flumex
