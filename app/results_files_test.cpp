// The results of a command-line run as JSON and CSV files: figures that round
// to the report's, standard output taken by the data instead of the report,
// and nothing written for a refused data set or a path that cannot be written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/run_command.h"
#include "app/run_command_test_support.h"
#include "core/record_format.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::CommandOutcome;
using testing::Lines;
using testing::ReadFileBytes;
using testing::RunCaptured;
using testing::ScratchFolder;
using testing::SourcePath;

RunCommandOptions Options(const std::string& dataset, const std::string& report,
                          const std::string& json, const std::string& csv) {
  RunCommandOptions options(dataset, report, "");
  options.json = json;
  options.csv = csv;
  return options;
}

// The value as the report prints it in a field of the layout.
std::string Printed(const nlohmann::json& value, std::string_view layout) {
  // The JSON figure is narrowed to float before it is laid out, so the rounding starts from a
  // single precision value. at(0) throws if no record comes back, which fails the test instead of
  // reading past the end.
  const float v = static_cast<float>(value.get<double>());
  return FormatRecords(RecordFormat::Get(layout), Values{v}.span()).records.at(0);
}

TEST(ResultsFiles, JsonFiguresRoundToTheReportsFigures) {
  const char* datasets[] = {
      "examples/earthdam.dat",         "examples/gravity.dat",
      "examples/archdam.dat",          "run/testdata/instant_failure.dat",
      "run/testdata/small_valley.dat", "run/testdata/valley_25_sections.dat",
      "run/testdata/valley_50x8.dat",
  };
  for (const char* dataset : datasets) {
    SCOPED_TRACE(dataset);
    ScratchFolder scratch;
    CommandOutcome r = RunCaptured(
        Options(SourcePath(dataset), scratch.Path("report.out"), scratch.Path("results.json"), ""));
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json doc = nlohmann::json::parse(scratch.Read("results.json"));
    // The section rows of the table: numbers only in eight fields of ten
    // (jump rows have their letter D; trace lines of JNK come between rows).
    std::vector<std::string> rows;
    bool in_table = false;
    for (const std::string& line : Lines(scratch.Read("report.out"))) {
      if (line.rfind("  ********", 0) == 0) in_table = true;
      if (line.find("ANALYSIS IS COMPLETE") != std::string::npos) break;
      if (in_table && line.size() == 80 &&
          line.find_first_not_of(" .0123456789-") == std::string::npos) {
        rows.push_back(line);
      }
    }
    ASSERT_EQ(rows.size(), doc["sections"].size());
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SCOPED_TRACE(k + 1);
      const nlohmann::json& s = doc["sections"][k];
      EXPECT_EQ(Printed(s["max_flow_cfs"], "F10.0"), rows[k].substr(10, 10));
      EXPECT_EQ(Printed(s["max_elevation_ft"], "F10.2"), rows[k].substr(20, 10));
      EXPECT_EQ(Printed(s["max_depth_ft"], "F10.2"), rows[k].substr(30, 10));
      EXPECT_EQ(Printed(s["time_max_depth_h"], "F10.2"), rows[k].substr(40, 10));
    }
  }
}

// The point of interest at the last section (DISTTN at the end of the
// valley) is exported as that section, with its values, never as null.
TEST(ResultsFiles, APointOfInterestAtTheLastSectionIsThatSection) {
  ScratchFolder scratch;
  std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  earth.replace(earth.find("     18.00\n"), 10, "     40.00");
  scratch.Write("last.dat", earth);
  const CommandOutcome r = RunCaptured(Options(scratch.Path("last.dat"), "", "-", ""));
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  const nlohmann::json& poi = doc["point_of_interest"];
  EXPECT_EQ(poi["section"], 12);
  EXPECT_EQ(poi["river_mile"], 40);
  const nlohmann::json& last = doc["sections"][11];
  EXPECT_EQ(poi["max_flow_cfs"], last["max_flow_cfs"]);
  EXPECT_EQ(poi["max_depth_ft"], last["max_depth_ft"]);
  EXPECT_EQ(poi["time_flooding_h"], last["time_flooding_h"]);
}

// The run's own warnings (the breach width limited by section 1, a
// tailwater depth that does not converge) reach the JSON and the HTML beside
// the data set's checks.
TEST(ResultsFiles, TheRunsWarningsReachTheJsonAndTheDocument) {
  ScratchFolder scratch;
  std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  earth.replace(earth.find("    250.00     90.00"), 20, "   5000.00     90.00");
  scratch.Write("wide.dat", earth);
  RunCommandOptions options = Options(scratch.Path("wide.dat"), "", "-", "");
  options.html = scratch.Path("wide.html");
  const CommandOutcome r = RunCaptured(options);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json warnings = nlohmann::json::parse(r.out)["warnings"];
  const std::string html = scratch.Read("wide.html");
  for (const char* run_warning : {"ORIGINAL BREACH WIDTH (5000.0) WAS CHANGED TO(3333.3)",
                                  "CANNOT CONVERGE ON A TAILWATER DEPTH"}) {
    EXPECT_TRUE(std::any_of(
        warnings.begin(), warnings.end(),
        [&](const nlohmann::json& w) { return w.dump().find(run_warning) != std::string::npos; }))
        << run_warning << "\n"
        << warnings.dump(2);
    EXPECT_NE(html.find(run_warning), std::string::npos) << run_warning;
  }
}

// "flumex run -" reads the data set from standard input: the same report
// and JSON as from the file, and a card that cannot be read told by line.
TEST(ResultsFiles, ADataSetFromStandardInputRunsAsFromItsFile) {
  const std::string dataset = SourcePath("examples/gravity.dat");
  const CommandOutcome from_file = RunCaptured(Options(dataset, "", "", ""));
  ASSERT_EQ(from_file.status, 0) << from_file.err;
  RunCommandOptions piped = Options("-", "", "", "");
  piped.dataset_text = ReadFileBytes(dataset);
  const CommandOutcome from_input = RunCaptured(piped);
  EXPECT_EQ(from_input.status, 0) << from_input.err;
  EXPECT_EQ(from_input.out, from_file.out);
  piped.json = "-";
  const nlohmann::json doc = nlohmann::json::parse(RunCaptured(piped).out);
  EXPECT_EQ(doc["data_set"], "-");
  piped.json.clear();
  piped.dataset_text.replace(piped.dataset_text.find("\nC4") + 13, 2, "X1");
  const CommandOutcome typo = RunCaptured(piped);
  EXPECT_EQ(typo.status, 1);
  EXPECT_NE(typo.err.find("line 4: card C4, field HDE (columns 11-20)"), std::string::npos)
      << typo.err;
}

// A plot folder holds one run's files: a run's plot files that the next run
// does not write again (the dynamic charts, a table page it has not) are
// removed and named; nothing else in the folder is touched.
TEST(ResultsFiles, APlotFolderHoldsOneRunsFiles) {
  ScratchFolder scratch;
  const std::string plots = scratch.Path("same");
  RunCommandOptions first =
      Options(SourcePath("examples/earthdam.dat"), scratch.Path("a.out"), "", "");
  first.plots_dir = plots;
  first.dynamic = true;
  ASSERT_EQ(RunCaptured(first).status, 0);
  ASSERT_TRUE(std::filesystem::exists(plots + "/flumex-dynamic-peak-flow.png"));
  scratch.Write("same/flumex-screen3-table-page4.png", "a page of a longer table");
  scratch.Write("same/notes.txt", "the analyst's");
  scratch.Write("same/flumex-ensemble-elevation.png", "an ensemble's chart");
  RunCommandOptions second =
      Options(SourcePath("examples/gravity.dat"), scratch.Path("b.out"), "", "");
  second.plots_dir = plots;
  const CommandOutcome r = RunCaptured(second);
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(plots)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{
                       "flumex-ensemble-elevation.png", "flumex-screen0-poi.png",
                       "flumex-screen1-water-surface.png", "flumex-screen2-peak-discharge.png",
                       "flumex-screen3-table.png", "notes.txt"}));
  EXPECT_NE(
      r.err.find(": removed 5 plot files of an earlier run: flumex-dynamic-dam-hydrograph.png "
                 "flumex-dynamic-peak-flow.png flumex-dynamic-poi-hydrograph.png "
                 "flumex-dynamic-water-surface.png flumex-screen3-table-page4.png\n"),
      std::string::npos)
      << r.err;
}

// The dynamic hydrographs as CSV: the time, then flow and stage of every
// section, row for row the hydrographs of the JSON.
TEST(ResultsFiles, HydrographsCsvHoldsTheJsonsHydrographs) {
  ScratchFolder scratch;
  RunCommandOptions options =
      Options(SourcePath("examples/earthdam.dat"), scratch.Path("r.out"), "-", "");
  options.dynamic = true;
  options.hydrographs = scratch.Path("h.csv");
  const CommandOutcome r = RunCaptured(options);
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json hydrographs = nlohmann::json::parse(r.out)["dynamic"]["hydrographs"];
  ASSERT_EQ(hydrographs.size(), 12u);
  const std::vector<std::string> lines = Lines(scratch.Read("h.csv"));
  ASSERT_EQ(lines.size(), hydrographs[0]["time_h"].size() + 1);
  EXPECT_EQ(lines[0].rfind("time_h,flow_cfs_1,elevation_ft_1,flow_cfs_2,", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find(",flow_cfs_12,elevation_ft_12"), std::string::npos);
  for (std::size_t j : {std::size_t{1}, lines.size() / 2, lines.size() - 1}) {
    std::vector<double> cells;
    std::istringstream row(lines[j]);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(std::stod(cell));
    ASSERT_EQ(cells.size(), 25u) << lines[j];
    EXPECT_FLOAT_EQ(static_cast<float>(cells[0]), hydrographs[0]["time_h"][j - 1].get<float>());
    for (std::size_t k = 0; k < 12; ++k) {
      EXPECT_FLOAT_EQ(static_cast<float>(cells[1 + 2 * k]),
                      hydrographs[k]["flow_cfs"][j - 1].get<float>());
      EXPECT_FLOAT_EQ(static_cast<float>(cells[2 + 2 * k]),
                      hydrographs[k]["elevation_ft"][j - 1].get<float>());
    }
  }
}

TEST(ResultsFiles, DataOnStandardOutputTakesThePlaceOfTheReport) {
  const std::string dataset = SourcePath("examples/gravity.dat");
  const std::string report =
      ReadFileBytes(SourcePath("run/testdata/gravity_dam_spillway_flow.report"));
  ScratchFolder scratch;
  struct Case {
    const char* what;
    RunCommandOptions options;
    const char* starts;  // standard output begins with
    bool report_file;    // the report file is written
  } cases[] = {
      {"JSON alone", Options(dataset, "", "-", ""), "{\n  \"program\": \"FLUMEX\"", false},
      {"CSV alone", Options(dataset, "", "", "-"), "section,river_mile,invert_ft,", false},
      {"CSV with the report in a file", Options(dataset, scratch.Path("g.out"), "", "-"),
       "section,", true},
      {"report with the JSON in a file", Options(dataset, "-", scratch.Path("g.json"), ""), "",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandOutcome r = RunCaptured(c.options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    if (*c.starts != '\0') {
      EXPECT_EQ(r.out.rfind(c.starts, 0), 0u) << r.out.substr(0, 80);
      EXPECT_EQ(r.out.find("ANALYSIS IS COMPLETE"), std::string::npos);
    } else {
      EXPECT_EQ(r.out, report);
    }
    if (c.report_file) {
      EXPECT_EQ(scratch.Read("g.out"), report);
    }
  }
  EXPECT_NO_THROW(nlohmann::json::parse(scratch.Read("g.json")));
}

TEST(ResultsFiles, NothingIsWrittenForARefusedDataSetOrAnUnwritablePath) {
  const std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  std::string one_section = earth;
  one_section.replace(one_section.find("C5                12"), 20, "C5                 1");
  ScratchFolder scratch;
  scratch.Write("refused.dat", one_section);
  scratch.Write("old.json", "old");
  scratch.Write("old.csv", "old");
  struct Case {
    const char* what;
    RunCommandOptions options;
    int status;
    const char* message;
  } cases[] = {
      {"refused",
       Options(scratch.Path("refused.dat"), "", scratch.Path("old.json"), scratch.Path("old.csv")),
       1, "the data set was not run"},
      {"refused, JSON on standard output", Options(scratch.Path("refused.dat"), "", "-", ""), 1,
       "CARD C5: NS =   1."},
      {"JSON folder missing",
       Options(SourcePath("examples/earthdam.dat"), scratch.Path("r.out"),
               scratch.Path("missing/x.json"), ""),
       1, "cannot write the JSON results"},
      {"CSV path is a folder",
       Options(SourcePath("examples/earthdam.dat"), scratch.Path("r.out"), "", scratch.Path("")), 1,
       "cannot write the CSV sections"},
      {"two outputs on standard output", Options(SourcePath("examples/earthdam.dat"), "", "-", "-"),
       2, "only one of --report, --json, --csv and --hydrographs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CommandOutcome r = RunCaptured(c.options);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(scratch.Read("old.json"), "old");
  EXPECT_EQ(scratch.Read("old.csv"), "old");
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("missing")));
}

TEST(CommandLine, UnitsChooseTheNamesOfTheColumnsOfEveryCommand) {
  const std::string dam = SourcePath("examples/gravity.dat");
  struct Case {
    std::vector<std::string> words;
    bool ok;
    const char* says;  // in standard output when ok
  } cases[] = {
      {{"run", dam, "--csv", "-"}, true, "section,river_mile,invert_ft,max_flow_cfs,"},
      {{"run", dam, "--csv", "-", "--units", "si"},
       true,
       "section,river_km,invert_m,max_flow_m3s,"},
      {{"run", dam, "--csv", "-", "--units", "metric"}, false, ""},
      {{"ensemble", dam, "--members", "20", "--csv", "-", "--units", "si"},
       true,
       "section,river_km,invert_m,flood_depth_m,max_flow_m3s_p5,"},
      {{"ensemble", dam, "--members", "20", "--units", "si"}, true, "(QDM, M3/S)"},
      {{"ensemble", dam, "--members", "20", "--units", "us"}, true, "(QDM, CFS)"},
      {{"ensemble", dam, "--members", "20", "--units", "m"}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + " " + c.words.back());
    const CommandOutcome run = testing::RunFlumex(c.words);
    EXPECT_EQ(run.status == 0, c.ok) << run.err;
    if (c.ok) {
      EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out.substr(0, 300);
    }
  }
}

// A classic report written beside metric outputs stays in US units, and the
// notice of it is said once: on standard error and in the JSON's and the
// document's warnings of each run. Nothing is said where no classic report
// is written, or where every output is in US units.
TEST(CommandLine, AClassicReportBesideMetricOutputsIsSaidOnce) {
  ScratchFolder scratch;
  const std::string notice = "The classic report stays in US units";
  const std::string gravity = SourcePath("examples/gravity.dat");
  const std::string json = scratch.Path("run.json"), html = scratch.Path("run.html");
  struct Case {
    std::vector<std::string> words;
    std::size_t said;  // times on standard error
    bool listed;       // in the JSON and the document
  } cases[] = {
      {{"run", gravity, "--units", "si", "--json", json, "--html", html}, 1, true},
      {{"run", gravity, "--units", "si", "--report", scratch.Path("r.txt"), "--json", json,
        "--html", html},
       1,
       true},
      {{"run", gravity, "--json", json, "--html", html}, 0, false},
      {{"run", gravity, "--units", "si", "--json", "-", "--html", html}, 0, false},
      {{"ensemble", gravity, "--members", "20", "--units", "si", "--json", json}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.size());
    std::filesystem::remove(json);
    std::filesystem::remove(html);
    const CommandOutcome r = testing::RunFlumex(c.words);
    ASSERT_EQ(r.status, 0) << r.err;
    std::size_t said = 0;
    for (std::size_t at = r.err.find(notice); at != std::string::npos;
         at = r.err.find(notice, at + 1)) {
      ++said;
    }
    EXPECT_EQ(said, c.said) << r.err;
    const nlohmann::json doc =
        nlohmann::json::parse(std::filesystem::exists(json) ? ReadFileBytes(json) : r.out);
    const nlohmann::json& warnings = doc.at("warnings");
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const nlohmann::json& w) {
                              return w.at("code") == "classic_report_in_us_units" &&
                                     w.at("level") == "notice";
                            }),
              c.listed ? 1 : 0)
        << warnings.dump();
    if (std::filesystem::exists(html)) {
      EXPECT_EQ(ReadFileBytes(html).find(notice) != std::string::npos, c.listed);
    }
  }
  // A batch says it once for all its dams, and lists it in each dam's JSON.
  const CommandOutcome batch = testing::RunFlumex(
      {"batch", gravity, SourcePath("examples/earthdam.dat"), SourcePath("examples/archdam.dat"),
       "--out", scratch.Path("out"), "--json", "--units", "si"});
  ASSERT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.err.find(notice), batch.err.rfind(notice)) << batch.err;
  EXPECT_NE(batch.err.find(notice), std::string::npos) << batch.err;
  for (const char* dam : {"gravity", "earthdam", "archdam"}) {
    EXPECT_NE(ReadFileBytes(scratch.Path("out") + "/" + dam + ".json").find(notice),
              std::string::npos)
        << dam;
  }
}

}  // namespace
}  // namespace flumex
