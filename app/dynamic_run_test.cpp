// flumex run --dynamic: the classic report unchanged and the dynamic part
// after it, the dynamic object of the JSON, its CSV columns and charts, the
// triangular inflow, and a valley the dynamic routing cannot carry.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/command_help.h"
#include "app/run_command.h"
#include "app/run_command_test_support.h"
#include "core/golden.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::CommandOutcome;
using testing::ReadFileBytes;
using testing::RunCaptured;
using testing::ScratchFolder;
using testing::SourcePath;

RunCommandOptions Dynamic(const std::string& dataset) {
  RunCommandOptions o(SourcePath(dataset), "", "");
  o.dynamic = true;
  return o;
}

TEST(DynamicRun, ClassicReportUnchangedThenTheDynamicTablesAndBalance) {
  const CommandOutcome classic =
      RunCaptured(RunCommandOptions(SourcePath("examples/earthdam.dat"), "", ""));
  const CommandOutcome both = RunCaptured(Dynamic("examples/earthdam.dat"));
  ASSERT_EQ(classic.status, kExitSuccess) << classic.err;
  ASSERT_EQ(both.status, kExitSuccess) << both.err;
  ASSERT_GT(both.out.size(), classic.out.size());
  EXPECT_EQ(both.out.substr(0, classic.out.size()), classic.out);
  // The dynamic part, reviewed by eye: its table, the comparison, the balance.
  testing::ExpectMatchesGolden(both.out.substr(classic.out.size()),
                               "app/testdata/dynamic_earthdam.txt");
}

TEST(DynamicRun, ReportFileHoldsBothParts) {
  ScratchFolder scratch;
  RunCommandOptions o = Dynamic("examples/archdam.dat");
  o.report = scratch.Path("arch.out");
  const CommandOutcome r = RunCaptured(o);
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_EQ(r.out, "");
  const std::string report = scratch.Read("arch.out");
  const std::size_t classic_end = report.find("ANALYSIS IS COMPLETE");
  const std::size_t dynamic = report.find("DYNAMIC-WAVE ROUTING");
  ASSERT_NE(classic_end, std::string::npos);
  ASSERT_NE(dynamic, std::string::npos);
  EXPECT_LT(classic_end, dynamic);
  EXPECT_NE(report.find("VOLUME BALANCE ERROR OF THE DYNAMIC ROUTING", dynamic), std::string::npos);
}

TEST(DynamicRun, JsonCsvAndChartsCarryTheDynamicAnswer) {
  ScratchFolder scratch;
  RunCommandOptions o = Dynamic("examples/earthdam.dat");
  o.report = scratch.Path("earth.out");
  o.json = scratch.Path("earth.json");
  o.csv = scratch.Path("earth.csv");
  o.plots_dir = scratch.Path("charts");
  const CommandOutcome r = RunCaptured(o);
  ASSERT_EQ(r.status, kExitSuccess) << r.err;

  const nlohmann::json doc = nlohmann::json::parse(scratch.Read("earth.json"));
  const nlohmann::json& d = doc.at("dynamic");
  EXPECT_EQ(d.at("inflow"), "breach");
  EXPECT_EQ(d.at("completed"), true);
  EXPECT_TRUE(d.at("failure").is_null());
  EXPECT_GT(d.at("node_count").get<int>(), 12);
  EXPECT_GT(d.at("step_count").get<int>(), 0);
  EXPECT_GT(d.at("time_step_s").get<double>(), 0.0);
  EXPECT_LT(std::fabs(d.at("volume_balance_percent").get<double>()), 0.1);
  EXPECT_EQ(d.at("trusted"), true);
  EXPECT_EQ(d.at("step_limit_reached"), false);
  EXPECT_LE(d.at("highest_surface_ft").get<double>(), d.at("start_pool_ft").get<double>());
  EXPECT_NEAR(d.at("volumes").at("reservoir_start_acre_ft").get<double>() -
                  d.at("volumes").at("reservoir_end_acre_ft").get<double>(),
              d.at("released_acre_ft").get<double>(), 1.0);
  // No remark: the finite volumes route the valley dry, on no added base flow.
  EXPECT_TRUE(d.at("warnings").empty()) << d.at("warnings").dump();
  EXPECT_EQ(d.at("added_base_flow_cfs").get<double>(), 0.0);
  EXPECT_EQ(d.at("scheme"), "finite-volume");
  EXPECT_EQ(d.at("failure_kind"), "gradual");
  ASSERT_EQ(d.at("sections").size(), doc.at("sections").size());
  for (std::size_t k = 0; k < d.at("sections").size(); ++k) {
    const nlohmann::json& s = d.at("sections")[k];
    // The classic field names.
    for (const auto& [key, value] : doc.at("sections")[k].items()) {
      if (key == "jump" || key == "dv_ft2_s" || key == "severity" || key == "warning") continue;
      EXPECT_TRUE(s.contains(key)) << key;
    }
    const nlohmann::json& h = d.at("hydrographs")[k];
    EXPECT_EQ(h.at("section"), k + 1);
    EXPECT_EQ(h.at("time_h").size(), h.at("flow_cfs").size());
    EXPECT_EQ(h.at("time_h").size(), h.at("elevation_ft").size());
    EXPECT_GT(h.at("time_h").size(), 10u);
  }

  const std::string csv = scratch.Read("earth.csv");
  const std::string header = csv.substr(0, csv.find('\n'));
  EXPECT_NE(header.find(",dynamic_max_flow_cfs,dynamic_max_elevation_ft,"), std::string::npos)
      << header;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 13);

  for (const char* chart :
       {"flumex-dynamic-water-surface.png", "flumex-dynamic-peak-flow.png",
        "flumex-dynamic-dam-hydrograph.png", "flumex-dynamic-poi-hydrograph.png"}) {
    EXPECT_GT(std::filesystem::file_size(scratch.Path(std::string("charts/") + chart)), 1000u)
        << chart;
  }
}

// With --units si the dynamic charts are drawn in metric units (reviewed by
// eye: the earth dam's peak of 515,312 cfs at 14.6 thousand m3/s, its valley
// from 350 m to 64 km) while the classic screens beside them stay as the
// console program draws them.
TEST(DynamicRun, MetricChartsBesideTheClassicScreens) {
  ScratchFolder scratch;
  std::map<std::string, std::string> files[2];
  const ExportUnits units[] = {ExportUnits::kUs, ExportUnits::kSi};
  for (int k = 0; k < 2; ++k) {
    RunCommandOptions o = Dynamic("examples/earthdam.dat");
    o.units = units[k];
    o.plots_dir = scratch.Path(k == 0 ? "us" : "si");
    const CommandOutcome r = RunCaptured(o);
    ASSERT_EQ(r.status, kExitSuccess) << r.err;
    for (const auto& e : std::filesystem::directory_iterator(o.plots_dir)) {
      files[k][e.path().filename().string()] = ReadFileBytes(e.path());
    }
  }
  ASSERT_EQ(files[0].size(), 8u);
  for (const auto& [name, bytes] : files[0]) {
    SCOPED_TRACE(name);
    ASSERT_EQ(files[1].count(name), 1u);
    const bool dynamic_chart = name.rfind("flumex-dynamic-", 0) == 0;
    EXPECT_EQ(files[1][name] == bytes, !dynamic_chart);
  }
}

TEST(DynamicRun, TriangularInflowIsNamedAndStartsFromTheClassicPeak) {
  RunCommandOptions o = Dynamic("examples/earthdam.dat");
  o.routing.inflow = dynamic::InflowKind::kTriangular;
  const CommandOutcome r = RunCaptured(o);
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  EXPECT_NE(r.out.find("INFLOW: THE TRIANGULAR HYDROGRAPH"), std::string::npos);
  // Section 1 carries the classic peak: the comparison shows no difference.
  const std::size_t row = r.out.find("       .00   515312.   515312.");
  EXPECT_NE(row, std::string::npos);
}

// The implicit scheme needs a base flow under a front; the finite volumes
// route the same valley dry.
TEST(DynamicRun, AFrontIntoSheetFlowIsRoutedOnADeeperBaseFlow) {
  ScratchFolder scratch;
  RunCommandOptions o = Dynamic("app/testdata/dynamic_sheet_flow.dat");
  o.routing.scheme = dynamic::DynamicScheme::kImplicit;
  o.json = scratch.Path("sheet.json");
  const CommandOutcome r = RunCaptured(o);
  ASSERT_EQ(r.status, kExitSuccess) << r.err;
  // The retry names what stopped the routing on the lower base flow.
  EXPECT_NE(r.out.find(" NOTE: THE BASE FLOW WAS RAISED TO "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ITERATIONS DID NOT CONVERGE"), std::string::npos) << r.out;
  const nlohmann::json doc = nlohmann::json::parse(scratch.Read("sheet.json"));
  EXPECT_EQ(doc.at("dynamic").at("base_flow_raised"), true);
  EXPECT_EQ(doc.at("dynamic").at("completed"), true);
  EXPECT_NE(doc.at("dynamic").at("raised_because").get<std::string>().find("did not converge"),
            std::string::npos);
}

// The small valley below a reservoir of 5E7 acre-ft failing through a breach
// of one foot over 100000 minutes (the longest failure time a data set may
// give, some ten weeks): the routing runs out of steps
// long before the flood has passed. The classic results stand; the dynamic
// answer is told as untrusted in the report, the JSON, the HTML and the
// status.
TEST(DynamicRun, AnAnswerThatCannotBeTrustedIsToldSoWithStatusFour) {
  ScratchFolder scratch;
  std::string text = ReadFileBytes(SourcePath("run/testdata/small_valley.dat"));
  const std::size_t c4 = text.find("C4  ");
  ASSERT_NE(c4, std::string::npos);
  text.replace(c4, text.find('\n', c4) - c4,
               "C4            560.00    500.00      5.E7      1.E6     -1.00    100000    150.00");
  scratch.Write("slow.dat", text);
  RunCommandOptions o(scratch.Path("slow.dat"), "", "");
  o.dynamic = true;
  o.report = scratch.Path("slow.out");
  o.json = scratch.Path("slow.json");
  o.html = scratch.Path("slow.html");
  const CommandOutcome r = RunCaptured(o);
  EXPECT_EQ(r.status, kExitDynamicFailed);
  EXPECT_NE(r.err.find("the dynamic answer cannot be trusted: The routing reached its limit"),
            std::string::npos)
      << r.err;
  const std::string report = scratch.Read("slow.out");
  EXPECT_NE(report.find("ANALYSIS IS COMPLETE"), std::string::npos);
  const std::size_t told_at =
      report.find(" ***** NOT TRUSTED: THE ROUTING REACHED ITS LIMIT AFTER ");
  ASSERT_NE(told_at, std::string::npos);
  EXPECT_NE(report.find(" STEPS AND ", told_at), std::string::npos);
  const nlohmann::json d = nlohmann::json::parse(scratch.Read("slow.json")).at("dynamic");
  EXPECT_EQ(d.at("completed"), true);
  EXPECT_EQ(d.at("trusted"), false);
  EXPECT_EQ(d.at("step_limit_reached"), true);
  bool told = false;
  for (const nlohmann::json& w : d.at("warnings")) {
    told = told || (w.at("code") == "dynamic_flood_not_passed" && w.at("level") == "untrusted");
  }
  EXPECT_TRUE(told) << d.at("warnings");
  const std::string html = scratch.Read("slow.html");
  EXPECT_NE(html.find("<li class=\"untrusted\" data-code=\"dynamic_flood_not_passed\">"),
            std::string::npos);
}

// Section 1 of the small valley with a Manning n of 3E38 at its lowest
// level, which the implicit scheme cannot carry.
TEST(DynamicRun, AValleyTheRoutingCannotCarryKeepsTheClassicResults) {
  ScratchFolder scratch;
  RunCommandOptions o = Dynamic("app/testdata/dynamic_rough_section.dat");
  o.routing.scheme = dynamic::DynamicScheme::kImplicit;
  o.json = scratch.Path("rough.json");
  o.report = scratch.Path("rough.out");
  const CommandOutcome r = RunCaptured(o);
  EXPECT_EQ(r.status, kExitDynamicFailed);
  EXPECT_NE(r.err.find("dynamic routing stopped near section "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("the classic results stand alone"), std::string::npos) << r.err;
  const std::string report = scratch.Read("rough.out");
  EXPECT_NE(report.find("ANALYSIS IS COMPLETE"), std::string::npos);
  EXPECT_NE(report.find("***** DYNAMIC ROUTING STOPPED NEAR SECTION "), std::string::npos);
  EXPECT_EQ(report.find("COMPARISON OF THE CLASSIC"), std::string::npos);
  const nlohmann::json doc = nlohmann::json::parse(scratch.Read("rough.json"));
  EXPECT_EQ(doc.at("dynamic").at("completed"), false);
  EXPECT_TRUE(doc.at("dynamic").at("failure").is_string());
  EXPECT_TRUE(doc.at("dynamic").at("sections").empty());
  EXPECT_FALSE(doc.at("sections").empty());
}

}  // namespace
}  // namespace flumex
