// The texts of a study's outputs: what StudyReportText, StudyJsonText and
// StudyCsvText give is what WriteStudy writes into the plan's files, for
// each command's subject.
#include "study/write_study.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/golden.h"
#include "core/scratch_test_support.h"
#include "study/run_study.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;

// One study, computed once with dynamic routing and an ensemble, is written under three commands,
// so the same results serve each subject. The texts must equal the files byte for byte.
TEST(StudyTexts, AreTheFilesWriteStudyWritesForEachCommand) {
  ScratchFolder scratch;
  const LoadedDataSet loaded =
      LoadDataSet(std::string(FLUMEX_SOURCE_DIR) + "/examples/earthdam.dat");
  StudyRequest request;
  // With the dynamic routing requested, ReportText does not count the run report as streamed, so
  // its text takes the plot preparation lines too.
  request.dynamic = true;
  request.ensemble.emplace().members = 200;
  const Study study = RunStudy(loaded, request);
  ASSERT_TRUE(study.computed()) << study.console_text;
  for (StudyCommand command :
       {StudyCommand::kRun, StudyCommand::kBreach, StudyCommand::kEnsemble}) {
    OutputPlan plan;
    plan.command = command;
    plan.report = scratch / "report.txt";
    plan.json = scratch / "results.json";
    // The breach pass leaves the CSV path empty, so WriteStudy writes none and the comparison
    // below is skipped.
    if (command != StudyCommand::kBreach) plan.csv = scratch / "sections.csv";
    plan.units = ExportUnits::kSi;
    plan.data_set = loaded.path;
    std::ostringstream out, err;
    // Each pass reuses the file names of the one before, so its files are compared before the next
    // command.
    WriteStudy(study, plan, out, err);
    EXPECT_EQ(StudyReportText(study, plan), ReadFileBytes(plan.report)) << err.str();
    EXPECT_EQ(StudyJsonText(study, plan), ReadFileBytes(plan.json));
    if (!plan.csv.empty()) {
      EXPECT_EQ(StudyCsvText(study, plan), ReadFileBytes(plan.csv));
    }
  }
}

}  // namespace
}  // namespace flumex
