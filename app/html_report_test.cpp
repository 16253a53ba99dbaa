// flumex run --html: the flood report document of an example against its
// reviewed golden file, each example's document loaded in the headless
// browser (one results row per section), hostile names that stay text in
// the browser's own reading of the document, the warnings of a run, and
// documents that cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/breach_command.h"
#include "app/ensemble_command.h"
#include "app/headless_browser.h"
#include "app/run_command.h"
#include "app/run_command_test_support.h"
#include "report/hydrograph_charts.h"
#include "run/flood_run_test_support.h"
#include "study/load_data_set.h"
#include "study/run_study.h"
#include "study/write_study.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::SourcePath;

// The run time every document of these tests states: 2025-12-24 14:00 UTC.
class FixedReportTime {
 public:
  // The last argument makes setenv replace a value already in the environment. The object must
  // stay alive until the document is written.
  FixedReportTime() { ::setenv("SOURCE_DATE_EPOCH", "1766584800", 1); }
  // The variable is removed, not set back to an earlier value, so two of these objects should not
  // overlap: the first one destroyed ends the fixed time for both.
  ~FixedReportTime() { ::unsetenv("SOURCE_DATE_EPOCH"); }
};

struct HtmlRun {
  int status;
  std::string err;
  std::string html;  // the document; empty when none was written
};

HtmlRun RunWithHtml(const std::string& dataset, const ScratchFolder& scratch,
                    const std::string& html_name = "report.html",
                    ExportUnits units = ExportUnits::kUs) {
  FixedReportTime fixed;
  RunCommandOptions options;
  options.dataset = dataset;
  options.units = units;
  options.report = scratch.Path("report.out");
  options.html = scratch.Path(html_name);
  std::ostringstream out, err;
  const int status = RunCommand(options, out, err);
  const std::string html = fs::exists(options.html) ? ReadFileBytes(options.html) : std::string();
  return {status, err.str(), html};
}

// The search resumes one character after each match, so overlapping matches count too: "aa" is
// found twice in "aaa". The text sought must not be empty.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The whole document is compared, run time included, which works only because RunWithHtml fixes
// the time.
TEST(HtmlReport, TheArchDamDocumentIsTheReviewedOne) {
  ScratchFolder scratch;
  const HtmlRun run = RunWithHtml(SourcePath("examples/archdam.dat"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  // The report file is what it is without --html.
  EXPECT_EQ(scratch.Read("report.out"),
            ReadFileBytes(SourcePath("run/testdata/arch_dam_narrow_canyon.report")));
  testing::ExpectMatchesGolden(run.html, "app/testdata/archdam.html");
}

// The same document in metric units, reviewed by eye up to its plot screens
// (the classic screens, as in US units): HDE 2400 ft is 731.52 m, VOL 60,000
// acre-ft 74,008,910 m3, QDM 1,198,709 cfs 33,943.7 m3/s, mile 5 km 8.05.
TEST(HtmlReport, TheArchDamDocumentInMetricUnitsIsTheReviewedOne) {
  ScratchFolder scratch;
  const HtmlRun run =
      RunWithHtml(SourcePath("examples/archdam.dat"), scratch, "report.html", ExportUnits::kSi);
  ASSERT_EQ(run.status, 0) << run.err;
  // The classic report stays in US units.
  EXPECT_EQ(scratch.Read("report.out"),
            ReadFileBytes(SourcePath("run/testdata/arch_dam_narrow_canyon.report")));
  // The body up to the screens: the head and its style sheet are those of
  // the US document.
  const std::size_t body = run.html.find("<body>");
  const std::size_t screens = run.html.find("<section id=\"screens\">");
  ASSERT_TRUE(body != std::string::npos && screens != std::string::npos);
  testing::ExpectMatchesGolden(run.html.substr(body, screens - body),
                               "app/testdata/archdam_si.html");
}

TEST(HtmlReport, TheWarningsOfTheRunAreListed) {
  ScratchFolder scratch;
  std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // A breach wider than 1.5 times the second channel width of section 1.
  earth.replace(earth.find("    250.00     90.00"), 20, "    900.00     90.00");
  scratch.Write("wide.dat", earth);
  const HtmlRun run = RunWithHtml(scratch.Path("wide.dat"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  // Each with its code, level and sentence, the classic text beside it.
  EXPECT_NE(run.html.find("<li class=\"warning\" data-code=\"breach_width_limited\"><strong>"
                          "Warning:</strong> The breach width of 900.0 ft is above the limit of "
                          "cross section 1, 1.5 times the width of its second level (630.0 ft), "
                          "so the run uses two thirds of it, 600.0 ft;"),
            std::string::npos);
  EXPECT_NE(run.html.find("<samp>ORIGINAL BREACH WIDTH ( 900.0) WAS CHANGED TO( 600.0) BECAUSE IT "
                          "WAS WIDER THAN 1.5*(THE 2ND CHANNEL WIDTH) OF THE 1ST CROSS SECTION."),
            std::string::npos);
  EXPECT_NE(run.html.find("<li class=\"notice\" data-code=\"point_of_interest_moved\">"),
            std::string::npos);
  EXPECT_NE(run.html.find("<samp>DISTANCE TO PRIMARY POINT OF INTEREST MOVED TO THE CROSS SECTION "
                          "CLOSEST TO THIS LOCATION (MI 18.20)</samp>"),
            std::string::npos);
  // The tailwater drowns this narrower breach as well.
  EXPECT_NE(run.html.find("<li class=\"notice\" data-code=\"breach_peak_submerged\">"),
            std::string::npos);
  EXPECT_EQ(Count(run.html, " data-code=\""), 3u);
}

TEST(HtmlReport, TheReportOnStandardOutputStaysAsItIs) {
  ScratchFolder scratch;
  FixedReportTime fixed;
  RunCommandOptions options;
  options.dataset = SourcePath("examples/archdam.dat");
  std::ostringstream plain_out, plain_err;
  ASSERT_EQ(RunCommand(options, plain_out, plain_err), 0) << plain_err.str();
  options.html = scratch.Path("report.html");
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand(options, out, err), 0) << err.str();
  EXPECT_EQ(out.str(), plain_out.str());
  // The same document as with the report in a file (compared whole, not printed).
  EXPECT_TRUE(scratch.Read("report.html") ==
              ReadFileBytes(SourcePath("app/testdata/archdam.html")));
}

TEST(HtmlReport, ADocumentThatCannotBeWrittenIsAnError) {
  ScratchFolder scratch;
  FixedReportTime fixed;
  RunCommandOptions options;
  options.dataset = SourcePath("examples/gravity.dat");
  options.report = scratch.Path("report.out");
  options.html = scratch.Path("no-such-folder/report.html");
  std::ostringstream out, err;
  EXPECT_EQ(RunCommand(options, out, err), 1);
  EXPECT_NE(err.str().find("no-such-folder/report.html"), std::string::npos) << err.str();
  EXPECT_FALSE(fs::exists(scratch.Path("no-such-folder")));
}

TEST(HtmlReport, ARefusedDataSetLeavesTheOldDocumentAlone) {
  ScratchFolder scratch;
  std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // The count of cross sections on the C5 card goes from 12 to 1. An extra blank keeps the text at
  // 20 characters, so the number still ends in the same column.
  earth.replace(earth.find("C5                12"), 20, "C5                 1");
  scratch.Write("one.dat", earth);
  scratch.Write("report.html", "old document");
  const HtmlRun run = RunWithHtml(scratch.Path("one.dat"), scratch);
  EXPECT_EQ(run.status, 1);
  // RunWithHtml returns what is in the file after the run, here the text written before it.
  EXPECT_EQ(run.html, "old document");
}

TEST(HtmlReport, TheBreachCommandAddsItsCrossCheck) {
  ScratchFolder scratch;
  FixedReportTime fixed;
  BreachCommandOptions options;
  // A scratch copy: the refusal below must not write over a bundled example
  // even when it fails.
  scratch.Write("earthdam.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  options.dataset = scratch.Path("earthdam.dat");
  options.report = scratch.Path("check.txt");
  options.html = scratch.Path("report.html");
  std::ostringstream out, err;
  ASSERT_EQ(BreachCommand(options, out, err), 0) << err.str();
  const std::string html = scratch.Read("report.html");
  EXPECT_NE(html.find("<table class=\"breach-peaks\">"), std::string::npos);
  EXPECT_NE(html.find("<table class=\"breach-widths\">"), std::string::npos);
  EXPECT_NE(html.find("class=\"results wide\""), std::string::npos);
  EXPECT_EQ(Count(html, "<tr class=\"section"), 12u);
  EXPECT_FALSE(scratch.Read("check.txt").empty());
  // The document may not replace the data set it reads.
  options.html = options.dataset;
  std::ostringstream refused_out, refused_err;
  EXPECT_EQ(BreachCommand(options, refused_out, refused_err), 1);
  EXPECT_NE(refused_err.str().find("is the data set being read"), std::string::npos);
  EXPECT_EQ(scratch.Read("earthdam.dat"), ReadFileBytes(SourcePath("examples/earthdam.dat")));
}

TEST(HtmlReport, TheDynamicRoutingJoinsTheRunsDocument) {
  ScratchFolder scratch;
  FixedReportTime fixed;
  RunCommandOptions options;
  options.dataset = SourcePath("examples/earthdam.dat");
  options.report = scratch.Path("report.out");
  options.html = scratch.Path("report.html");
  options.dynamic = true;
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand(options, out, err), 0) << err.str();
  const std::string html = scratch.Read("report.html");
  EXPECT_EQ(Count(html, "<tr class=\"dynamic-section"), 12u);
  // The hydrographs at the dam and the point of interest (section 8).
  for (const char* id : {"chart-hydrograph-stage-1", "chart-hydrograph-flow-1",
                         "chart-hydrograph-stage-8", "chart-hydrograph-flow-8"}) {
    EXPECT_EQ(Count(html, "<figure class=\"chart\" id=\"" + std::string(id) + "\""), 1u) << id;
  }
  EXPECT_EQ(Count(html, "<figure class=\"chart\" id=\"chart-hydrograph-"), 4u);
  EXPECT_EQ(Count(html, "<tr class=\"section"), 12u);
}

// --hydrograph-sections reaches the document through the run's plan: the
// stage and flow of the sections chosen, and of no other.
TEST(HtmlReport, TheChosenSectionsHydrographsJoinTheDocument) {
  ScratchFolder scratch;
  const testing::CommandOutcome o =
      testing::RunFlumex({"run", SourcePath("examples/earthdam.dat"), "--dynamic", "--report",
                          scratch.Path("report.out"), "--html", scratch.Path("report.html"),
                          "--hydrograph-sections", "12, 3"});
  ASSERT_EQ(o.status, 0) << o.err;
  const std::string html = scratch.Read("report.html");
  EXPECT_EQ(Count(html, "<figure class=\"chart\" id=\"chart-hydrograph-"), 4u);
  const std::size_t at_12 = html.find("<figure class=\"chart\" id=\"chart-hydrograph-stage-12\"");
  const std::size_t at_3 = html.find("<figure class=\"chart\" id=\"chart-hydrograph-stage-3\"");
  ASSERT_NE(at_12, std::string::npos);
  ASSERT_NE(at_3, std::string::npos);
  EXPECT_LT(at_12, at_3) << "in the order chosen";
  EXPECT_EQ(Count(html, "<figure class=\"chart\" id=\"chart-hydrograph-flow-12\""), 1u);
  EXPECT_EQ(Count(html, "<figure class=\"chart\" id=\"chart-hydrograph-flow-3\""), 1u);
}

// A hydrograph chart draws the routing's own values: its series are the
// JSON's hydrograph of the same section in the same units, point for point.
TEST(HtmlReport, AHydrographChartHoldsTheJsonHydrograph) {
  const LoadedDataSet loaded = LoadDataSet(SourcePath("examples/earthdam.dat"), {});
  StudyRequest request;
  request.dynamic = true;
  const Study study = RunStudy(loaded, request);
  ASSERT_TRUE(study.dynamic && study.dynamic->ok);
  const struct {
    ExportUnits units;
    const char* flow;
    const char* stage;
  } table[] = {{ExportUnits::kUs, "flow_cfs", "elevation_ft"},
               {ExportUnits::kSi, "flow_m3s", "elevation_m"}};
  for (const auto& u : table) {
    SCOPED_TRACE(u.flow);
    OutputPlan plan;
    plan.json = "-";
    plan.units = u.units;
    const nlohmann::json json = nlohmann::json::parse(StudyJsonText(study, plan));
    const nlohmann::json& hydrographs = json.at("dynamic").at("hydrographs");
    ASSERT_EQ(hydrographs.size(), 12u);
    for (const int I : {1, 8, 12}) {
      SCOPED_TRACE(I);
      const HydrographCharts charts = HydrographChartsOf(study.classic, *study.dynamic, I, u.units);
      const nlohmann::json& h = hydrographs.at(static_cast<std::size_t>(I - 1));
      ASSERT_EQ(h.at("section"), I);
      const struct {
        const SvgSeries& series;
        const char* field;
      } drawn[] = {{charts.flow.series.at(0), u.flow}, {charts.stage.series.at(0), u.stage}};
      for (const auto& d : drawn) {
        SCOPED_TRACE(d.field);
        const std::vector<double> t = h.at("time_h"), v = h.at(d.field);
        ASSERT_GT(t.size(), 10u);
        ASSERT_EQ(d.series.x.size(), t.size());
        ASSERT_EQ(d.series.y.size(), v.size());
        for (std::size_t j = 0; j < t.size(); ++j) {
          EXPECT_FLOAT_EQ(static_cast<float>(d.series.x[j]), static_cast<float>(t[j])) << j;
          EXPECT_FLOAT_EQ(static_cast<float>(d.series.y[j]), static_cast<float>(v[j])) << j;
        }
      }
    }
  }
}

// The list of sections is checked before anything is computed or written:
// a usage error naming the value and the sections it may name.
TEST(HtmlReport, HydrographSectionsThatNameNoSectionAreUsageErrors) {
  ScratchFolder scratch;
  const std::string earth = SourcePath("examples/earthdam.dat");
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"13"},
       "flumex: --hydrograph-sections: '13' is not a section of this data set, whose "
       "sections are numbered 1 to 12\n"},
      {{"1,0"}, "'0' is not a section number from 1 to 50 (numbers separated by commas: 1,5,12)"},
      {{"51"}, "'51' is not a section number from 1 to 50"},
      {{"-3"}, "'-3' is not a section number"},
      {{"+3"}, "'+3' is not a section number"},
      {{"2.5"}, "'2.5' is not a section number"},
      {{"1,,2"}, "'' is not a section number"},
      {{"1,"}, "'' is not a section number"},
      {{""}, "'' is not a section number"},
      {{"1-4"}, "'1-4' is not a section number"},
      {{"5x"}, "'5x' is not a section number"},
      {{"99999999999"}, "'99999999999' is not a section number"},
      {{"1", "--no-dynamic"}, "flumex: --hydrograph-sections requires --dynamic\n"},
      {{"1", "--no-html"},
       "flumex: --hydrograph-sections chooses the hydrographs of the document; it needs --html\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words.front());
    std::vector<std::string> words = {"run", earth, "--report", scratch.Path("report.out")};
    const bool dynamic = c.words.size() < 2 || c.words[1] != "--no-dynamic";
    const bool html = c.words.size() < 2 || c.words[1] != "--no-html";
    if (dynamic) words.push_back("--dynamic");
    if (html) words.insert(words.end(), {"--html", scratch.Path("report.html")});
    words.insert(words.end(), {"--hydrograph-sections", c.words.front()});
    const testing::CommandOutcome o = testing::RunFlumex(words);
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(scratch.Path("report.html")));
    EXPECT_FALSE(fs::exists(scratch.Path("report.out")));
  }
}

TEST(HtmlReport, TheEnsembleCommandAddsItsBands) {
  ScratchFolder scratch;
  FixedReportTime fixed;
  EnsembleOptions options;
  // A scratch copy: the refusal below must not write over a bundled example
  // even when it fails.
  scratch.Write("gravity.dat", ReadFileBytes(SourcePath("examples/gravity.dat")));
  options.dataset = scratch.Path("gravity.dat");
  options.members = 200;
  options.threads = 2;
  options.report = scratch.Path("table.txt");
  std::ostringstream out, err;
  options.html = scratch.Path("report.html");
  ASSERT_EQ(EnsembleCommand(options, out, err, false), 0) << err.str();
  const std::string html = scratch.Read("report.html");
  EXPECT_EQ(Count(html, "<tr class=\"ensemble-section"), 10u);
  EXPECT_EQ(Count(html, "<tr class=\"section"), 10u);
  EXPECT_NE(html.find("200 computed of 200"), std::string::npos);
  EXPECT_FALSE(scratch.Read("table.txt").empty());
  // Neither the data set nor a refused ensemble is written over.
  std::ostringstream refused_out, refused_err;
  options.html = options.dataset;
  EXPECT_EQ(EnsembleCommand(options, refused_out, refused_err, false), 1);
  options.members = 0;  // a usage error
  options.html = scratch.Path("none.html");
  EXPECT_EQ(EnsembleCommand(options, refused_out, refused_err, false), 2);
  EXPECT_FALSE(fs::exists(scratch.Path("none.html")));
  EXPECT_EQ(scratch.Read("gravity.dat"), ReadFileBytes(SourcePath("examples/gravity.dat")));
}

// Charts that cannot be drawn leave the ensemble's document written, and
// the command ends with 3 (the outputs but the charts), never without it.
TEST(HtmlReport, AnEnsembleWhoseChartsFailKeepsItsDocument) {
  ScratchFolder scratch;
  FixedReportTime fixed;
  EnsembleOptions options;
  options.dataset = SourcePath("examples/gravity.dat");
  options.members = 50;
  options.threads = 2;
  options.report = scratch.Path("table.txt");
  scratch.Write("charts", "a file where the charts' folder would be");
  options.plots_dir = scratch.Path("charts");
  std::ostringstream out, err;
  options.html = scratch.Path("report.html");
  EXPECT_EQ(EnsembleCommand(options, out, err, false), 3) << err.str();
  const std::string html = scratch.Read("report.html");
  EXPECT_NE(html.find("<section id=\"ensemble\">"), std::string::npos);
  EXPECT_FALSE(scratch.Read("table.txt").empty());
}

// The browser's reading of the document: the results table with one row per
// section, the three charts and the four screens.
struct Example {
  // Used twice: as the stem of the file in examples/ and as the test's name suffix, so it may hold
  // only letters, digits and underscores.
  const char* name;
  int sections;
};

void PrintTo(const Example& e, std::ostream* os) {
  *os << e.name;
}

class HtmlReportInBrowser : public ::testing::TestWithParam<Example> {
 protected:
  void SetUp() override {
    browser_ = testing::FindBrowser();
    // A skip in SetUp also keeps the test body from running, so the body can count on browser_
    // being set.
    if (browser_.empty()) GTEST_SKIP() << "no headless browser (chromium) is installed";
  }
  std::string browser_;
};

TEST_P(HtmlReportInBrowser, RendersWithARowPerSection) {
  const Example example = GetParam();
  ScratchFolder scratch;
  const HtmlRun run =
      RunWithHtml(SourcePath(std::string("examples/") + example.name + ".dat"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  // With --dump-dom the browser prints the document as it parsed it, so the counts below are of
  // real elements and not of the text that was written.
  const testing::BrowserRun dom =
      testing::RunBrowser(browser_, scratch.Path("."), {"--dump-dom"}, scratch.Path("report.html"));
  ASSERT_EQ(dom.status, 0) << dom.err;
  // Searched without the closing bracket, so that further attributes may follow the id.
  const std::size_t table = dom.out.find("<table id=\"results-table\"");
  ASSERT_NE(table, std::string::npos) << dom.out.substr(0, 2000);
  // Cut at the first closing tag after the table's start, so rows of other tables in the document
  // are not counted.
  const std::string rows = dom.out.substr(table, dom.out.find("</table>", table) - table);
  EXPECT_EQ(Count(rows, "<tr class=\"section"), static_cast<std::size_t>(example.sections));
  // This row is also among those counted above: one of the 12 for archdam, not a thirteenth.
  EXPECT_EQ(Count(rows, "<tr class=\"section poi\""), 1u);
  EXPECT_EQ(Count(dom.out, "<svg "), 3u);
  // The images are embedded as data, so the document shows its screens without other files beside
  // it.
  EXPECT_EQ(Count(dom.out, "<img src=\"data:image/png;base64,"), 4u);
  // The whole document was read: its last part is there.
  EXPECT_NE(dom.out.find("<footer>"), std::string::npos);
}

// The last argument names each test after its example instead of its index, as in
// RendersWithARowPerSection/archdam.
INSTANTIATE_TEST_SUITE_P(Examples, HtmlReportInBrowser,
                         ::testing::Values(Example{"archdam", 12}, Example{"earthdam", 12},
                                           Example{"gravity", 10}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// The screenshot and the printed form of the golden example; with
// FLUMEX_UPDATE_GOLDEN=1 the screenshot becomes the README's picture.
TEST(HtmlReportInBrowserPictures, ScreenshotAndPdf) {
  const std::string browser = testing::FindBrowser();
  if (browser.empty()) GTEST_SKIP() << "no headless browser (chromium) is installed";
  ScratchFolder scratch;
  const HtmlRun run = RunWithHtml(SourcePath("examples/archdam.dat"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const testing::BrowserRun shot =
      testing::RunBrowser(browser, scratch.Path("."),
                          {"--screenshot=" + scratch.Path("report.png"), "--window-size=1000,2700"},
                          scratch.Path("report.html"));
  ASSERT_EQ(shot.status, 0) << shot.err;
  EXPECT_EQ(scratch.Read("report.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  const testing::BrowserRun pdf = testing::RunBrowser(
      browser, scratch.Path("."),
      {"--no-pdf-header-footer", "--print-to-pdf=" + scratch.Path("report.pdf")},
      scratch.Path("report.html"));
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  const std::string printed = scratch.Read("report.pdf");
  EXPECT_EQ(printed.substr(0, 5), "%PDF-");
  // Inputs, results, the charts and the screens each start their pages.
  const std::size_t pages = Count(printed, "/Type /Page\n");
  EXPECT_GE(pages, 3u) << Count(printed, "/Type /Page");
  // Every page carries its number and the count, read back from the text.
  const std::string pdftotext = testing::FindProgram({"pdftotext"});
  if (!pdftotext.empty()) {
    const std::string to_text = testing::ShellQuoted(pdftotext) + " " +
                                testing::ShellQuoted(scratch.Path("report.pdf")) + " " +
                                testing::ShellQuoted(scratch.Path("report.txt"));
    ASSERT_EQ(std::system(to_text.c_str()), 0) << to_text;
    const std::string text = scratch.Read("report.txt");
    for (std::size_t page = 1; page <= pages; ++page) {
      const std::string number =
          "page " + std::to_string(page) + " of " + std::to_string(pages) + "\n";
      EXPECT_EQ(Count(text, number), 1u) << number;
    }
  }
  const char* update = std::getenv("FLUMEX_UPDATE_GOLDEN");
  if (update != nullptr && std::string(update) == "1") {
    fs::copy_file(scratch.Path("report.png"), SourcePath("docs/html-report.png"),
                  fs::copy_options::overwrite_existing);
  }
}

// The documents of the other commands, read by the browser: their own
// tables hold a row per section beside the results table.
TEST(HtmlReportInBrowserExtras, BreachEnsembleAndDynamicDocumentsRender) {
  const std::string browser = testing::FindBrowser();
  if (browser.empty()) GTEST_SKIP() << "no headless browser (chromium) is installed";
  ScratchFolder scratch;
  FixedReportTime fixed;
  const std::string dataset = SourcePath("examples/earthdam.dat");
  std::ostringstream out, err;
  BreachCommandOptions breach;
  breach.dataset = dataset;
  breach.report = scratch.Path("check.txt");
  breach.html = scratch.Path("breach.html");
  ASSERT_EQ(BreachCommand(breach, out, err), 0) << err.str();
  EnsembleOptions ensemble;
  ensemble.dataset = dataset;
  ensemble.members = 100;
  ensemble.threads = 2;
  ensemble.report = scratch.Path("table.txt");
  ensemble.html = scratch.Path("ensemble.html");
  ASSERT_EQ(EnsembleCommand(ensemble, out, err, false), 0) << err.str();
  RunCommandOptions run;
  run.dataset = dataset;
  run.report = scratch.Path("report.out");
  run.html = scratch.Path("dynamic.html");
  run.dynamic = true;
  ASSERT_EQ(RunCommand(run, out, err), 0) << err.str();

  const struct {
    const char* file;
    const char* table;
    const char* row;
  } documents[] = {
      {"breach.html", "<table class=\"breach-peaks\">", "<tr>"},
      {"ensemble.html", "<table id=\"ensemble-table\"", "<tr class=\"ensemble-section"},
      {"dynamic.html", "<table id=\"dynamic-table\"", "<tr class=\"dynamic-section"}};
  for (const auto& d : documents) {
    SCOPED_TRACE(d.file);
    const testing::BrowserRun dom =
        testing::RunBrowser(browser, scratch.Path("."), {"--dump-dom"}, scratch.Path(d.file));
    ASSERT_EQ(dom.status, 0) << dom.err;
    const std::size_t results = dom.out.find("<table id=\"results-table\"");
    ASSERT_NE(results, std::string::npos);
    EXPECT_EQ(Count(dom.out.substr(results, dom.out.find("</table>", results) - results),
                    "<tr class=\"section"),
              12u);
    const std::size_t table = dom.out.find(d.table);
    ASSERT_NE(table, std::string::npos);
    const std::string rows = dom.out.substr(table, dom.out.find("</table>", table) - table);
    // The breach table: its heading row, four relations with a peak and Froehlich (2016a)
    // not computed (the row of QDM has a class of its own).
    EXPECT_EQ(Count(rows, d.row), std::string(d.file) == "breach.html" ? 6u : 12u);
    EXPECT_NE(dom.out.find("<footer>"), std::string::npos);
  }
}

// The hydrographs of the chosen sections in the browser: each chart's line
// holds every point of the JSON's hydrograph of its section, and on paper a
// section's stage and flow charts share a page.
TEST(HtmlReportInBrowserHydrographs, EveryPointDrawnAndEachPairOnOnePage) {
  const std::string browser = testing::FindBrowser();
  if (browser.empty()) GTEST_SKIP() << "no headless browser (chromium) is installed";
  ScratchFolder scratch;
  FixedReportTime fixed;
  const testing::CommandOutcome o =
      testing::RunFlumex({"run", SourcePath("examples/earthdam.dat"), "--dynamic", "--report",
                          scratch.Path("report.out"), "--json", scratch.Path("run.json"), "--html",
                          scratch.Path("report.html"), "--hydrograph-sections", "1,5,12"});
  ASSERT_EQ(o.status, 0) << o.err;
  const nlohmann::json json = nlohmann::json::parse(scratch.Read("run.json"));
  const testing::BrowserRun dom =
      testing::RunBrowser(browser, scratch.Path("."), {"--dump-dom"}, scratch.Path("report.html"));
  ASSERT_EQ(dom.status, 0) << dom.err;
  for (const int I : {1, 5, 12}) {
    const std::size_t points = json.at("dynamic")
                                   .at("hydrographs")
                                   .at(static_cast<std::size_t>(I - 1))
                                   .at("time_h")
                                   .size();
    for (const char* kind : {"stage", "flow"}) {
      const std::string id = "chart-hydrograph-" + std::string(kind) + "-" + std::to_string(I);
      SCOPED_TRACE(id);
      const std::size_t plot = dom.out.find("clip-path=\"url(#" + id + "-clip)\"");
      ASSERT_NE(plot, std::string::npos);
      // The water's line: the plot's path drawn in its colour and width.
      const std::string plotted = dom.out.substr(plot, dom.out.find("</g>", plot) - plot);
      const std::size_t style = plotted.find("stroke:#0072B2;stroke-width:2.2");
      ASSERT_NE(style, std::string::npos);
      const std::size_t d = plotted.rfind(" d=\"M", style);
      ASSERT_NE(d, std::string::npos);
      const std::string path = plotted.substr(d, plotted.find('"', d + 4) - d);
      EXPECT_EQ(Count(path, " L") + 1, points);
    }
  }
  const std::string pdftotext = testing::FindProgram({"pdftotext"});
  if (pdftotext.empty()) GTEST_SKIP() << "no pdftotext to read the printed pages";
  const testing::BrowserRun pdf = testing::RunBrowser(
      browser, scratch.Path("."),
      {"--no-pdf-header-footer", "--print-to-pdf=" + scratch.Path("report.pdf")},
      scratch.Path("report.html"));
  ASSERT_EQ(pdf.status, 0) << pdf.err;
  const std::string to_text = testing::ShellQuoted(pdftotext) + " " +
                              testing::ShellQuoted(scratch.Path("report.pdf")) + " " +
                              testing::ShellQuoted(scratch.Path("report.txt"));
  ASSERT_EQ(std::system(to_text.c_str()), 0) << to_text;
  const std::string text = scratch.Read("report.txt");
  // The page a chart's title is printed on (pages end with a form feed).
  const auto page_of = [&](const std::string& title) {
    const std::size_t at = text.find(title);
    return at == std::string::npos ? -1 : static_cast<int>(Count(text.substr(0, at), "\f"));
  };
  for (const char* place :
       {"the dam (section 1, mile 0.00)", "section 5, mile 9.00", "section 12, mile 40.00"}) {
    SCOPED_TRACE(place);
    const int stage = page_of("Stage at " + std::string(place));
    EXPECT_GE(stage, 0);
    EXPECT_EQ(page_of("Flow at " + std::string(place)), stage);
  }
}

// Pads with blanks or cuts to exactly width characters, so a name can be replaced without moving
// the columns after it: MILLBROOK at width 25 becomes 9 letters and 16 blanks.
std::string Field(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

TEST(HtmlReportInBrowserHostile, NamesWithMarkupStayText) {
  const std::string browser = testing::FindBrowser();
  if (browser.empty()) GTEST_SKIP() << "no headless browser (chromium) is installed";
  ScratchFolder scratch;
  // Has 35 characters, so Field pads it to 40 and cuts nothing off. It holds a whole element, an
  // ampersand and both kinds of quotes.
  const std::string dam = "<script>alert(1)</script> & \"Q\" 'A'";
  // Its 20 characters fit the field of 25. Taken as markup, it would close the table cell, add an
  // element and open a comment that hides what follows.
  const std::string poi = "</td><b>X</b> & <!--";
  std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // As many characters are replaced as Field returns, so the rest of the card stays in its
  // columns.
  earth.replace(earth.find("LONG VALLEY DAM"), 40, Field(dam, 40));
  earth.replace(earth.find("MILLBROOK"), 25, Field(poi, 25));
  scratch.Write("hostile.dat", earth);
  const HtmlRun run = RunWithHtml(scratch.Path("hostile.dat"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const testing::BrowserRun dom =
      testing::RunBrowser(browser, scratch.Path("."), {"--dump-dom"}, scratch.Path("report.html"));
  ASSERT_EQ(dom.status, 0) << dom.err;
  // The browser made no element of the names: it writes them back as text.
  EXPECT_EQ(dom.out.find("<script"), std::string::npos);
  // If the name had been taken as markup, the browser would have written the element back as a
  // tag.
  EXPECT_EQ(dom.out.find("<b>X</b>"), std::string::npos);
  // When a browser writes text back it escapes the ampersand and the angle brackets but leaves
  // quotes as they are, hence the plain quotes here.
  EXPECT_NE(dom.out.find("<h1>&lt;script&gt;alert(1)&lt;/script&gt; &amp; \"Q\" 'A'</h1>"),
            std::string::npos);
  // The point of interest: in the header, the table caption and the three charts.
  EXPECT_EQ(Count(dom.out, "&lt;/td&gt;&lt;b&gt;X&lt;/b&gt; &amp; &lt;!--"), 5u);
  const std::size_t table = dom.out.find("<table id=\"results-table\"");
  ASSERT_NE(table, std::string::npos);
  const std::string rows = dom.out.substr(table, dom.out.find("</table>", table) - table);
  // All 12 rows are still there, so neither the cell's closing tag nor the comment opening in the
  // name has broken the table.
  EXPECT_EQ(Count(rows, "<tr class=\"section"), 12u);
}

}  // namespace
}  // namespace flumex
