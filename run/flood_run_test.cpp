// Flood runs of whole data sets: the report files of the bundled examples and
// of the debug levels against reviewed goldens, the console transcripts of
// the report destinations, the profile rules, the catalog fields and the plot
// hand-off.
#include "run/flood_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::CapturedRun;
using testing::ExpectMatchesGolden;
using testing::Lines;
using testing::ReadFileBytes;
using testing::RunFileQuietly;
using testing::RunTextQuietly;
using testing::ScratchFolder;
using testing::SourcePath;

// Replaces columns first..first+width-1 (1-based) of line `index` (0-based).
std::string SetField(std::string text, int index, int first, int width, const std::string& value) {
  std::size_t begin = 0;
  for (int k = 0; k < index; ++k) begin = text.find('\n', begin) + 1;
  std::size_t end = text.find('\n', begin);
  std::string line = text.substr(begin, end - begin);
  if (line.size() < static_cast<std::size_t>(first - 1 + width)) {
    line.resize(static_cast<std::size_t>(first - 1 + width), ' ');
  }
  std::string field = value;
  field.insert(field.begin(), static_cast<std::size_t>(width) - field.size(), ' ');
  line.replace(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(width), field);
  return text.substr(0, begin) + line + text.substr(end);
}

// The report rules that hold for every data set: peaks never grow and water
// surfaces never rise downstream, peak times increase, and no row shows a
// number that did not fit (asterisks) or is not a number.
void ExpectSoundProfile(const FloodRunState& run, const std::string& report) {
  const RunResults& r = run.results;
  for (int I = 2; I <= run.ds.NS; ++I) {
    EXPECT_LE(r.QMX(I), r.QMX(I - 1)) << "section " << I;
    EXPECT_LE(r.ELMX(I), r.ELMX(I - 1)) << "section " << I;
    EXPECT_GT(r.TMXD(I), r.TMXD(I - 1)) << "section " << I;
  }
  for (int I = 1; I <= run.ds.NS; ++I) {
    EXPECT_TRUE(std::isfinite(r.ELMX(I)) && std::isfinite(r.QMX(I)) && std::isfinite(r.TFLD(I)) &&
                std::isfinite(r.TDFL(I)))
        << "section " << I;
  }
  std::vector<std::string> lines = Lines(report);
  auto table = std::find_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.rfind("  ********", 0) == 0; });
  ASSERT_NE(table, lines.end());
  for (auto it = table + 1; it != lines.end(); ++it) {
    EXPECT_EQ(it->find('*'), std::string::npos) << *it;
    EXPECT_EQ(it->find("nan"), std::string::npos) << *it;
    EXPECT_EQ(it->find("inf"), std::string::npos) << *it;
  }
}

struct ExampleCase {
  const char* dataset;  // relative to the source tree
  const char* golden;   // report file
};

void PrintTo(const ExampleCase& c, std::ostream* os) {
  *os << c.dataset;
}

class ExampleReport : public ::testing::TestWithParam<ExampleCase> {};

TEST_P(ExampleReport, MatchesReviewedReportFile) {
  CapturedRun run("");
  ASSERT_TRUE(RunTextQuietly(run, ReadFileBytes(SourcePath(GetParam().dataset))));
  const std::string& report = run.report.text();
  ExpectMatchesGolden(report, GetParam().golden);
  ExpectSoundProfile(*run.state, report);
  // Nothing of a run without questions reaches the console.
  EXPECT_EQ(run.out.str(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Bundled, ExampleReport,
    ::testing::Values(
        ExampleCase{"examples/earthdam.dat", "run/testdata/earth_dam_long_valley.report"},
        ExampleCase{"examples/gravity.dat", "run/testdata/gravity_dam_spillway_flow.report"},
        ExampleCase{"examples/archdam.dat", "run/testdata/arch_dam_narrow_canyon.report"},
        // JNK = 3: property listings, the iteration traces of the depth
        // solver, the dynamic slope and the breach outflow.
        ExampleCase{"run/testdata/small_valley.dat", "run/testdata/small_valley_jnk3.report"}),
    [](const ::testing::TestParamInfo<ExampleCase>& param_info) {
      std::string name = std::filesystem::path(param_info.param.dataset).stem().string();
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

TEST(FloodRun, ArchDamShowsAJumpRowMarkedDAndTheFootnoteOnce) {
  CapturedRun run("");
  ASSERT_TRUE(RunTextQuietly(run, ReadFileBytes(SourcePath("examples/archdam.dat"))));
  const std::string& report = run.report.text();
  std::vector<std::string> lines = Lines(report);
  int jumps = 0;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].size() > 10 && lines[k][10] == 'D' && lines[k][9] != ' ') {
      ++jumps;
      // The jump row follows the row of its own section.
      ASSERT_GT(k, 0u);
      EXPECT_EQ(lines[k - 1].substr(0, 10), lines[k].substr(0, 10));
    }
  }
  EXPECT_GE(jumps, 1);
  std::size_t footnote = report.find("D INDICATES VALUES ON THE DOWNSTREAM SIDE");
  ASSERT_NE(footnote, std::string::npos);
  EXPECT_EQ(report.find("D INDICATES", footnote + 1), std::string::npos);
  EXPECT_LT(footnote, report.find("ANALYSIS IS COMPLETE"));
}

TEST(FloodRun, DebugLevelOneTracesEverySection) {
  std::string text = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  CapturedRun run("");
  ASSERT_TRUE(RunTextQuietly(run, SetField(text, 2, 21, 10, "1")));  // JNK on card C3
  const std::string& report = run.report.text();
  ExpectMatchesGolden(report, "run/testdata/earth_dam_jnk1.report");

  // One QS line at the dam; for every further section the F1 lines of the
  // iteration, then one XX line and one QA line.
  int qs = 0, f1 = 0, xx = 0, qa = 0;
  for (const std::string& line : Lines(report)) {
    if (line.find("QS=") != std::string::npos && line.find("XX=") == std::string::npos) ++qs;
    if (line.rfind("   F1=", 0) == 0) ++f1;
    if (line.find("XX=") != std::string::npos) ++xx;
    if (line.find("QA=") != std::string::npos) ++qa;
  }
  const int NS = run.state->ds.NS;
  EXPECT_EQ(qs, 1);
  EXPECT_EQ(xx, NS - 1);
  EXPECT_EQ(qa, NS - 1);
  EXPECT_GE(f1, NS - 1);
  EXPECT_LE(f1, 11 * (NS - 1));
}

// Answers for "run an existing file", its name, then the report questions.
std::string RunAnswers(const std::string& name, const std::string& report_answers) {
  return "Y\n" + name + "\n" + report_answers + std::string(12, '\n');
}

// Row numbers of the table after which the console paused.
std::vector<int> PagePauses(const std::string& console) {
  std::vector<int> pauses;
  int rows = 0;
  bool in_table = false;
  for (const std::string& line : Lines(console)) {
    if (line.find("********  ********") != std::string::npos) {
      in_table = true;
      continue;
    }
    if (!in_table) continue;
    if (line.find("ANALYSIS IS COMPLETE") != std::string::npos) break;
    // Section rows hold numbers only; a jump row has its letter D.
    if (line.size() >= 79 && line.find_first_not_of(" .0123456789-") == std::string::npos) ++rows;
    if (line.find("HIT RETURN KEY TO CONTINUE .") != std::string::npos) pauses.push_back(rows);
  }
  return pauses;
}

TEST(FloodRunTranscript, ConsoleOnlyPausesAfterRowTwenty) {
  ScratchFolder scratch;
  scratch.Write("v25.dat", ReadFileBytes(SourcePath("run/testdata/valley_25_sections.dat")));
  // Terminal YES, file NO, suppress the cross sections YES.
  CapturedRun run(RunAnswers("v25.dat", "Y\nN\nY\n"));
  DialogDataSetSource dialog;
  ASSERT_TRUE(run.Run(dialog));
  ExpectMatchesGolden(run.out.str(), "run/testdata/console_only_25.transcript");
  EXPECT_EQ(PagePauses(run.out.str()), std::vector<int>{20});
  EXPECT_EQ(run.plots.calls, 1);
}

TEST(FloodRunTranscript, ConsoleOnlyWithFiftySectionsPausesAfterRowsTwentyAndForty) {
  ScratchFolder scratch;
  scratch.Write("v50.dat", ReadFileBytes(SourcePath("run/testdata/valley_50x8.dat")));
  CapturedRun run(RunAnswers("v50.dat", "Y\nN\nY\n"));
  DialogDataSetSource dialog;
  ASSERT_TRUE(run.Run(dialog));
  EXPECT_EQ(PagePauses(run.out.str()), (std::vector<int>{20, 40}));
}

TEST(FloodRunTranscript, BothDestinationsShowEveryRowOnTheConsoleFirstWithoutPauses) {
  ScratchFolder scratch;
  scratch.Write("v25.dat", ReadFileBytes(SourcePath("run/testdata/valley_25_sections.dat")));
  // Terminal YES, file YES and its name, suppress the cross sections NO.
  CapturedRun run(RunAnswers("v25.dat", "Y\nY\nboth.out\nN\n"));
  DialogDataSetSource dialog;
  ASSERT_TRUE(run.Run(dialog));
  std::string console = run.out.str();
  std::string file = scratch.Read("both.out");
  ExpectMatchesGolden(console, "run/testdata/both_25.transcript");
  ExpectMatchesGolden(file, "run/testdata/both_25.report");
  EXPECT_TRUE(PagePauses(console).empty());
  // The report file is the one a run without questions writes.
  {
    CapturedRun quiet("");
    ASSERT_TRUE(RunFileQuietly(quiet, "v25.dat", scratch.Path("quiet.out")));
    EXPECT_EQ(scratch.Read("quiet.out"), file);
  }

  // From the name line to the end line the console shows what the file
  // receives, line for line (the console drops the carriage-control column).
  auto table_of = [](const std::vector<std::string>& lines, bool console_copy) {
    std::vector<std::string> table;
    bool in = false;
    for (const std::string& line : lines) {
      std::string shown = line;
      if (!console_copy && !shown.empty()) shown.erase(0, 1);
      if (shown.find("NAME OF DAM:") != std::string::npos) in = true;
      if (in) table.push_back(shown);
      if (in && shown.find("ANALYSIS IS COMPLETE") != std::string::npos) break;
    }
    return table;
  };
  std::vector<std::string> on_console = table_of(Lines(console), true);
  std::vector<std::string> in_file = table_of(Lines(file), false);
  EXPECT_EQ(on_console.size(), 25u + 7u);
  EXPECT_EQ(on_console, in_file);
}

TEST(FloodRun, NearInstantaneousFailureGivesADepthAtTheDamAndUncappedElevations) {
  // HD = 100 ft with TFM = 0.05 minutes: below HD / 1000, the sudden relation.
  CapturedRun run("");
  ASSERT_TRUE(RunTextQuietly(run, ReadFileBytes(SourcePath("run/testdata/instant_failure.dat"))));
  const FloodRunState& s = *run.state;
  const FloodResult& res = s.result;
  ASSERT_FLOAT_EQ(s.ds.HD, 100.0f);
  ASSERT_FLOAT_EQ(s.ds.TFM, 0.05f);
  EXPECT_EQ(res.breach_regime, BreachRegime::kNearInstantaneous);
  EXPECT_GT(res.YDM, 1.0f);
  EXPECT_GT(s.results.ELMX(1), res.sections[0].invert_ft + 1.0f);
  for (int I = 2; I <= s.ds.NS; ++I) {
    const float invert = res.sections[static_cast<std::size_t>(I - 1)].invert_ft;
    EXPECT_GT(s.results.ELMX(I), invert) << "section " << I;
    EXPECT_NE(s.results.ELMX(I), res.sections[0].invert_ft) << "section " << I;
  }
  ExpectSoundProfile(s, run.report.text());
}

TEST(FloodRun, CatalogFieldsReceiveTheDataSetValuesAndTheResults) {
  std::string text = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  CapturedRun run("");
  run.fields.CQPOI = -1;  // written: the point of interest is not at the dam
  ASSERT_TRUE(RunTextQuietly(run, SetField(text, 3, 31, 10, "0.")));  // VOL on card C4
  const FloodRunState& s = *run.state;
  const RunResults& r = s.results;
  const testing::CatalogFields& f = run.fields;
  const int P = s.ds.NPOI;
  ASSERT_GT(P, 1);
  auto HBOT = [&](int I) { return s.result.sections[static_cast<std::size_t>(I - 1)].invert_ft; };

  EXPECT_EQ(f.dam_name, "LONG VALLEY DAM" + std::string(26, ' '));
  EXPECT_EQ(f.river_name, "CEDAR CREEK" + std::string(30, ' '));
  EXPECT_EQ(f.poi_name, "MILLBROOK" + std::string(17, ' '));
  EXPECT_FLOAT_EQ(f.VOL, 100.0f * 1100.0f / 2.0f);  // defaulted from HD and SA
  EXPECT_FLOAT_EQ(f.BW, 250.0f);
  EXPECT_FLOAT_EQ(f.TFM, 90.0f);
  EXPECT_FLOAT_EQ(f.DISTTN, s.ds.D(P));

  EXPECT_FLOAT_EQ(f.CQDAM, r.QMX(1));
  EXPECT_NEAR(f.CYDAM, r.ELMX(1) - HBOT(1), 1e-3);
  EXPECT_FLOAT_EQ(f.CQPOI, r.QMX(P));
  EXPECT_NEAR(f.CYPOI, r.ELMX(P) - HBOT(P), 1e-3);
  EXPECT_FLOAT_EQ(f.CTTPOI, (r.TMXD(P) - r.TMXD(1)) / s.ds.D(P));
  EXPECT_FLOAT_EQ(f.CSLPOI, (HBOT(1) - HBOT(P)) / s.ds.D(P));
  EXPECT_FLOAT_EQ(f.CFLPOI, s.ds.FLD(P));
  EXPECT_FLOAT_EQ(f.CTFPOI, r.TFLD(P));
  EXPECT_FLOAT_EQ(f.CHBPOI, HBOT(P));
}

TEST(FloodRun, PlotsReceiveThePointOfInterestSectionRaisedToTheMaximumWater) {
  CapturedRun run("");
  // The small valley has no point-of-interest name and IPLT 0; the plots are
  // forced, as the command line does.
  ASSERT_TRUE(RunTextQuietly(run, ReadFileBytes(SourcePath("run/testdata/small_valley.dat")),
                             /*force_plots=*/true));
  ASSERT_EQ(run.plots.calls, 1);
  const RunResults& r = run.plots.results;
  const FloodRunState& s = *run.state;
  const int P = s.ds.NPOI;
  EXPECT_EQ(r.poi_name, "POINT OF INTEREST");
  EXPECT_EQ(r.dam_name, "SMALL TEST DAM");
  EXPECT_EQ(r.river_name, "TEST CREEK");
  EXPECT_EQ(r.poi_index, P - 1);
  EXPECT_EQ(r.NS, s.ds.NS);
  EXPECT_EQ(r.NCS, s.ds.NCS);
  EXPECT_FLOAT_EQ(r.HDE, s.ds.HDE);
  EXPECT_GE(r.HS(r.NCS), s.result.sections[static_cast<std::size_t>(P - 1)].routed_depth_ft);
  EXPECT_GT(r.TWMXP, 0.0f);
  for (int I = 1; I <= r.NS; ++I) {
    EXPECT_FLOAT_EQ(r.D(I), s.ds.D(I));
    EXPECT_FLOAT_EQ(r.HBOT(I), s.result.sections[static_cast<std::size_t>(I - 1)].invert_ft);
    EXPECT_FLOAT_EQ(r.TMXD(I), s.results.TMXD(I));
  }
}

TEST(FloodRun, NoPlotsWhenTheDataSetAsksForNone) {
  CapturedRun run("");
  ASSERT_TRUE(RunTextQuietly(run, ReadFileBytes(SourcePath("run/testdata/small_valley.dat"))));
  EXPECT_EQ(run.plots.calls, 0);
}

}  // namespace
}  // namespace flumex
