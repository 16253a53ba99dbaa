// Every rule about outputs, for every command, in one table: which plan
// breaks which rule, with what status and what words. One rule, one wording.
#include "study/output_plan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "core/scratch_test_support.h"

namespace flumex {
namespace {

// Runs CheckOutputPlan over a table of plans, and ReportToStandardOutput over a smaller one. A row
// names a rule and a command, and its function changes a fresh plan that already holds the command
// and the files being read. Status and message are compared in full, so a change of wording in the
// rules shows up here. Rows that expect success mark where a rule stops applying. The scratch
// files must outlive the loop, since the functions refer to them when they are called.
TEST(CheckOutputPlan, EachRuleForEachCommand) {
  ScratchFolder scratch;
  const std::string dam = scratch / "dam.dat";
  const std::string members = scratch / "members.csv";
  // The two inputs exist on disk, while other.txt is named but not created, so clashes between
  // outputs are tested on a file that is still to be written.
  std::ofstream(dam) << "C1\n";
  std::ofstream(members) << "bw_ft\n";
  const std::string other = scratch / "other.txt";
  // The same file with an extra "." in its path, so comparing the two names as text would miss the
  // clash.
  const std::string other_spelled = (scratch.path() / "." / "other.txt").string();
  struct Case {
    const char* rule;
    StudyCommand command;
    // Applied after the command and the input files are set, so a row states just what differs
    // from a plan that asks for nothing.
    std::function<void(OutputPlan&)> change;
    int status;
    std::string message;  // empty: the plan is followed
  };
  const Case cases[] = {
      {"nothing asked", StudyCommand::kRun, [](OutputPlan&) {}, kExitSuccess, ""},
      {"every output", StudyCommand::kRun,
       [&](OutputPlan& p) {
         // One output goes to standard output and the others have names of their own, so five
         // outputs together break no rule.
         p.report = scratch / "r.txt";
         p.json = "-";
         p.csv = scratch / "s.csv";
         p.html = scratch / "d.html";
         p.plots_dir = scratch / "plots";
       },
       kExitSuccess, ""},
      {"two on standard output", StudyCommand::kRun,
       [](OutputPlan& p) {
         // The message also lists --json and --hydrographs, which this plan leaves empty: it names
         // the options that could go there, not the two that clash.
         p.report = "-";
         p.csv = "-";
       },
       kExitUsage,
       "only one of --report, --json, --csv and --hydrographs can write to standard output"},
      {"two on standard output", StudyCommand::kBreach,
       [](OutputPlan& p) {
         p.json = "-";
         p.csv = "-";
       },
       kExitUsage, "only one of --report, --json and --csv can write to standard output"},
      {"two on standard output", StudyCommand::kEnsemble,
       [](OutputPlan& p) {
         p.report = "-";
         p.json = "-";
       },
       kExitUsage, "only one of --report, --json and --csv can write to standard output"},
      {"document on standard output", StudyCommand::kRun, [](OutputPlan& p) { p.html = "-"; },
       kExitUsage, "--html writes the document to a file; give a file name, not -"},
      {"document on standard output", StudyCommand::kBreach, [](OutputPlan& p) { p.html = "-"; },
       kExitUsage, "--html writes the document to a file; give a file name, not -"},
      {"document on standard output", StudyCommand::kEnsemble, [](OutputPlan& p) { p.html = "-"; },
       kExitUsage, "--html writes the document to a file; give a file name, not -"},
      {"two outputs on one file", StudyCommand::kRun,
       [&](OutputPlan& p) {
         p.json = other;
         p.html = other_spelled;
       },
       kExitUsage,
       "--json " + other + " and --html " + other_spelled +
           " name the same file; give each output a file of its own"},
      {"two outputs on one file", StudyCommand::kBreach,
       [&](OutputPlan& p) {
         p.report = other;
         p.csv = other;
       },
       kExitUsage,
       "--report " + other + " and --csv " + other +
           " name the same file; give each output a file of its own"},
      {"two outputs on one file", StudyCommand::kEnsemble,
       [&](OutputPlan& p) {
         p.csv = other;
         // A file option and a folder option with one name clash like two files do.
         p.plots_dir = other;
       },
       kExitUsage,
       "--csv " + other + " and --plots " + other +
           " name the same file; give each output a file of its own"},
      {"a device shared", StudyCommand::kRun,
       [](OutputPlan& p) {
         // Both rules about shared names let this pass: it is not "-", and a device is written in
         // place, so neither output replaces the other.
         p.report = "/dev/null";
         p.json = "/dev/null";
       },
       kExitSuccess, ""},
      {"an output over the data set", StudyCommand::kRun, [&](OutputPlan& p) { p.csv = dam; },
       kExitFailure, dam + ": is the data set being read; choose another output"},
      {"an output over the data set", StudyCommand::kBreach, [&](OutputPlan& p) { p.report = dam; },
       kExitFailure, dam + ": is the data set being read; choose another output"},
      {"an output over the data set", StudyCommand::kEnsemble, [&](OutputPlan& p) { p.html = dam; },
       kExitFailure, dam + ": is the data set being read; choose another output"},
      {"an output over the members file", StudyCommand::kEnsemble,
       [&](OutputPlan& p) { p.json = members; }, kExitFailure,
       members + ": is the members file being read; choose another output"},
      {"an empty name", StudyCommand::kRun,
       [](OutputPlan& p) {
         // The json field stays empty, as if the option had not been given. The list of given
         // names is what tells the two apart.
         p.given_paths = {{"--json", ""}};
       },
       kExitUsage, "--json needs a file or folder name, not an empty word"},
      {"an empty name", StudyCommand::kBreach,
       [](OutputPlan& p) {
         p.given_paths = {{"--report", ""}};
       },
       kExitUsage, "--report needs a file or folder name, not an empty word"},
      {"an empty name of an input", StudyCommand::kEnsemble,
       [](OutputPlan& p) {
         // This option is an input and has no row in the ensemble's table, yet the rule on empty
         // names covers it.
         p.given_paths = {{"--members-file", ""}};
       },
       kExitUsage, "--members-file needs a file or folder name, not an empty word"},
      {"an empty name of a map input", StudyCommand::kRun,
       [&](OutputPlan& p) {
         p.map_dir = scratch / "maps";
         // The first name is good and the second empty, so the message must come from the option
         // at fault and not from the first in the list.
         p.given_paths = {{"--map", p.map_dir}, {"--dem", ""}};
       },
       kExitUsage, "--dem needs a file or folder name, not an empty word"},
      // Named before any other rule: the empty word is what the user mistyped.
      {"an empty name", StudyCommand::kEnsemble,
       [](OutputPlan& p) {
         p.report = "-";
         p.json = "-";
         // The plan also sends two outputs to standard output, which is refused too; the expected
         // message shows that the empty name is found first.
         p.given_paths = {{"--report", "-"}, {"--json", "-"}, {"--plots", ""}};
       },
       kExitUsage, "--plots needs a file or folder name, not an empty word"},
      {"names given", StudyCommand::kRun,
       [&](OutputPlan& p) {
         p.json = other;
         p.given_paths = {{"--json", other}};
       },
       kExitSuccess, ""},
      {"hydrograph sections without the document", StudyCommand::kRun,
       [](OutputPlan& p) { p.hydrograph_sections = "1"; }, kExitUsage,
       "--hydrograph-sections chooses the hydrographs of the document; it needs --html"},
      {"hydrograph sections that are no sections", StudyCommand::kRun,
       [&](OutputPlan& p) {
         p.html = other;
         // The 3 is accepted and the x is the first bad word. The upper limit in the message is
         // the general one of 50, as no data set is read for this check.
         p.hydrograph_sections = "3,x";
       },
       kExitUsage,
       "--hydrograph-sections: 'x' is not a section number from 1 to 50 (numbers separated by "
       "commas: 1,5,12)"},
      {"hydrograph sections of the document", StudyCommand::kRun,
       [&](OutputPlan& p) {
         p.html = other;
         // Spaces around a number are ignored, the highest number allowed is accepted, and the
         // numbers need not be in rising order.
         p.hydrograph_sections = " 50 ,1";
       },
       kExitSuccess, ""},
      // An option the command does not offer is not the command's output.
      {"not offered", StudyCommand::kBreach, [&](OutputPlan& p) { p.plots_dir = dam; },
       kExitSuccess, ""},
  };
  for (const Case& c : cases) {
    OutputPlan plan;
    plan.command = c.command;
    plan.data_set = dam;
    // The other commands keep an empty members file, which the rule about files being read skips.
    if (c.command == StudyCommand::kEnsemble) plan.members_file = members;
    c.change(plan);
    const PlanFault fault = CheckOutputPlan(plan);
    // Several rows share a rule name, so the command's prefix is added to tell them apart when one
    // fails.
    SCOPED_TRACE(std::string(c.rule) + ", " + MessagePrefix(c.command));
    EXPECT_EQ(fault.status, c.status);
    EXPECT_EQ(fault.message, c.message);
  }
}

TEST(CheckOutputPlan, TheReportTakesStandardOutputUnlessDataGoThere) {
  // Covers the default as well as the choice: with nothing named the report goes to standard
  // output, JSON or CSV sent there displaces it, and JSON sent to a file does not.
  const struct {
    std::string report, json, csv;
    bool to_stdout;
  } cases[] = {
      {"", "", "", true},   {"-", "", "", true},  {"r.txt", "", "", false},
      {"", "-", "", false}, {"", "", "-", false}, {"", "j.json", "", true},
  };
  for (const auto& c : cases) {
    OutputPlan plan;
    plan.report = c.report;
    plan.json = c.json;
    plan.csv = c.csv;
    EXPECT_EQ(ReportToStandardOutput(plan), c.to_stdout)
        << c.report << "|" << c.json << "|" << c.csv;
  }
  OutputPlan dam;
  // With the same empty names a run would print its report; a dam of a batch does not.
  dam.command = StudyCommand::kBatchDam;
  EXPECT_FALSE(ReportToStandardOutput(dam));
}

}  // namespace
}  // namespace flumex
