// Test support for the ensembles: the data sets of the examples and test
// valleys read as an ensemble reads them, a random valley, and the single
// run of a member.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "dataset/data_set_checks.h"
#include "ensemble/member_values.h"
#include "run/flood_result.h"
#include "study/run_study.h"

namespace flumex::testing {

inline std::string SourcePath(const std::string& relative) {
  return std::string(FLUMEX_SOURCE_DIR) + "/" + relative;
}

// A data set file of the source tree, read and defaulted as an ensemble
// takes it (the breach width not yet limited).
inline DamDataSet ReadSourceDataSet(const std::string& relative) {
  const LoadedDataSet loaded = LoadDataSet(SourcePath(relative));
  EXPECT_TRUE(loaded.loaded()) << loaded.console_text;
  if (!loaded.loaded()) return DamDataSet{};
  return EnsembleRequestFor(loaded, EnsembleStudyRequest{}).defaulted;
}

// The flood run of one member, as a user's run of that member's data set.
inline FloodResult SingleRun(const DamDataSet& defaulted, const MemberValues& values) {
  return ComputeFlood(MakeMemberDataSet(defaulted, values).ds);
}

// A random valley below an earth dam: 2 to 12 sections of 2 to 8 levels,
// widening upward, falling downstream, defaulted.
inline DamDataSet RandomValley(std::mt19937& rng) {
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(rng);
  };
  DamDataSet ds;
  ds.NS = static_cast<std::int32_t>(2 + rng() % 11);
  ds.NCS = static_cast<std::int32_t>(2 + rng() % 7);
  const float height = uniform(20, 200);
  ds.BME = 1000.0f;
  ds.HDE = ds.BME + height;
  ds.VOL = uniform(500, 200000);
  ds.BW = uniform(0.5f, 4.0f) * height;
  ds.TFM = uniform(5, 240);
  ds.QO = rng() % 2 == 0 ? 0.0f : uniform(10, 2000);
  ds.CMS = 0.5f;
  ds.DISTTN = uniform(0, 30);
  float mile = 0, invert = ds.BME;
  for (std::int32_t I = 1; I <= ds.NS; ++I) {
    ds.D(I) = mile;
    ds.FLD(I) = uniform(2, 20);
    float elevation = invert, width = uniform(50, 400);
    for (std::int32_t J = 1; J <= ds.NCS; ++J) {
      ds.HS(J, I) = elevation;
      ds.BS(J, I) = width;
      ds.BSS(J, I) = J == 1 ? 0.0f : uniform(0, width / 2);
      ds.CM(J, I) = uniform(0.03f, 0.1f);
      elevation += uniform(2, 1.5f * height / static_cast<float>(ds.NCS));
      width *= uniform(1.2f, 2.5f);
    }
    mile += uniform(0.2f, 6);
    invert -= uniform(0.5f, 40);
  }
  ApplyDataSetDefaults(ds);
  return ds;
}

}  // namespace flumex::testing
