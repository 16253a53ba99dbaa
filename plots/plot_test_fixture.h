// Test fixture: the results of a flood run down a 12-section valley below an
// earth dam, with the town at section 7, as the plot screens receive them.
#pragma once

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "run/run_results.h"

namespace flumex::testing {

// Builds one fixed flood result by hand, so that the viewer and file-writer tests draw from known
// numbers without running a flood, and gives tests folders to write in. The tables run in
// parallel: entry a of each array belongs to section i = a + 1, because the RunResults accessors
// count from 1. Callers get a copy of their own and may lengthen it, as the long-table test does.
inline RunResults EarthDamValley() {
  RunResults r;
  constexpr std::array<float, 12> kD = {0.0f, 0.5f, 1.2f, 2.0f,  3.1f,  4.5f,
                                        6.0f, 7.8f, 9.5f, 11.6f, 13.8f, 16.0f};
  constexpr std::array<float, 12> kHBOT = {1180, 1172, 1163, 1152, 1140, 1126,
                                           1112, 1097, 1084, 1070, 1058, 1046};
  constexpr std::array<float, 12> kDepth = {38.5f, 33.2f, 30.1f, 27.4f, 25.0f, 22.8f,
                                            21.3f, 19.6f, 18.2f, 17.0f, 15.9f, 14.8f};
  constexpr std::array<float, 12> kQMX = {152400, 131800, 114300, 99650, 86120, 75030,
                                          66480,  58210,  52760,  47330, 43870, 41020};
  constexpr std::array<float, 12> kTMXD = {0.75f, 0.86f, 1.05f, 1.30f, 1.62f, 2.05f,
                                           2.52f, 3.10f, 3.66f, 4.35f, 5.10f, 5.85f};
  constexpr std::array<float, 12> kTFLD = {0.42f, 0.50f, 0.66f, 0.85f, 1.11f, 1.46f,
                                           1.84f, 2.33f, 2.79f, 3.37f, 4.01f, 4.66f};
  constexpr std::array<float, 12> kTDFL = {6.20f,  6.71f,  7.35f,  8.02f,  8.90f,  9.96f,
                                           11.08f, 12.41f, 13.63f, 15.10f, 16.58f, 18.04f};
  for (int i = 1; i <= 12; ++i) {
    const auto a = static_cast<std::size_t>(i - 1);
    r.D(i) = kD[a];
    r.HBOT(i) = kHBOT[a];
    // The crest is the bottom plus the depth, so it stays above the bed: section 1 gives 1180 +
    // 38.5 = 1218.5.
    r.ELMX(i) = kHBOT[a] + kDepth[a];
    r.QMX(i) = kQMX[a];
    r.TMXD(i) = kTMXD[a];
    r.TFLD(i) = kTFLD[a];
    r.TDFL(i) = kTDFL[a];
    r.FLD(i) = 8.0f;
  }
  r.HDE = 1250.0f;
  constexpr std::array<float, 6> kHS = {0, 4, 10, 18, 28, 40};
  constexpr std::array<float, 6> kBS = {0, 120, 300, 620, 980, 1400};
  for (int j = 1; j <= 6; ++j) {
    r.HS(j) = kHS[static_cast<std::size_t>(j - 1)];
    r.BS(j) = kBS[static_cast<std::size_t>(j - 1)];
  }
  r.TWMXP = 738.8f;
  r.TWFLP = 210.0f;
  r.dam_name = "CLEARWATER EARTH DAM";
  r.poi_name = "MILLTOWN";
  r.river_name = "CLEARWATER CREEK";
  // This index counts from 0, so 6 is the town's section 7, where D(7) is 6.0.
  r.poi_index = 6;
  r.NS = 12;
  r.NCS = 6;
  return r;
}

// A fresh empty folder for one test's files.
inline std::filesystem::path TempDir(const std::string& name) {
  // The process id keeps test programs running side by side apart; within one process a repeated
  // name gives the same folder and wipes it.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("flumex-plots-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

}  // namespace flumex::testing
