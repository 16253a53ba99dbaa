// The ensemble command from options to files: what it refuses before any
// work, and which outputs go where.
#include "app/ensemble_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "core/golden.h"
#include "core/scratch_test_support.h"
#include "ensemble/ensemble_test_support.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;
using testing::SourcePath;

// Runs the ensemble command in process, with string streams in place of standard output and the
// terminal, and checks its exit status, messages and files. Each test starts from Small, changes
// the options it is about and passes them to RunCommand, which gives back the status and both
// texts as an Outcome. Many refusals are matched as whole messages, so a change of wording fails
// here. The tests share no state: those that need files of their own make a ScratchFolder, and the
// earth dam example comes from the source tree.
struct Outcome {
  int status;
  std::string out, err;
};

// The false says that err is not a terminal, so no progress bar is mixed into the messages and a
// good run can be checked for an empty err.
Outcome RunCommand(const EnsembleOptions& options) {
  std::ostringstream out, err;
  const int status = EnsembleCommand(options, out, err, false);
  return {status, out.str(), err.str()};
}

// Options not set here keep their defaults, so the table goes to standard output. A test that
// gives a members file must set members back to 0, since the command refuses the two together.
EnsembleOptions Small(const std::string& dataset = SourcePath("examples/earthdam.dat")) {
  EnsembleOptions o;
  o.dataset = dataset;
  o.members = 30;
  return o;
}

// The stream is a temporary that ends with the statement, so the text is flushed and the file
// closed before the command opens it.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The earth dam example with a single cross section, which the run refuses.
std::string OneSectionDataSet() {
  std::string text = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  // Both strings have the same length, "12" becoming a blank and "1", which keeps the later fields
  // of the fixed-column card in place. If the example no longer held this text, find would return
  // npos and replace would throw, so the test could not go on with an unchanged data set.
  const std::string counts = "C5                12         5";
  text.replace(text.find(counts), counts.size(), "C5                 1         5");
  return text;
}

TEST(EnsembleCommand, RefusedBeforeAnyWork) {
  ScratchFolder scratch;
  const std::string members = scratch / "members.csv";
  const std::string one_section = scratch / "one_section.dat";
  WriteText(members, "bw_ft\n100\nx\n");
  WriteText(one_section, OneSectionDataSet());
  const std::string fifo = scratch / "members.fifo";
  // Without the FIFO its case would meet a missing file and a different message, so a failure here
  // ends the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A case is a change made to fresh options and the whole text then expected on err.
  struct Case {
    const char* name;
    std::function<void(EnsembleOptions&)> change;
    std::string message;
    int status = 1;  // 2 for an option out of its range, a usage error
  };
  const Case cases[] = {
      {"no members", [](EnsembleOptions& o) { o.members = 0; },
       "flumex: ensemble: give either --members N (N from 1 to 10000000) or --members-file "
       "FILE\n",
       2},
      {"too many, before the data set is read",
       [](EnsembleOptions& o) {
         // One more than the limit, with a data set that does not exist: a command that opened the
         // data set first would complain of the path and return 1 instead of 2.
         o.members = 10'000'001;
         o.dataset = "/nonexistent/dam.dat";
       },
       "flumex: ensemble: 10000001 members asked for; an ensemble has at most 10000000\n", 2},
      {"negative sigma", [](EnsembleOptions& o) { o.tfm_sigma = -0.5; },
       "flumex: ensemble: --tfm-sigma must be from 0 to 2 (log10 units)\n", 2},
      {"sigma not a number", [](EnsembleOptions& o) { o.vol_sigma = std::nan(""); },
       "flumex: ensemble: --vol-sigma must be from 0 to 2 (log10 units)\n", 2},
      {"percentiles", [](EnsembleOptions& o) { o.percentiles = "5,150"; },
       "flumex: ensemble: --percentiles: percentile 150 is not between 0 and 100\n", 2},
      {"output over the data set",
       [&](EnsembleOptions& o) {
         // The same path is read and written. The plan check has to refuse this before any output
         // is opened; the byte comparison at the end of the test shows that the file kept its
         // contents.
         o.dataset = one_section;
         o.csv = one_section;
       },
       "flumex: ensemble: " + one_section +
           ": is the data set being read; choose another output\n"},
      {"missing data set", [](EnsembleOptions& o) { o.dataset = "/nonexistent/dam.dat"; },
       "flumex: /nonexistent/dam.dat: cannot open the data set (No such file or directory)\n"
       "flumex: /nonexistent/dam.dat: the data set was not run\n"},
      {"members file error",
       [&](EnsembleOptions& o) {
         // With the 30 members of Small left in place, the command would stop at the choice
         // between the two options and never open the file.
         o.members = 0;
         o.members_file = members;
       },
       "flumex: " + members + ":3: column bw_ft: not a number: 'x'\n"},
      {"missing members file",
       [&](EnsembleOptions& o) {
         o.members = 0;
         o.members_file = scratch / "none.csv";
       },
       "flumex: " + (scratch / "none.csv") +
           ": cannot open the members file (No such file or directory)\n"},
      // Read as a data set is: an endless device and a FIFO with no writer
      // are refused at once instead of filling the memory or waiting.
      {"device as the members file",
       [&](EnsembleOptions& o) {
         o.members = 0;
         o.members_file = "/dev/zero";
       },
       "flumex: /dev/zero: cannot open the members file (not a regular file: a device, FIFO or "
       "socket is not read)\n"},
      {"FIFO as the members file",
       [&](EnsembleOptions& o) {
         o.members = 0;
         o.members_file = fifo;
       },
       "flumex: " + fifo +
           ": cannot open the members file (not a regular file: a device, FIFO or socket is not "
           "read)\n"},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that no change carries over to the next one.
    EnsembleOptions o = Small();
    c.change(o);
    const Outcome r = RunCommand(o);
    EXPECT_EQ(r.status, c.status) << c.name;
    EXPECT_EQ(r.out, "") << c.name;
    EXPECT_EQ(r.err, c.message) << c.name;
  }
  // A data set the run refuses is refused with its reasons.
  const Outcome refused = RunCommand(Small(one_section));
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("THE FLOOD RUN NEEDS AT LEAST 2 CROSS SECTIONS"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("the data set was not run"), std::string::npos);
  // Just the three inputs are in the folder, so the refused runs left no output or temporary file
  // there.
  EXPECT_EQ(scratch.Names(),
            (std::vector<std::string>{"members.csv", "members.fifo", "one_section.dat"}));
  EXPECT_EQ(ReadFileBytes(one_section), OneSectionDataSet());
}

TEST(EnsembleCommand, TableToStandardOutputOrReportAndDataToFiles) {
  ScratchFolder scratch;
  EnsembleOptions o = Small();
  const Outcome plain = RunCommand(o);
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.err, "");
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the table begins with this line.
  EXPECT_EQ(plain.out.rfind("FLUMEX ENSEMBLE  LONG VALLEY DAM, CEDAR CREEK\n", 0), 0u);

  o.report = scratch / "table.txt";
  o.json = scratch / "e.json";
  o.csv = scratch / "e.csv";
  o.plots_dir = scratch / "charts";
  const Outcome files = RunCommand(o);
  EXPECT_EQ(files.status, 0) << files.err;
  EXPECT_EQ(files.out, "");
  // Both runs keep the default seed and so draw the same 30 members: the table must match byte for
  // byte, wherever it is written.
  EXPECT_EQ(ReadFileBytes(scratch / "table.txt"), plain.out);
  const auto doc = nlohmann::json::parse(ReadFileBytes(scratch / "e.json"));
  EXPECT_EQ(doc["members"], 30);
  EXPECT_EQ(doc["sections"].size(), 12u);
  const std::string csv = ReadFileBytes(scratch / "e.csv");
  // The header and one row for each of the 12 sections make 13 line ends, the last row's included.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 13);
  EXPECT_EQ(scratch.Names(), (std::vector<std::string>{"charts", "e.csv", "e.json", "table.txt"}));
  EXPECT_TRUE(std::filesystem::exists(scratch / "charts/flumex-ensemble-elevation.png"));
  EXPECT_TRUE(std::filesystem::exists(scratch / "charts/flumex-ensemble-peak-flow.png"));
}

TEST(EnsembleCommand, DataToStandardOutputWithoutTheTable) {
  EnsembleOptions o = Small();
  o.json = "-";
  const Outcome r = RunCommand(o);
  EXPECT_EQ(r.status, 0) << r.err;
  // The parser throws on text before or after the document, so parsing the whole of out also shows
  // that no table was written beside the JSON.
  EXPECT_EQ(nlohmann::json::parse(r.out)["members_computed"], 30);
  o.json.clear();
  o.csv = "-";
  EXPECT_EQ(RunCommand(o).out.rfind("section,river_mile,", 0), 0u);
  // The CSV still goes to standard output from the step above, so this makes two outputs for one
  // stream, a usage error found before any output is written.
  o.json = "-";
  const Outcome both = RunCommand(o);
  EXPECT_EQ(both.status, 2);
  EXPECT_EQ(both.out, "");
  EXPECT_EQ(
      both.err,
      "flumex: ensemble: only one of --report, --json and --csv can write to standard output\n");
}

// With --dynamic the members are routed with the dynamic-wave equations: the
// table and the JSON say so, and their peaks are the valley's inflow.
TEST(EnsembleCommand, DynamicMembersAreSaidToBeSo) {
  EnsembleOptions o = Small();
  o.members = 4;
  // Run with the same four members before dynamic is set, so that the routing is the one option
  // that differs between the two tables.
  const Outcome classic = RunCommand(o);
  o.dynamic = true;
  const Outcome table = RunCommand(o);
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(classic.out.find("Answer: "), std::string::npos);
  EXPECT_NE(table.out.find("\nAnswer: the dynamic-wave routing of every member, inflow from the "
                           "reservoir and breach\n"),
            std::string::npos)
      << table.out;
  EXPECT_NE(table.out.find("\nPEAK INFLOW OF THE VALLEY (DYNAMIC-WAVE ROUTING, CFS)  P5 "),
            std::string::npos);
  EXPECT_NE(table.out, classic.out);
  o.json = "-";
  const nlohmann::json doc = nlohmann::json::parse(RunCommand(o).out);
  EXPECT_EQ(doc.at("answer"), "dynamic");
  EXPECT_EQ(doc.at("inflow"), "breach");
  EXPECT_EQ(doc.at("members_computed"), 4);
}

TEST(EnsembleCommand, EveryMemberRefusedIsAFailure) {
  ScratchFolder scratch;
  // These are all valid numbers, so reading the file succeeds and the members are refused one by
  // one afterwards: the first two for volumes of 0 and -1, the third for a breach width of 0.
  // Hence the counts 2 and 1 in the message.
  WriteText(scratch / "members.csv", "vol_acre_ft,bw_ft\n0,100\n-1,100\n100,0\n");
  EnsembleOptions o = Small();
  o.members = 0;
  o.members_file = scratch / "members.csv";
  const Outcome r = RunCommand(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "flumex: ensemble: every member was refused: breach_width_not_positive 1 "
            "volume_not_positive 2\n");
}

TEST(EnsembleCommand, OutputsThatCannotBeWritten) {
  ScratchFolder scratch;
  EnsembleOptions o = Small();
  o.json = scratch / "no/such/folder/e.json";
  const Outcome r = RunCommand(o);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("e.json"), std::string::npos) << r.err;
  std::ofstream(scratch / "file") << "x";
  // With the bad JSON path gone, the charts are the one output that fails, which gives status 3
  // instead of 1.
  o.json.clear();
  o.plots_dir = scratch / "file";
  const Outcome charts = RunCommand(o);
  EXPECT_EQ(charts.status, 3);
  EXPECT_NE(charts.err.find("cannot make the folder (a file of that name is there)"),
            std::string::npos)
      << charts.err;
}

}  // namespace
}  // namespace flumex
