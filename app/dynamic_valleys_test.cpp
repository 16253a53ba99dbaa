// The finite-volume routing over 300 random valleys of the robustness
// generator, gradual and instantaneous failures into dry and wet valleys:
// every run completes, no water stands above the reservoir's starting level,
// nothing is not a number, and the volume balance closes to 1e-8 of the
// flood volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "app/generated_valleys.h"
#include "core/scratch_test_support.h"
#include "dynamic/dam_break_routing.h"
#include "run/data_set_file_test_support.h"

namespace flumex {
namespace {

constexpr int kValleys = 300;
// Valleys per case: the 300 run as ten cases side by side, each with its own time.
constexpr int kValleysPerCase = 30;

class DynamicValleys : public ::testing::TestWithParam<int> {};

TEST_P(DynamicValleys, EveryRandomValleyCompletesBelowItsSourceAndBalances) {
  ScratchFolder scratch;
  std::map<std::string, int> warnings;
  int completed = 0;
  const int first = GetParam() * kValleysPerCase;
  for (int k = first; k < first + kValleysPerCase; ++k) {
    const auto seed = static_cast<std::uint32_t>(5000 + k);
    const int sections = 2 + k % 5;
    const std::string path = scratch / "valley.dat";
    std::ofstream(path) << testing::GeneratedDataSet(seed, sections);
    DamDataSet ds = testing::ReadCheckedDataSet(path);
    dynamic::DynamicOptions o;
    o.failure = k % 2 == 0 ? dynamic::FailureKind::kGradual : dynamic::FailureKind::kInstantaneous;
    const bool wet = (k / 2) % 2 == 1;
    if (wet) ds.QO = 500;  // cfs, a river already flowing before the failure
    SCOPED_TRACE(::testing::Message()
                 << "seed " << seed << ", " << sections << " sections, "
                 << (k % 2 == 0 ? "gradual" : "instantaneous") << ", " << (wet ? "wet" : "dry"));
    const dynamic::DynamicResult r = dynamic::ComputeDynamicFlood(ds, o);
    ASSERT_TRUE(r.ok) << r.failure;
    ++completed;
    for (const Warning& w : r.warnings) ++warnings[w.code];
    EXPECT_TRUE(r.flood_passed);
    EXPECT_LE(r.highest_surface_ft, r.start_pool_ft + 1e-9);
    EXPECT_LT(std::fabs(r.volume_balance_percent), 1e-6);
    for (const dynamic::DynamicSection& s : r.sections) {
      ASSERT_TRUE(std::isfinite(s.max_flow_cfs) && std::isfinite(s.max_elevation_ft) &&
                  std::isfinite(s.velocity_fps) && std::isfinite(s.time_max_depth_h));
      EXPECT_LE(s.max_elevation_ft, r.start_pool_ft + 1e-9);
    }
  }
  std::printf("%d of valleys %d to %d completed\n", completed, first, first + kValleysPerCase - 1);
  for (const auto& [code, count] : warnings) std::printf("  %s: %d\n", code.c_str(), count);
}

INSTANTIATE_TEST_SUITE_P(Random, DynamicValleys, ::testing::Range(0, kValleys / kValleysPerCase),
                         [](const ::testing::TestParamInfo<int>& param_info) {
                           const int first = param_info.param * kValleysPerCase;
                           return "valleys_" + std::to_string(first) + "_to_" +
                                  std::to_string(first + kValleysPerCase - 1);
                         });

}  // namespace
}  // namespace flumex
