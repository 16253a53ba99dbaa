// The ensemble loop: sigma 0 gives the single run, a members file gives the
// percentiles worked by hand, the result does not depend on the number of
// threads, refused members are counted, and percentiles keep their order.
#include "ensemble/ensemble_run.h"

#include <gtest/gtest.h>
#include <tbb/global_control.h>

#include <random>

#include "ensemble/ensemble_test_support.h"

namespace flumex {
namespace {

using testing::ReadSourceDataSet;
using testing::SingleRun;

// Exact equality, with no tolerance. The check for empty comes first because a loop over no values
// would pass without testing anything; the ASSERT leaves this helper, not the test that called it.
void ExpectAll(const PercentileValues& p, float value, const std::string& what) {
  ASSERT_FALSE(p.empty()) << what;
  for (float v : p) EXPECT_EQ(v, value) << what;
}

// With each sigma at 0 a drawn value is the centre itself and the n factor stays 1, so the 40
// members are the same data set. Interpolating between equal values must give that value back, at
// the ends 0 and 100 as well.
TEST(EnsembleRun, SigmaZeroGivesTheSingleRunAtEveryPercentile) {
  for (const char* path :
       {"examples/earthdam.dat", "examples/archdam.dat", "run/testdata/valley_50x8.dat"}) {
    const DamDataSet ds = ReadSourceDataSet(path);
    EnsembleRequest request;
    request.defaulted = ds;
    request.members = 40;
    request.spread = {0, 0, 0, 0};
    request.percentiles = {0, 5, 50, 95, 100};
    const EnsembleResult r = RunEnsemble(request);
    // SingleRun builds its data set with MakeMemberDataSet, as the ensemble does, so the breach
    // width limit acts alike on both sides.
    const FloodResult single = SingleRun(ds, CentreValues(ds));
    EXPECT_EQ(r.members_computed, 40u) << path;
    EXPECT_TRUE(r.refused.empty()) << path;
    ExpectAll(r.qdm_cfs, single.QDM, std::string(path) + " QDM");
    ASSERT_EQ(r.sections.size(), single.sections.size()) << path;
    for (std::size_t s = 0; s < r.sections.size(); ++s) {
      const SectionBand& b = r.sections[s];
      const SectionResult& x = single.sections[s];
      const std::string where = std::string(path) + " section " + std::to_string(s + 1);
      EXPECT_EQ(b.section, static_cast<std::int32_t>(s + 1));
      EXPECT_EQ(b.river_mile, x.river_mile) << where;
      EXPECT_EQ(b.invert_ft, x.invert_ft) << where;
      ExpectAll(b.max_flow_cfs, x.max_flow_cfs, where + " flow");
      ExpectAll(b.max_elevation_ft, x.max_elevation_ft, where + " elevation");
      ExpectAll(b.max_depth_ft, x.max_depth_ft, where + " depth");
      EXPECT_EQ(b.probability_flooded, x.flooded ? 1.0 : 0.0) << where;
      // The time columns take in just the members that flooded the section. Identical members
      // flood it together or not at all, so the bands hold the single run's times or stay empty.
      if (x.flooded) {
        ExpectAll(b.time_max_depth_h, x.time_max_depth_h, where + " time of maximum depth");
        ExpectAll(b.time_flooding_h, x.time_flooding_h, where + " time of flooding");
      } else {
        EXPECT_TRUE(b.time_max_depth_h.empty()) << where;
        EXPECT_TRUE(b.time_flooding_h.empty()) << where;
      }
    }
  }
}

// Five members of known breach widths: sorted, P50 is the third, P5 lies a
// fifth of the way from the first to the second (h = 4 x 0.05 = 0.2), P95
// four fifths of the way from the fourth to the fifth (h = 3.8), P25 is the
// second (h = 1).
TEST(EnsembleRun, MembersFileGivesThePercentilesWorkedByHand) {
  const DamDataSet ds = ReadSourceDataSet("examples/earthdam.dat");
  std::vector<MemberValues> members;
  // Deliberately out of order: the percentiles must come from sorting the results, not from the
  // order of the members.
  for (float bw : {400.0f, 100.0f, 250.0f, 175.0f, 60.0f}) {
    MemberValues m = CentreValues(ds);
    m.bw_ft = bw;
    members.push_back(m);
  }
  EnsembleRequest request;
  request.defaulted = ds;
  // With a members file the count is the size of the vector, here 5, and nothing is drawn. The
  // request keeps a bare pointer, so the vector must outlive the run.
  request.members_file = &members;
  request.percentiles = {5, 25, 50, 95};
  const EnsembleResult r = RunEnsemble(request);
  ASSERT_EQ(r.members_computed, 5u);
  // The widths in order 60, 100, 175, 250, 400: a wider breach, a higher peak.
  float q[5];
  const float order[5] = {60.0f, 100.0f, 175.0f, 250.0f, 400.0f};
  for (int k = 0; k < 5; ++k) {
    MemberValues m = CentreValues(ds);
    m.bw_ft = order[k];
    q[k] = SingleRun(ds, m).QDM;
    // The hand-worked percentiles below take q as sorted. This asserts that the peaks rise with
    // the widths; otherwise q[0] and q[1] need not be the two lowest.
    if (k > 0) {
      ASSERT_GT(q[k], q[k - 1]);
    }
  }
  ASSERT_EQ(r.qdm_cfs.size(), 4u);
  // Worked in double and rounded once to float, since the comparison is exact; a difference taken
  // in float could be off in the last bit.
  EXPECT_EQ(r.qdm_cfs[0], static_cast<float>(q[0] + 0.2 * (double{q[1]} - q[0])));
  EXPECT_EQ(r.qdm_cfs[1], q[1]);
  EXPECT_EQ(r.qdm_cfs[2], q[2]);
  EXPECT_EQ(r.qdm_cfs[3], static_cast<float>(q[3] + 0.8 * (double{q[4]} - q[3])));
  // The same at the point of interest, section 8.
  float flow[5];
  for (int k = 0; k < 5; ++k) {
    MemberValues m = CentreValues(ds);
    m.bw_ft = order[k];
    flow[k] = SingleRun(ds, m).sections[7].max_flow_cfs;
  }
  // Nothing above shows that the flow at section 8 rises with the width, so these are sorted
  // before use. Indexes 2 and 3 of the bands are P50 and P95 of the list 5, 25, 50, 95.
  std::sort(flow, flow + 5);
  EXPECT_EQ(r.sections[7].max_flow_cfs[2], flow[2]);
  EXPECT_EQ(r.sections[7].max_flow_cfs[3],
            static_cast<float>(flow[3] + 0.8 * (double{flow[4]} - flow[3])));
}

// The sizes are asserted first so that b[i] stays in range. Two empty bands count as the same, as
// for the times of a section that no member flooded.
void ExpectSameBands(const PercentileValues& a, const PercentileValues& b, const std::string& w) {
  ASSERT_EQ(a.size(), b.size()) << w;
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << w << " " << i;
}

// The classic answer and the dynamic-wave one (fewer members: each routing
// takes milliseconds).
TEST(EnsembleRun, SameResultWhateverTheNumberOfThreads) {
  for (const bool dynamic : {false, true}) {
    SCOPED_TRACE(dynamic ? "dynamic" : "classic");
    const DamDataSet ds = ReadSourceDataSet("examples/earthdam.dat");
    EnsembleRequest request;
    request.defaulted = ds;
    request.members = dynamic ? 12 : 300;
    request.seed = 77;
    // A sigma of 0.1 multiplies the volume by 10^(0.1 z): a draw of z = 1 gives about 1.26 times
    // the centre.
    request.spread.vol_sigma = 0.1;
    // The bool of this loop does not hide the namespace: a name before :: is looked up among
    // namespaces and types, not variables.
    if (dynamic) request.dynamic = dynamic::DynamicOptions{};
    std::vector<EnsembleResult> results;
    for (int threads : {1, 3, 8}) {
      // The limit holds while this object lives, so it is made before the run and ends with each
      // pass. oneTBB applies the smallest of the live limits: a limit of 1 that lived on would
      // also hold the runs meant for 3 and 8 threads.
      tbb::global_control limit(tbb::global_control::max_allowed_parallelism,
                                static_cast<std::size_t>(threads));
      // A fresh counter for each run, because RunEnsemble adds to it and does not reset it.
      // Refused members are counted too, so the total is the number requested.
      std::atomic<std::uint64_t> done{0};
      results.push_back(RunEnsemble(request, &done));
      EXPECT_EQ(done.load(), request.members) << threads << " threads";
    }
    // The run on one thread is the reference. Equality can be exact because a member's draws
    // depend on the seed and its index, its results go to the slots of that index, and the tallies
    // of the threads are summed.
    const EnsembleResult& one = results.front();
    for (const EnsembleResult& r : results) {
      EXPECT_EQ(r.members_computed, one.members_computed);
      EXPECT_EQ(r.width_reduced, one.width_reduced);
      ExpectSameBands(r.qdm_cfs, one.qdm_cfs, "QDM");
      ASSERT_EQ(r.sections.size(), one.sections.size());
      for (std::size_t s = 0; s < r.sections.size(); ++s) {
        const SectionBand& a = r.sections[s];
        const SectionBand& b = one.sections[s];
        const std::string w = "section " + std::to_string(s + 1);
        ExpectSameBands(a.max_flow_cfs, b.max_flow_cfs, w);
        ExpectSameBands(a.max_elevation_ft, b.max_elevation_ft, w);
        ExpectSameBands(a.max_depth_ft, b.max_depth_ft, w);
        ExpectSameBands(a.time_max_depth_h, b.time_max_depth_h, w);
        ExpectSameBands(a.time_flooding_h, b.time_flooding_h, w);
        EXPECT_EQ(a.members_flooded, b.members_flooded) << w;
      }
    }
    // The members really differ.
    EXPECT_LT(one.qdm_cfs.front(), one.qdm_cfs.back());
    EXPECT_EQ(one.dynamic, dynamic);
  }
}

// Members that are all the data set itself give its own dynamic answer at
// every percentile, and its flooding as the probability.
TEST(EnsembleRun, DynamicMembersAtSigmaZeroGiveTheSingleDynamicRun) {
  for (const char* path : {"examples/earthdam.dat", "run/testdata/small_valley.dat"}) {
    const DamDataSet ds = ReadSourceDataSet(path);
    EnsembleRequest request;
    request.defaulted = ds;
    request.members = 6;
    request.spread = {0, 0, 0, 0};
    request.percentiles = {0, 50, 100};
    request.dynamic = dynamic::DynamicOptions{};
    const EnsembleResult r = RunEnsemble(request);
    // The same step that makes the ensemble's members, so that the single routing sees the width
    // after its limit.
    const DamDataSet member = MakeMemberDataSet(ds, CentreValues(ds)).ds;
    const dynamic::DynamicResult single = dynamic::ComputeDynamicFlood(member, {});
    ASSERT_TRUE(single.ok) << single.failure;
    // Also shows that no answer was found untrusted, since such a member would be refused.
    EXPECT_EQ(r.members_computed, 6u) << path;
    EXPECT_TRUE(r.dynamic);
    // The ensemble stores each value as a float, so the single answer is cast the same way before
    // the exact comparison.
    ExpectAll(r.qdm_cfs, static_cast<float>(single.peak_inflow_cfs), std::string(path) + " peak");
    ASSERT_EQ(r.sections.size(), single.sections.size()) << path;
    for (std::size_t s = 0; s < r.sections.size(); ++s) {
      const SectionBand& b = r.sections[s];
      const dynamic::DynamicSection& x = single.sections[s];
      const std::string where = std::string(path) + " section " + std::to_string(s + 1);
      ExpectAll(b.max_flow_cfs, static_cast<float>(x.max_flow_cfs), where + " flow");
      ExpectAll(b.max_elevation_ft, static_cast<float>(x.max_elevation_ft), where + " elevation");
      ExpectAll(b.max_depth_ft, static_cast<float>(x.max_depth_ft), where + " depth");
      EXPECT_EQ(b.probability_flooded, x.flooded ? 1.0 : 0.0) << where;
      if (x.flooded) {
        ExpectAll(b.time_flooding_h, static_cast<float>(x.time_flooding_h), where + " flooding");
      }
    }
  }
}

// Members the run refuses are counted by the reason of their first fault and
// leave the percentiles to the others.
TEST(EnsembleRun, RefusedMembersCountedByReason) {
  const DamDataSet ds = ReadSourceDataSet("examples/earthdam.dat");
  const MemberValues c = CentreValues(ds);
  // Fields in order: breach width, failure time, n factor, volume. Members 1 and 4 are computed; 0
  // and 3 fail on the width, 2 and 5 on the volume.
  std::vector<MemberValues> members = {
      {0.0f, c.tfm_min, 1, c.vol_acre_ft},  // breach_width_not_positive
      {120.0f, c.tfm_min, 1, c.vol_acre_ft},
      {c.bw_ft, c.tfm_min, 1, -5.0f},         // volume_not_positive (the area follows it)
      {-0.05f, c.tfm_min, 1, c.vol_acre_ft},  // too narrow to lift the limit
      {200.0f, c.tfm_min, 1, c.vol_acre_ft},
      {c.bw_ft, c.tfm_min, 1, 0.0f},
  };
  EnsembleRequest request;
  request.defaulted = ds;
  request.members_file = &members;
  request.percentiles = {0, 100};
  request.keep_member_surfaces = true;
  const EnsembleResult r = RunEnsemble(request);
  EXPECT_EQ(r.members, 6u);
  // The surfaces kept for the maps are the computed members', in order.
  ASSERT_EQ(r.member_max_elevation_ft.size(), 2u);
  // Refused members leave no gap: row 0 is member 1 and row 1 is member 4. RunEnsemble copies the
  // surfaces before taking percentiles, which overwrites the columns.
  for (std::size_t k = 0; k < 2; ++k) {
    const FloodResult single = SingleRun(ds, members[k == 0 ? 1 : 4]);
    ASSERT_EQ(r.member_max_elevation_ft[k].size(), single.sections.size());
    for (std::size_t s = 0; s < single.sections.size(); ++s) {
      EXPECT_EQ(r.member_max_elevation_ft[k][s], single.sections[s].max_elevation_ft);
    }
  }
  EXPECT_EQ(r.members_computed, 2u);
  ASSERT_EQ(r.refused.size(), 2u);
  // The reasons come out of a std::map, so they are in alphabetical order, not in the order met.
  EXPECT_EQ(r.refused[0].reason, "breach_width_not_positive");
  EXPECT_EQ(r.refused[0].members, 2u);
  EXPECT_EQ(r.refused[1].reason, "volume_not_positive");
  EXPECT_EQ(r.refused[1].members, 2u);
  // With two computed members, percentiles 0 and 100 are the lower and the higher peak: those of
  // the 120 ft and 200 ft breaches.
  EXPECT_EQ(r.qdm_cfs[0], SingleRun(ds, members[1]).QDM);
  EXPECT_EQ(r.qdm_cfs[1], SingleRun(ds, members[4]).QDM);
  for (const SectionBand& b : r.sections) {
    EXPECT_LE(b.members_flooded, 2u);
    // The probability is over the 2 members computed, not the 6 given: one flooded member makes
    // 0.5.
    EXPECT_EQ(b.probability_flooded, static_cast<double>(b.members_flooded) / 2.0);
  }
}

TEST(EnsembleRun, WidthLimitOfSectionOneCountedPerMember) {
  const DamDataSet ds = ReadSourceDataSet("examples/earthdam.dat");
  // 1.5 x the 420 ft second channel width of section 1 is 630 ft.
  std::vector<MemberValues> members(3, CentreValues(ds));
  // Above 630 ft, so cut and counted; the 600 ft of the next member is below the limit and is not.
  members[0].bw_ft = 700.0f;
  members[1].bw_ft = 600.0f;
  // A negative width is expected to run without being cut: it is missing from width_reduced but is
  // among the 3 computed.
  members[2].bw_ft = -700.0f;
  EnsembleRequest request;
  request.defaulted = ds;
  request.members_file = &members;
  const EnsembleResult r = RunEnsemble(request);
  EXPECT_EQ(r.width_reduced, 1u);
  EXPECT_EQ(r.members_computed, 3u);
}

TEST(EnsembleRun, PercentilesInOrderOverRandomValleys) {
  // One generator runs through the trials, so a valley depends on the draws before it; a later
  // trial run alone would get another valley.
  std::mt19937 rng(15);
  for (int trial = 0; trial < 12; ++trial) {
    EnsembleRequest request;
    request.defaulted = testing::RandomValley(rng);
    request.members = 48;
    request.seed = static_cast<std::uint64_t>(trial);
    request.spread.vol_sigma = 0.2;
    request.percentiles = {5, 50, 95};
    const EnsembleResult r = RunEnsemble(request);
    const std::string w = "valley " + std::to_string(trial);
    auto ordered = [&](const PercentileValues& p, const std::string& what) {
      // Empty is allowed: a section no member flooded has no times, and a valley whose members
      // were all refused has no bands.
      if (p.empty()) return;
      ASSERT_EQ(p.size(), 3u) << w << what;
      EXPECT_LE(p[0], p[1]) << w << what;
      EXPECT_LE(p[1], p[2]) << w << what;
    };
    ordered(r.qdm_cfs, " QDM");
    for (const SectionBand& b : r.sections) {
      const std::string s = " section " + std::to_string(b.section);
      ordered(b.max_flow_cfs, s + " flow");
      ordered(b.max_elevation_ft, s + " elevation");
      ordered(b.max_depth_ft, s + " depth");
      ordered(b.time_max_depth_h, s + " time of maximum depth");
      ordered(b.time_flooding_h, s + " time of flooding");
      EXPECT_GE(b.probability_flooded, 0.0);
      EXPECT_LE(b.probability_flooded, 1.0);
      // Both come from the same flooded flags, which are cleared for refused members, so the times
      // are missing exactly when the count is 0.
      EXPECT_EQ(b.time_flooding_h.empty(), b.members_flooded == 0) << w << s;
    }
  }
}

}  // namespace
}  // namespace flumex
