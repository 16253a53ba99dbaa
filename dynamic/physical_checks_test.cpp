// The physical checks on results made to show one fault each.
#include "dynamic/physical_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace flumex::dynamic {
namespace {

// A small routing that passes every check: three sections, the flood in and
// out, the front at the last section by the end.
DynamicResult Sound() {
  // Fields not set here, such as volume_balance_percent, added_base_flow_cfs and
  // step_limit_reached, keep their defaults, so the sound case also requires that those defaults
  // give no finding.
  DynamicResult r;
  r.ok = true;
  r.flood_passed = true;
  r.base_flow_cfs = 500;
  // The 500 cfs base flow plus a flood of 40000 cfs, which is what the hydrograph below reaches at
  // 2 hours.
  r.peak_inflow_cfs = 40500;
  r.released_acre_ft = 1000;
  // The figures close among themselves: 1000 + 50 + 200 - 60 = 1190.
  r.volumes = {1000, 0, 50, 60, 200, 1190};
  r.start_pool_ft = 1100;
  r.highest_surface_ft = 1040;
  // 2 of the 1000 acre-ft released is 0.2 percent, under the 1 percent share at which back flow
  // draws a warning.
  r.negative_flow_acre_ft = 2;
  r.courant_limit = 0.9;
  r.max_courant = 0.85;
  for (const double mile : {0.0, 2.0, 5.0}) {
    DynamicSection s;
    s.river_mile = mile;
    r.sections.push_back(s);
  }
  SectionHydrograph dam;
  for (int k = 0; k <= 20; ++k) {
    dam.time_h.push_back(0.5 * k);
    // The flood rises by 10000 cfs a sample up to k = 4, then falls by 2500 a sample to nothing at
    // k = 20. It is still 5000 cfs at k = 18 (9 hours), above a tenth of its peak, and 2500 at k =
    // 19, below it. The two cases of a standing front depend on where this crossing lies.
    dam.flow_cfs.push_back(500 + (k <= 4 ? 10000.0 * k : std::max(0.0, 40000 - 2500.0 * (k - 4))));
    // The front moves one mile an hour and reaches mile 5, the last section, at k = 10. It then
    // stays there for five hours, which must not count as a stop.
    r.front_mile.push_back(std::min(5.0, 0.5 * k));
  }
  r.hydrographs.assign(3, dam);
  return r;
}

// One change to the sound result and the findings it must give. The findings are compared by
// position, so a case with several would have to list them in the order CheckDynamicResult returns
// them.
struct Case {
  const char* name;
  std::function<void(DynamicResult&)> fault;
  std::vector<std::pair<std::string, WarningLevel>> found;
};

TEST(CheckDynamicResult, EachFaultGivesItsWarning) {
  const Case cases[] = {
      {"sound", [](DynamicResult&) {}, {}},
      {"surface above the pool",
       [](DynamicResult& r) {
         // 27 ft above the starting pool of 1100 ft. The next surface case rises by 0.005 ft,
         // inside the tolerance of 0.01 ft, and must stay silent.
         r.highest_surface_ft = 1127;
         r.highest_surface_mile = 0.25;
       },
       {{kSurfaceAboveReservoir, WarningLevel::kUntrusted}}},
      {"surface at the pool", [](DynamicResult& r) { r.highest_surface_ft = 1100.005; }, {}},
      {"balance off a little",
       [](DynamicResult& r) { r.volume_balance_percent = -0.4; },
       {{kVolumeBalance, WarningLevel::kWarning}}},
      {"balance off much",
       [](DynamicResult& r) { r.volume_balance_percent = 6.6; },
       {{kVolumeBalance, WarningLevel::kUntrusted}}},
      {"balance within its limit", [](DynamicResult& r) { r.volume_balance_percent = 0.09; }, {}},
      {"more released than the reservoir held",
       [](DynamicResult& r) {
         // The release agrees with the end volume, 1000 - (-6900) = 7900, and the balance
         // percentage is left alone. The finding must therefore come from a reservoir that gave
         // more than it held.
         r.volumes.reservoir_end_acre_ft = -6900;
         r.released_acre_ft = 7900;
       },
       {{kVolumeBalance, WarningLevel::kUntrusted}}},
      {"some back flow",
       [](DynamicResult& r) { r.negative_flow_acre_ft = 20; },
       {{kBackFlow, WarningLevel::kWarning}}},
      {"much back flow",
       [](DynamicResult& r) { r.negative_flow_acre_ft = 80; },
       {{kBackFlow, WarningLevel::kUntrusted}}},
      {"Courant number above the limit",
       [](DynamicResult& r) { r.max_courant = 1.3; },
       {{kCourantAboveLimit, WarningLevel::kUntrusted}}},
      {"a scheme without a Courant limit",
       [](DynamicResult& r) {
         // A limit of 0 stands for no limit, so even a Courant number of 12 is no finding.
         r.courant_limit = 0;
         r.max_courant = 12;
       },
       {}},
      {"front standing while the flood enters",
       [](DynamicResult& r) {
         // The front stops at mile 1 from 1 hour on. The flood stays above a tenth of its peak
         // until 9 hours, so the front stands for about 8 hours against the 2 allowed.
         for (std::size_t k = 2; k < r.front_mile.size(); ++k) r.front_mile[k] = 1.0;
       },
       {{kFrontStopped, WarningLevel::kUntrusted}}},
      {"front standing once the inflow has fallen",
       [](DynamicResult& r) {
         // Short of the last section, still in the last two hours, once the
         // flood has nearly all entered.
         for (std::size_t k = 0; k < r.front_mile.size(); ++k) {
           // Mile 4 is reached at k = 16 (8 hours), and the inflow drops below a tenth of its peak
           // between 9 and 9.5 hours. The front thus stands less than 2 hours while the flood
           // still enters.
           r.front_mile[k] = std::min(4.0, 0.25 * static_cast<double>(k));
         }
       },
       {}},
      {"step limit before the flood had passed",
       [](DynamicResult& r) {
         // Both flags are needed for the finding: the next case clears flood_passed alone, as when
         // the routing was asked to end early, and expects none.
         r.flood_passed = false;
         r.step_limit_reached = true;
       },
       {{kFloodNotPassed, WarningLevel::kUntrusted}}},
      {"routed only as long as asked", [](DynamicResult& r) { r.flood_passed = false; }, {}},
      {"an added base flow",
       [](DynamicResult& r) {
         // The base flow holds the added part, 500 + 400 = 900, and the finding is a notice that
         // leaves the answer trusted.
         r.added_base_flow_cfs = 400;
         r.base_flow_cfs = 900;
       },
       {{kAddedBaseFlow, WarningLevel::kNotice}}},
      {"a raised base flow",
       [](DynamicResult& r) {
         r.base_flow_raised = true;
         r.raised_because = "dynamic routing stopped near section 2";
       },
       {{kBaseFlowRaised, WarningLevel::kNotice}}},
      {"stopped: not judged",
       [](DynamicResult& r) {
         // A surface at 2000 ft would be untrusted in a completed routing, so an empty list shows
         // that ok is looked at before the other figures.
         r.ok = false;
         r.highest_surface_ft = 2000;
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh result, so one fault cannot carry over into the next.
    DynamicResult r = Sound();
    c.fault(r);
    const std::vector<Warning> found = CheckDynamicResult(r);
    // The sizes must agree before the loop below indexes both lists; a mismatch ends the whole
    // test here, with the remaining cases not run.
    ASSERT_EQ(found.size(), c.found.size());
    for (std::size_t k = 0; k < found.size(); ++k) {
      EXPECT_EQ(found[k].code, c.found[k].first);
      EXPECT_EQ(found[k].level, c.found[k].second);
      EXPECT_FALSE(found[k].values.empty());
      EXPECT_EQ(found[k].sentence.back(), '.') << found[k].sentence;
    }
    // The expected answer comes from the case's own levels, so notices and plain warnings alone
    // must give false.
    EXPECT_EQ(AnyUntrusted(found), std::any_of(c.found.begin(), c.found.end(), [](const auto& f) {
                return f.second == WarningLevel::kUntrusted;
              }));
  }
}

TEST(CheckDynamicResult, SentencesNameTheFigures) {
  DynamicResult r = Sound();
  r.highest_surface_ft = 1127;
  r.highest_surface_mile = 0.25;
  r.highest_surface_time_h = 0.4;
  r.base_flow_raised = true;
  // The reason has no closing period and starts without an article, because the sentence puts
  // "the" before it and the period after it.
  r.raised_because =
      "dynamic routing stopped near section 2 (river mile 2.00) at 1.20 hours: the iterations did "
      "not converge (step of 0.5 s)";
  const std::vector<Warning> found = CheckDynamicResult(r);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].sentence,
            "The water surface rises to 1127.00 ft-msl at river mile 0.25 at 0.40 hours, 27.00 ft "
            "above the reservoir's starting level of 1100.00 ft-msl.");
  EXPECT_EQ(
      found[1].sentence,
      "The base flow was raised to 500 cfs: on the lower one the dynamic routing stopped near "
      "section 2 (river mile 2.00) at 1.20 hours: the iterations did not converge (step of "
      "0.5 s).");
}

// Under --units si a document says the same findings in metres, m3/s, m3
// and river km; the US sentence stays as it was.
TEST(CheckDynamicResult, SentencesInMetricUnits) {
  // Three findings at once, which also fixes their order: surface, back flow, added base flow. The
  // 30 acre-ft are 3.0 percent of the 1000 released.
  DynamicResult r = Sound();
  r.highest_surface_ft = 1127;
  r.highest_surface_mile = 0.25;
  r.highest_surface_time_h = 0.4;
  r.negative_flow_acre_ft = 30;
  r.negative_flow_mile = 2;
  r.added_base_flow_cfs = 500;
  const std::vector<Warning> found = CheckDynamicResult(r);
  ASSERT_EQ(found.size(), 3u);
  const std::pair<std::string, std::string> expected[] = {
      {"The water surface rises to 1127.00 ft-msl at river mile 0.25 at 0.40 hours, 27.00 ft "
       "above the reservoir's starting level of 1100.00 ft-msl.",
       "The water surface rises to 343.51 m at river km 0.40 at 0.40 hours, 8.23 m above the "
       "reservoir's starting level of 335.28 m."},
      {"Water flows back upstream past river mile 2.00: 30 acre-ft, 3.0 % of the flood volume.",
       "Water flows back upstream past river km 3.22: 37004 m3, 3.0 % of the flood volume."},
      {"Depths and stages stand on an added base flow of 500 cfs (the flows have it taken off).",
       "Depths and stages stand on an added base flow of 14 m3/s (the flows have it taken off)."},
  };
  for (std::size_t k = 0; k < found.size(); ++k) {
    SCOPED_TRACE(found[k].code);
    EXPECT_EQ(found[k].sentence, expected[k].first);
    // Asking for US units must give the stored sentence word for word. In metric the figures and
    // units change, 27 ft to 8.23 m for instance, while hours and percentages stay.
    EXPECT_EQ(SentenceIn(found[k], false), expected[k].first);
    EXPECT_EQ(SentenceIn(found[k], true), expected[k].second);
  }
}

}  // namespace
}  // namespace flumex::dynamic
