// The study as one value: the classic report as the report file holds it,
// the breach check beside it, the dynamic routing and the ensemble only on
// request, and two studies side by side on two threads.
#include "study/run_study.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/golden.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;

std::string SourcePath(const std::string& relative) {
  return std::string(FLUMEX_SOURCE_DIR) + "/" + relative;
}

TEST(RunStudy, TheClassicReportIsTheReportFileOfTheRun) {
  const Study study = RunStudy(LoadDataSet(SourcePath("examples/earthdam.dat")), StudyRequest{});
  // Stops the test here on a refusal and prints the console text, which tells more than a report
  // that differs.
  ASSERT_TRUE(study.computed()) << study.console_text;
  // Compares every byte, so a changed blank or line end fails as much as a changed number.
  EXPECT_EQ(study.report, ReadFileBytes(SourcePath("run/testdata/earth_dam_long_valley.report")));
  EXPECT_FALSE(study.breach.peaks.empty());
  EXPECT_FALSE(study.dynamic.has_value());
  EXPECT_FALSE(study.ensemble.has_value());
}

TEST(RunStudy, ADataSetNotLoadedComputesNothing) {
  // The missing file goes through RunStudy's early return. The empty report below also shows that
  // a failed load leaves no report head.
  const Study study = RunStudy(LoadDataSet(SourcePath("no-such.dat")), StudyRequest{});
  EXPECT_EQ(study.outcome, ClassicOutcome::kNotLoaded);
  EXPECT_TRUE(study.report.empty());
  EXPECT_TRUE(study.breach.peaks.empty());
}

TEST(RunStudy, TheDynamicRoutingAndTheEnsembleOnRequest) {
  const LoadedDataSet loaded = LoadDataSet(SourcePath("examples/earthdam.dat"));
  StudyRequest request;
  request.dynamic = true;
  request.ensemble = EnsembleStudyRequest{};
  request.ensemble->members = 20;
  const Study study = RunStudy(loaded, request);
  // An ASSERT, because the next line dereferences the optional; an EXPECT would go on and read an
  // empty one.
  ASSERT_TRUE(study.dynamic.has_value());
  EXPECT_TRUE(study.dynamic->ok) << study.dynamic->failure;
  ASSERT_TRUE(study.ensemble.has_value());
  // All 20 members asked for must be computed, not merely attempted.
  EXPECT_EQ(study.ensemble->members_computed, 20u);
  // Expects the name without the blanks that fill its card field, so this also covers the trimming
  // in RunStudy.
  EXPECT_EQ(study.ensemble->dam_name, "LONG VALLEY DAM");
  EXPECT_EQ(study.ensemble->data_set, loaded.path);
}

TEST(RunStudy, TwoStudiesOnTwoThreadsAreTheStudiesOfOne) {
  const std::string paths[] = {SourcePath("examples/earthdam.dat"),
                               SourcePath("examples/archdam.dat")};
  std::string alone[2];
  // The reports made one after the other come first and serve as the reference for those made at
  // the same time.
  for (int k = 0; k < 2; ++k) alone[k] = RunStudy(LoadDataSet(paths[k]), StudyRequest{}).report;
  std::string together[2];
  // Each thread writes its own array element, so no lock is needed; both joins must come before
  // the elements are read. Two different data sets are used, so state shared between the runs
  // could show up as a changed report.
  std::thread a([&] { together[0] = RunStudy(LoadDataSet(paths[0]), StudyRequest{}).report; });
  std::thread b([&] { together[1] = RunStudy(LoadDataSet(paths[1]), StudyRequest{}).report; });
  a.join();
  b.join();
  EXPECT_EQ(together[0], alone[0]);
  EXPECT_EQ(together[1], alone[1]);
}

}  // namespace
}  // namespace flumex
