// "flumex breach": the cross-check of the examples (earth and concrete), the
// same refusals and messages as "flumex run", unusable options and outputs,
// and the options as the command line reads them.
#include "app/breach_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_command.h"
#include "app/run_command_test_support.h"
#include "core/golden.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::SourcePath;

// Exercises the breach cross-check at two levels: the BreachCommand tests mostly fill an options
// struct and call the command in-process through Breach, while the BreachCommandLine tests send
// words through RunFlumex, so that parsing is covered too. Inputs are written into a ScratchFolder
// and named by relative paths, so that folder has to stay alive while a command runs. Expected
// text comes from golden files, the documentation, literal messages, or RunCommand given the same
// data set. Faulty data sets are made by editing exact strings of the example, so those tests
// depend on its layout.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Keeps the two streams apart, so a test can require that one of them stayed empty.
Outcome Breach(const BreachCommandOptions& options) {
  std::ostringstream out, err;
  const int status = BreachCommand(options, out, err);
  return {status, out.str(), err.str()};
}

// The example copied into the scratch folder, so the text names it briefly.
BreachCommandOptions Example(const ScratchFolder& scratch, const std::string& name) {
  scratch.Write(name, ReadFileBytes(SourcePath("examples/" + name)));
  BreachCommandOptions options;
  options.dataset = name;
  return options;
}

TEST(BreachCommand, EarthDamExampleWithTheAnalystsValues) {
  ScratchFolder scratch;
  BreachCommandOptions options = Example(scratch, "earthdam.dat");
  options.check.embankment_width_ft = 400.0;
  options.check.mean_annual_flood_cfs = 3500.0;
  options.check.detection_delay_min = 20.0;
  const Outcome r = Breach(options);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  testing::ExpectMatchesGolden(r.out, "app/testdata/breach_earthdam.txt");

  // Naming a report file moves the text off standard output without changing it: the file must
  // equal what the first run printed.
  options.report = "check.txt";
  const Outcome to_file = Breach(options);
  EXPECT_EQ(to_file.status, 0);
  EXPECT_EQ(to_file.out, "");
  EXPECT_EQ(scratch.Read("check.txt"), r.out);
}

TEST(BreachCommand, TheDocumentedExampleIsWhatTheProgramWrites) {
  ScratchFolder scratch;
  // The folder is recreated inside the scratch folder so that the data set can be named exactly as
  // the documented command names it; the name is part of the text compared.
  std::filesystem::create_directory(scratch.Path("examples"));
  scratch.Write("examples/earthdam.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  BreachCommandOptions options;
  options.dataset = "examples/earthdam.dat";
  options.check.embankment_width_ft = 400.0;
  options.check.mean_annual_flood_cfs = 3500.0;
  options.check.detection_delay_min = 20.0;
  const Outcome r = Breach(options);
  ASSERT_EQ(r.status, 0);
  const std::string doc = ReadFileBytes(SourcePath("docs/breach-check.md"));
  // The output has to fill a whole fenced block, with the fences directly before and after it, so
  // one missing or extra line in the document fails the test.
  EXPECT_NE(doc.find("```\n" + r.out + "```\n"), std::string::npos)
      << "docs/breach-check.md no longer shows what flumex breach writes for its example";
}

TEST(BreachCommand, ConcreteExamplesAreCheckedAgainstTheRangesOnly) {
  for (const char* name : {"gravity.dat", "archdam.dat"}) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    const Outcome r = Breach(Example(scratch, name));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The name keeps its extension, so gravity.dat is compared with breach_gravity.dat.txt.
    testing::ExpectMatchesGolden(r.out, std::string("app/testdata/breach_") + name + ".txt");
  }
}

TEST(BreachCommand, DataSetsThatCannotBeRunAreRefusedAsTheRunRefusesThem) {
  const std::string earth = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // If the marker were gone from the example, find would give npos and substr the whole file,
  // which runs normally; the status check below would then fail.
  std::string ends_early = earth.substr(0, earth.find("C6- 3"));
  std::string one_section = earth;
  // Both strings are 20 characters wide, so the count drops from 12 to 1 without shifting any
  // column. If the example no longer held the text, replace would throw std::out_of_range.
  one_section.replace(one_section.find("C5                12"), 20, "C5                 1");
  std::string no_height = earth;
  // The longer search text picks out the place, but only its first ten characters are replaced:
  // 1150.00 becomes 1250.00 and the 45000. after it stays in its columns.
  no_height.replace(no_height.find("   1150.00    45000."), 10, "   1250.00");
  const struct {
    const char* what;
    std::string text;  // empty: no file at all
  } cases[] = {
      {"missing", ""},
      {"ends early", ends_early},
      {"one section", one_section},
      {"no breach height", no_height},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    if (!c.text.empty()) scratch.Write("dam.dat", c.text);
    BreachCommandOptions options;
    options.dataset = "dam.dat";
    const Outcome r = Breach(options);
    // The plain run of the same file supplies the expected message, so no wording is repeated here
    // and a refusal that differs between the two commands shows up.
    std::ostringstream run_out, run_err;
    const int run_status = RunCommand({"dam.dat", "", ""}, run_out, run_err);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(run_status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, run_err.str());
  }
}

TEST(BreachCommand, UnusableOptionsAndOutputs) {
  ScratchFolder scratch;
  BreachCommandOptions options = Example(scratch, "earthdam.dat");
  options.check.dam_height_ft = -5.0;
  const Outcome bad = Breach(options);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err,
            "flumex: breach: the dam height must be at least 1 and at most 1e+06 ft, not -5\n");

  // Option values are checked before outputs, so the bad height has to go first or it would hide
  // the fault tested next.
  options.check.dam_height_ft.reset();
  options.report = "no-such-folder/check.txt";
  const Outcome unwritable = Breach(options);
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_EQ(unwritable.out, "");
  EXPECT_NE(unwritable.err.find("no-such-folder/check.txt"), std::string::npos) << unwritable.err;

  // The data set is named earthdam.dat and the report ./earthdam.dat, so a plain comparison of the
  // two strings would miss that they are one file.
  options.report = "./earthdam.dat";
  const Outcome over_data_set = Breach(options);
  EXPECT_EQ(over_data_set.status, 1);
  EXPECT_EQ(over_data_set.err,
            "flumex: ./earthdam.dat: is the data set being read; choose another output\n");
  EXPECT_EQ(scratch.Read("earthdam.dat"), ReadFileBytes(SourcePath("examples/earthdam.dat")));

  // Two outputs on one file, and the document on standard output.
  options.report = "check.txt";
  options.json = "./check.txt";
  const Outcome shared = Breach(options);
  EXPECT_EQ(shared.status, 2);
  EXPECT_NE(shared.err.find("--report check.txt and --json ./check.txt name the same file"),
            std::string::npos)
      << shared.err;
  // With the JSON gone, the collision left is between the report and the document, both check.txt.
  options.json.clear();
  options.html = "check.txt";
  EXPECT_EQ(Breach(options).status, 2);
  options.html = "-";
  const Outcome html_out = Breach(options);
  EXPECT_EQ(html_out.status, 2);
  EXPECT_EQ(html_out.out, "");
  // The dash must not be taken as a file name either. The last three refusals all had check.txt as
  // their report, so its absence shows that they came before any writing.
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("-")));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("check.txt")));
}

TEST(BreachCommand, JsonCarriesTheRunAndTheCrossCheck) {
  ScratchFolder scratch;
  BreachCommandOptions options = Example(scratch, "earthdam.dat");
  options.check.failure_mode = FailureMode::kPiping;
  options.check.mean_annual_flood_cfs = 3500.0;
  options.json = "check.json";
  const Outcome r = Breach(options);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("BREACH CROSS-CHECK"), std::string::npos);  // the text still on stdout
  const nlohmann::json doc = nlohmann::json::parse(scratch.Read("check.json"));
  EXPECT_EQ(doc["data_set"], "earthdam.dat");
  const nlohmann::json& b = doc["breach_check"];
  EXPECT_EQ(b["options"]["failure_mode"], "piping");
  EXPECT_EQ(b["options"]["mean_annual_flood_cfs"], 3500);
  // The flag tells a value given by the user from one filled in by default, which the number alone
  // could not show.
  EXPECT_EQ(b["options"]["mean_annual_flood_given"], true);
  // The cross-check has to judge the very peak outflow that the run reports, not one worked out
  // separately.
  EXPECT_EQ(b["qdm_cfs"], doc["breach"]["peak_outflow_cfs"]);
  EXPECT_EQ(b["peak_relations"].size(), 4u);  // no embankment width: no Froehlich (2016a)
  ASSERT_EQ(doc["sections"].size(), 12u);
  EXPECT_TRUE(doc["sections"][0]["warning"].is_null());  // the dam: no flood depth
  EXPECT_EQ(doc["sections"][1]["warning"], "some");
  EXPECT_EQ(doc["sections"][1]["severity"], "medium");

  // JSON on standard output takes the place of the text.
  options.json = "-";
  const Outcome to_stdout = Breach(options);
  ASSERT_EQ(to_stdout.status, 0);
  // Parsed documents are compared, so the destination may not change the content, though layout is
  // not tested.
  EXPECT_EQ(nlohmann::json::parse(to_stdout.out), doc);

  // An empty report gives way to JSON on standard output, as just shown, but an explicit dash
  // claims the stream as well, and the two then conflict.
  options.report = "-";
  const Outcome both = Breach(options);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.out, "");
  EXPECT_EQ(both.err,
            "flumex: only one of --report, --json and --csv can write to standard output\n");
}

TEST(BreachCommand, ARefusedDataSetWritesNeitherTextNorJson) {
  ScratchFolder scratch;
  std::string one_section = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  one_section.replace(one_section.find("C5                12"), 20, "C5                 1");
  scratch.Write("dam.dat", one_section);
  BreachCommandOptions options;
  options.dataset = "dam.dat";
  // Both outputs are named so that either one left behind by the refused run would be noticed.
  options.report = "check.txt";
  options.json = "check.json";
  EXPECT_EQ(Breach(options).status, 1);
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("check.txt")));
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("check.json")));
}

TEST(BreachCommand, TheRunsDataCarryTheCrossCheckWithItsDefaults) {
  ScratchFolder scratch;
  scratch.Write("dam.dat", ReadFileBytes(SourcePath("examples/gravity.dat")));
  // RunCommandOptions is given no cross-check values here, so the failure mode and mean annual
  // flood below are the defaults.
  RunCommandOptions run;
  run.dataset = "dam.dat";
  run.json = "run.json";
  run.csv = "run.csv";
  std::ostringstream out, err;
  ASSERT_EQ(RunCommand(run, out, err), 0) << err.str();
  const nlohmann::json doc = nlohmann::json::parse(scratch.Read("run.json"));
  const nlohmann::json& b = doc["breach_check"];
  EXPECT_EQ(b["applicable"], false);
  EXPECT_EQ(b["dam_type"], "concrete gravity");
  EXPECT_EQ(b["options"]["failure_mode"], "overtopping");
  EXPECT_EQ(b["options"]["mean_annual_flood_cfs"], 25000);  // QO
  EXPECT_EQ(b["agency_ranges"]["ranges"][1]["agency"], "ferc");
  EXPECT_EQ(doc["sections"][2]["warning"], "none");
  const std::string csv = scratch.Read("run.csv");
  const std::string header = csv.substr(0, csv.find('\n'));
  // The expected ending is 26 characters long, so these must be the last three columns, in this
  // order.
  EXPECT_EQ(header.substr(header.size() - 26), ",dv_ft2_s,severity,warning");
  // The newline ties the pair to the end of a row: a section can have medium severity and still no
  // warning.
  EXPECT_NE(csv.find(",medium,none\n"), std::string::npos) << csv;
}

// Runs a full command line and hands back only the exit status and the error text.
int Main(std::vector<std::string> args, std::string* err) {
  const testing::CommandOutcome r = testing::RunFlumex(std::move(args));
  *err = r.err;
  return r.status;
}

TEST(BreachCommandLine, ValuesThatCannotBeUsedAreUsageErrors) {
  ScratchFolder scratch;
  scratch.Write("dam.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  const struct {
    std::vector<std::string> args;
    // Text that must occur in the error output. Values are echoed as typed, so 2e6 is refused
    // against a limit printed as 1e+06.
    const char* message;
  } cases[] = {
      {{"breach"}, "DATASET"},
      {{"breach", "dam.dat", "--failure-mode", "seepage"}, "--failure-mode"},
      {{"breach", "dam.dat", "--dam-material", "rockfill"}, "--dam-material"},
      {{"breach", "dam.dat", "--erodibility", "none"}, "--erodibility"},
      {{"breach", "dam.dat", "--dam-height", "0"}, "must be at least 1: 0"},
      {{"breach", "dam.dat", "--embankment-width", "1e-300"}, "must be at least 1: 1e-300"},
      {{"breach", "dam.dat", "--embankment-width", "nan"}, "not a finite number: nan"},
      {{"breach", "dam.dat", "--mean-annual-flood", "-1"}, "must be 0 or more: -1"},
      {{"breach", "dam.dat", "--detection-delay-min", "inf"}, "not a finite number: inf"},
      {{"breach", "dam.dat", "--dam-height", "12ft"}, "not a finite number: 12ft"},
      {{"breach", "dam.dat", "--embankment-width", "2e6"}, "must be at most 1e+06: 2e6"},
  };
  for (const auto& c : cases) {
    std::string err;
    const int status = Main(c.args, &err);
    // Any nonzero status passes; it is the message that shows which option or value was refused.
    EXPECT_NE(status, 0) << c.args.back();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}

TEST(BreachCommandLine, NamedValuesAndNumbersReachTheCrossCheck) {
  ScratchFolder scratch;
  scratch.Write("dam.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  std::string err;
  // A mean annual flood of 0 is accepted, since its lower limit is 0 itself, whereas a dam height
  // must be at least 1.
  const int status =
      Main({"breach", "dam.dat", "--failure-mode", "piping", "--dam-material", "core-wall",
            "--erodibility", "low", "--dam-height", "120", "--mean-annual-flood", "0",
            "--detection-delay-min", "5", "--report", "check.txt"},
           &err);
  EXPECT_EQ(status, 0) << err;
  const std::string text = scratch.Read("check.txt");
  EXPECT_NE(text.find("failure mode piping, dam material core-wall, erodibility low"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("120.00 ft (given)"), std::string::npos);
  // The newline directly after the unit means that nothing may follow the value on its line. The
  // zero must be printed as given, not replaced by a default.
  EXPECT_NE(text.find("mean annual flood Q2.33 0.00 cfs\n"), std::string::npos);
  EXPECT_NE(text.find("5.0 minutes after the"), std::string::npos);
}

}  // namespace
}  // namespace flumex
