// The flood computation as a call: results that agree with the report, and
// two valleys computed on two threads at once giving exactly the results of
// one thread.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <thread>
#include <vector>

#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::ReadCheckedDataSet;
using testing::SourcePath;

// Floats compared by their bits: the same computation gives the same bits.
std::uint32_t Bits(float value) {
  // Unlike ==, this tells 0.0 from -0.0 and lets a NaN match a NaN of the same pattern, so the
  // comparison is for identical results and not merely equal ones.
  return std::bit_cast<std::uint32_t>(value);
}

// The elements are numbered from 1, hence the inclusive bound. size() belongs to the type, not to
// the data set, so slots beyond the sections or levels in use are compared too and must hold the
// same leftovers.
template <typename Array>
void ExpectSameArray(const Array& a, const Array& b, const char* what) {
  for (int k = 1; k <= Array::size(); ++k) {
    EXPECT_EQ(Bits(a(k)), Bits(b(k))) << what << " (" << k << ")";
  }
}

void ExpectSameResult(const FloodResult& a, const FloodResult& b) {
  EXPECT_EQ(Bits(a.QDM), Bits(b.QDM));
  EXPECT_EQ(Bits(a.YDM), Bits(b.YDM));
  EXPECT_EQ(a.breach_regime, b.breach_regime);
  // Fatal because the loop below indexes b.sections with the count of a. ASSERT_EQ returns from
  // this helper only; the caller goes on with its next result.
  ASSERT_EQ(a.sections.size(), b.sections.size());
  for (std::size_t k = 0; k < a.sections.size(); ++k) {
    SCOPED_TRACE(k + 1);
    const SectionResult& x = a.sections[k];
    const SectionResult& y = b.sections[k];
    // The float members of SectionResult, compared through one loop. One added to the struct must
    // be added here as well, or a difference in it goes unnoticed. A failure shows the section
    // number from the trace but not which member differed.
    const float SectionResult::*fields[] = {
        &SectionResult::river_mile,      &SectionResult::invert_ft,
        &SectionResult::max_flow_cfs,    &SectionResult::max_elevation_ft,
        &SectionResult::max_depth_ft,    &SectionResult::time_max_depth_h,
        &SectionResult::time_flooding_h, &SectionResult::time_deflooding_h,
        &SectionResult::flood_depth_ft,  &SectionResult::top_width_ft,
        &SectionResult::velocity_fps,    &SectionResult::routed_depth_ft};
    for (auto field : fields) EXPECT_EQ(Bits(x.*field), Bits(y.*field));
    EXPECT_EQ(x.flooded, y.flooded);
    EXPECT_EQ(x.regime, y.regime);
    EXPECT_EQ(x.has_jump, y.has_jump);
    // Compared without asking has_jump: where there is no jump the values mean nothing, but two
    // runs of the same data must still leave the same bits in them.
    EXPECT_EQ(Bits(x.jump.max_elevation_ft), Bits(y.jump.max_elevation_ft));
    EXPECT_EQ(Bits(x.jump.max_depth_ft), Bits(y.jump.max_depth_ft));
    EXPECT_EQ(Bits(x.jump.time_flooding_h), Bits(y.jump.time_flooding_h));
    EXPECT_EQ(Bits(x.jump.time_deflooding_h), Bits(y.jump.time_deflooding_h));
  }
  const float CatalogValues::*catalog[] = {
      &CatalogValues::CQDAM,  &CatalogValues::CYDAM,  &CatalogValues::CQPOI,
      &CatalogValues::CYPOI,  &CatalogValues::CTTPOI, &CatalogValues::CSLPOI,
      &CatalogValues::CFLPOI, &CatalogValues::CTFPOI, &CatalogValues::CHBPOI};
  for (auto field : catalog) EXPECT_EQ(Bits(a.catalog.*field), Bits(b.catalog.*field));
  EXPECT_EQ(a.catalog.poi_written, b.catalog.poi_written);

  const RunResults& p = a.plots;
  const RunResults& q = b.plots;
  ExpectSameArray(p.D, q.D, "D");
  ExpectSameArray(p.ELMX, q.ELMX, "ELMX");
  ExpectSameArray(p.HBOT, q.HBOT, "HBOT");
  ExpectSameArray(p.QMX, q.QMX, "QMX");
  ExpectSameArray(p.FLD, q.FLD, "FLD");
  ExpectSameArray(p.BS, q.BS, "BS");
  ExpectSameArray(p.HS, q.HS, "HS");
  ExpectSameArray(p.TFLD, q.TFLD, "TFLD");
  ExpectSameArray(p.TDFL, q.TDFL, "TDFL");
  ExpectSameArray(p.TMXD, q.TMXD, "TMXD");
  EXPECT_EQ(Bits(p.HDE), Bits(q.HDE));
  EXPECT_EQ(Bits(p.TWMXP), Bits(q.TWMXP));
  EXPECT_EQ(Bits(p.TWFLP), Bits(q.TWFLP));
  EXPECT_EQ(p.dam_name, q.dam_name);
  EXPECT_EQ(p.poi_name, q.poi_name);
  EXPECT_EQ(p.river_name, q.river_name);
  EXPECT_EQ(p.poi_index, q.poi_index);
  EXPECT_EQ(p.NS, q.NS);
  EXPECT_EQ(p.NCS, q.NCS);

  // The order of the records counts as well as their content. ComputeFlood builds warnings from
  // the kResults records among these, so the warnings are covered here through their source and
  // not compared separately.
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t k = 0; k < a.lines.size(); ++k) {
    EXPECT_EQ(a.lines[k].channel, b.lines[k].channel);
    EXPECT_EQ(a.lines[k].stage, b.lines[k].stage);
    EXPECT_EQ(a.lines[k].section, b.lines[k].section);
    EXPECT_EQ(a.lines[k].keep_open, b.lines[k].keep_open);
    EXPECT_EQ(a.lines[k].record, b.lines[k].record);
  }
}

TEST(ComputeFlood, TwoValleysOnTwoThreadsGiveTheResultsOfOneThread) {
  // The arch dam has a hydraulic jump; the small valley traces every
  // iteration (JNK 3), so its lines are compared as well.
  const DamDataSet valleys[] = {ReadCheckedDataSet(SourcePath("examples/archdam.dat")),
                                ReadCheckedDataSet(SourcePath("run/testdata/small_valley.dat"))};
  // The reference results are computed before either thread starts, so nothing runs beside them.
  const FloodResult alone[] = {ComputeFlood(valleys[0]), ComputeFlood(valleys[1])};
  // Without this check, a small valley that wrote no records would turn the comparison of lines
  // into one of two empty lists, which passes whatever the threads do.
  ASSERT_FALSE(alone[1].lines.empty());

  constexpr int kRounds = 40;
  // Each thread appends to its own vector and only reads valleys, so the test itself needs no
  // lock. The main thread looks at the vectors after both joins.
  std::vector<FloodResult> together[2];
  auto compute = [&](int which) {
    for (int round = 0; round < kRounds; ++round) {
      together[which].push_back(ComputeFlood(valleys[which]));
    }
  };
  std::thread first(compute, 0);
  std::thread second(compute, 1);
  // Both joins must come before the checks: they make the threads' results visible here, and a
  // std::thread destroyed while still joinable ends the process.
  first.join();
  second.join();
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    ASSERT_EQ(together[which].size(), static_cast<std::size_t>(kRounds));
    for (const FloodResult& result : together[which]) ExpectSameResult(result, alone[which]);
  }
}

TEST(ComputeFlood, LeavesTheDataSetAsGivenAndNamesTheBreachRegime) {
  struct Case {
    const char* dataset;
    BreachRegime regime;
  } cases[] = {
      {"examples/earthdam.dat", BreachRegime::kGradual},
      {"run/testdata/instant_failure.dat", BreachRegime::kNearInstantaneous},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dataset);
    const DamDataSet checked = ReadCheckedDataSet(SourcePath(c.dataset));
    const FloodResult result = ComputeFlood(checked);
    EXPECT_EQ(result.breach_regime, c.regime);
    // Levels stay elevations: the tables are built on a copy.
    for (int I = 1; I <= checked.NS; ++I) {
      for (int J = 1; J <= checked.NCS; ++J) {
        // HS takes the level first and the section second. The hydraulic relations turn the levels
        // of their working copy into depths above HBOT, so handing that copy back in result.ds
        // would fail here.
        EXPECT_EQ(Bits(result.ds.HS(J, I)), Bits(checked.HS(J, I))) << J << ", " << I;
      }
    }
    // Fatal because sections[0] is read next, and an empty list has no such element.
    ASSERT_EQ(result.sections.size(), static_cast<std::size_t>(checked.NS));
    // The first section is the dam, so its row must carry the breach peak and its depth bit for
    // bit, not values that are merely close.
    EXPECT_EQ(Bits(result.sections[0].max_flow_cfs), Bits(result.QDM));
    EXPECT_EQ(Bits(result.sections[0].max_depth_ft), Bits(result.YDM));
    for (const SectionResult& s : result.sections) {
      // Not compared by bits: the sum is rounded again here, and EXPECT_FLOAT_EQ allows a
      // difference of up to 4 units in the last place.
      EXPECT_FLOAT_EQ(s.max_elevation_ft, s.invert_ft + s.max_depth_ft);
      EXPECT_GT(s.top_width_ft, 0.0f);
      EXPECT_GT(s.velocity_fps, 0.0f);
      // Times of a section that is not flooded stay at zero.
      if (!s.flooded) {
        // One sum stands for both times; it shows that each is zero as long as neither is
        // negative.
        EXPECT_EQ(s.time_flooding_h + s.time_deflooding_h, 0.0f);
      }
    }
  }
}

}  // namespace
}  // namespace flumex
