// The command line's own words: help, an unknown subcommand, usage errors and
// their exit statuses.
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_help.h"
#include "app/run_command_test_support.h"

namespace flumex {
namespace {

using Outcome = testing::CommandOutcome;
using testing::RunFlumex;

TEST(CommandLine, HelpSaysHowToStartTheConsoleProgramTheSubcommandsStatusesAndCards) {
  const Outcome o = RunFlumex({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("Usage: flumex [OPTIONS] SUBCOMMAND"), std::string::npos) << o.out;
  for (const char* part :
       {"Without arguments flumex is the interactive console program", "Subcommands:", "run ",
        "Exit statuses:", "  2  the command line", "docs/cards.md"}) {
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
  }
}

TEST(CommandLine, UsageErrorsEndWithTheProgramsOwnStatus) {
  struct Case {
    std::vector<std::string> words;
    std::string message;
  };
  const Case cases[] = {
      {{"fly"}, "flumex: 'fly' is not a subcommand (subcommands: run"},
      {{"rnu", "dam.dat"}, "'rnu' is not a subcommand"},
      {{"run"}, "DATASET is required"},
      {{"run", "dam.dat", "--colour"}, "--colour"},
      {{"--report", "x"}, "subcommand is required"},
      {{"run", "dam.dat", "--inflow", "triangular"}, "--inflow requires --dynamic"},
      {{"run", "dam.dat", "--hydrographs", "h.csv"}, "--hydrographs requires --dynamic"},
      {{"run", "dam.dat", "--dynamic", "--inflow", "pipe"}, "--inflow"},
      {{"ensemble", "dam.dat", "--members", "5", "--json", "e.out", "--csv", "./e.out"},
       "flumex: ensemble: --json e.out and --csv ./e.out name the same file"},
      {{"ensemble", "dam.dat", "--members", "5", "--report", "e.out", "--html", "e.out"},
       "--report e.out and --html e.out name the same file"},
      {{"batch", "dam.dat", "--out", "o", "--units", "0"}, "--units: 0 not in {us,si}"},
      {{"run", "dam.dat", "--json", ""}, "flumex: --json needs a file or folder name"},
      {{"run", "dam.dat", "--plots", ""}, "--plots needs a file or folder name"},
      {{"breach", "dam.dat", "--report", ""}, "--report needs a file or folder name"},
      {{"ensemble", "dam.dat", "--members", "5", "--csv", ""}, "--csv needs a file"},
      {{"batch", "a.dat", "", "--out", "o"}, "DATASET needs a file or folder name"},
      {{"batch", "a.dat", "--out", ""}, "--out needs a file or folder name"},
      {{"ensemble", "dam.dat", "--members", "5", "--html", "-"},
       "--html writes the document to a file"},
      // Every option out of its range, with the range it has.
      {{"ensemble", "dam.dat", "--members", "-5"}, "'-5' is not a whole number from 1 to 10000000"},
      {{"ensemble", "dam.dat", "--members", "0"}, "'0' is not a whole number from 1 to 10000000"},
      {{"ensemble", "dam.dat", "--members", "10000001"}, "from 1 to 10000000"},
      {{"ensemble", "dam.dat", "--members", "5", "--threads", "0"}, "from 1 to 4096"},
      {{"ensemble", "dam.dat", "--members", "5", "--threads", "-5"}, "from 1 to 4096"},
      {{"ensemble", "dam.dat", "--members", "5", "--seed", "-1"}, "from 0 to 18446744073709551615"},
      {{"ensemble", "dam.dat", "--members", "5", "--bw-sigma", "3"},
       "'3' is not a number from 0 to 2 (log10 units)"},
      {{"ensemble", "dam.dat", "--members", "5", "--vol-sigma", "-0.1"}, "from 0 to 2"},
      {{"ensemble", "dam.dat", "--members", "5", "--tfm-sigma", "nan"}, "from 0 to 2"},
      {{"ensemble", "dam.dat", "--members", "5", "--percentiles", "101"}, "--percentiles"},
      {{"ensemble", "dam.dat"}, "give either --members N (N from 1 to 10000000) or --members-file"},
      {{"batch", "a.dat", "--out", "o", "--threads", "0"}, "--threads"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunFlumex(c.words);
    SCOPED_TRACE(c.words.front());
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find("A subcommand is required") != std::string::npos,
              c.words.front() == "--report")
        << o.err;
  }
}

}  // namespace
}  // namespace flumex
