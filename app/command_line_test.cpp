// The command line's own words: help, an unknown subcommand, usage errors and
// their exit statuses.
#include "app/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "app/command_help.h"
#include "app/run_command_test_support.h"
#include "batch/batch_summary.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using Outcome = testing::CommandOutcome;
using testing::RunFlumex;
using testing::ScratchFolder;
using testing::SourcePath;

TEST(CommandLine, HelpSaysHowToStartTheConsoleProgramTheSubcommandsStatusesAndCards) {
  const Outcome o = RunFlumex({"--help"});
  EXPECT_EQ(o.status, 0);
  EXPECT_NE(o.out.find("Usage: flumex [OPTIONS] SUBCOMMAND"), std::string::npos) << o.out;
  // Each fragment is looked for on its own, so the help may reorder or reword the text between
  // them. The leading spaces in "  2  the command line" pin that entry's indent in the list of
  // statuses.
  for (const char* part :
       {"Without arguments flumex is the interactive console program", "Subcommands:", "run ",
        "Exit statuses:", "  2  the command line", "docs/cards.md"}) {
    EXPECT_NE(o.out.find(part), std::string::npos) << part << "\n" << o.out;
  }
}

// Each row is run through RunFlumex and judged on the exit status and on standard error. The test
// writes no dam.dat or a.dat: the status expected is that of a wrong command line, whatever the
// data set would have given.
TEST(CommandLine, UsageErrorsEndWithTheProgramsOwnStatus) {
  struct Case {
    std::vector<std::string> words;
    // A part of standard error, not the whole of it. Rows that begin with "flumex: " also pin the
    // program's prefix, and some the subcommand's name after it.
    std::string message;
  };
  // The rows on two outputs with one name include e.out against ./e.out, so the two spellings have
  // to be recognised as the same file and not merely compared as text.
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
      {{"batch", "--merge", "", "--summary", "s.csv"}, "--merge needs a file or folder name"},
      {{"sections", "--dem", "", "--out", "d.dat"}, "flumex: sections: --dem needs a file"},
      {{"run", "dam.dat", "--map", "m", "--geometry", ""}, "--geometry needs a file"},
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
      {{"batch", "a.dat", "--out", "o", "--html", "--hydrograph-sections", "1"},
       "flumex: --hydrograph-sections chooses the hydrographs of each dam's document; it needs "
       "--dynamic and --html"},
      {{"batch", "a.dat", "--out", "o", "--dynamic", "--html", "--hydrograph-sections", "1,51"},
       "flumex: --hydrograph-sections: '51' is not a section number from 1 to 50"},
      {{"ensemble", "dam.dat", "--members", "5", "--hydrograph-sections", "1"},
       "--hydrograph-sections"},
  };
  for (const Case& c : cases) {
    const Outcome o = RunFlumex(c.words);
    // The trace gives the first word only, which many rows share; the message in the failed
    // expectation tells which row it was.
    SCOPED_TRACE(c.words.front());
    EXPECT_EQ(o.status, kExitUsage);
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    // Compares two truths, so it checks both ways: the row starting with --report must get the
    // general complaint, and every other row must not. For "fly" both sides are false, which
    // passes; a general complaint beside the particular one would fail.
    EXPECT_EQ(o.err.find("A subcommand is required") != std::string::npos,
              c.words.front() == "--report")
        << o.err;
  }
}

// Text from the command line and from the files a command reads reaches the
// terminal with its control bytes escaped, as the data set's names do: an
// escape sequence planted in a name or a field never sets the terminal's
// title or anything else.
TEST(CommandLine, EveryEchoedInputHasItsControlBytesEscaped) {
  // ESC ] 0 ; text BEL is the terminal sequence that sets a window title. The ']' is no
  // hexadecimal digit, so it ends the \x1b escape in the literal.
  const std::string planted = "\x1b]0;owned\x07";
  // The doubled backslashes make this printable text: the byte 0x1b is expected as the four
  // characters \x1b.
  const std::string shown = "\\x1b]0;owned\\x07";
  ScratchFolder scratch;
  // The field starts with a valid 1, so it is the bytes after the number that have to be refused
  // and echoed.
  scratch.Write("members.csv", "bw_ft\n1" + planted + "\n");
  // The row is built by hand under SummaryHeader(): six fields up to ok, eleven empty ones, then
  // three 1s, twenty in all. A change to the summary's columns has to be followed here.
  scratch.Write("summary.csv", SummaryHeader() + "\n" + planted + ",a.dat,a,,,ok" +
                                   std::string(11, ',') + ",1,1,1\n");
  // The list itself can be read; the data set it names is never written, so the failure has to
  // echo the listed path.
  scratch.Write("list.txt", scratch.Path(planted + ".dat") + "\n");
  const struct {
    const char* source;
    std::vector<std::string> words;
  } cases[] = {
      {"an unknown subcommand", {planted}},
      {"an unknown option", {"run", "dam.dat", "--" + planted}},
      {"a value of an option", {"run", "dam.dat", "--units", planted}},
      {"a data set's name", {"run", scratch.Path(planted + ".dat")}},
      {"an output's name",
       {"run", SourcePath("examples/earthdam.dat"), "--json", scratch.Path("none/" + planted)}},
      {"a members file's field",
       {"ensemble", SourcePath("examples/earthdam.dat"), "--members-file",
        scratch.Path("members.csv")}},
      {"a members file's name",
       {"ensemble", SourcePath("examples/earthdam.dat"), "--members-file",
        scratch.Path(planted + ".csv")}},
      {"a batch's shard", {"batch", "a.dat", "--out", scratch.Path("out"), "--shard", planted}},
      {"a batch's failure line",
       {"batch", scratch.Path(planted + ".dat"), "--out", scratch.Path("out")}},
      {"a batch list's line",
       {"batch", "--list", scratch.Path("list.txt"), "--out", scratch.Path("out")}},
      {"a batch list's name",
       {"batch", "--list", scratch.Path(planted), "--out", scratch.Path("out")}},
      {"a summary's field", {"batch", "--merge", scratch.Path("summary.csv")}},
      {"a summary's name", {"batch", "--merge", scratch.Path(planted + ".csv")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    const Outcome o = RunFlumex(c.words);
    // The cases fail at different stages, some on the command line and some on a file, so no
    // single status is asked for.
    EXPECT_NE(o.status, 0);
    EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << o.err;
    EXPECT_EQ(o.err.find('\x07'), std::string::npos) << o.err;
    // Without this, a message that left the input out altogether would pass the two checks above.
    EXPECT_NE(o.err.find(shown), std::string::npos) << o.err;
  }
}

// Standard output that cannot take the output: a full device, a pipe whose
// reader went away. The program says so and ends with status 1, instead of
// exit 0 or an end by SIGPIPE without a word.
TEST(CommandLine, StandardOutputThatFailsIsAnError) {
  const struct {
    const char* what;
    bool pipe_closed;
    std::vector<std::string> words;
    const char* cause;
  } cases[] = {
      {"help to a full device", false, {"--help"}, "No space left on device"},
      {"a report to a pipe nobody reads",
       true,
       {"run", SourcePath("examples/earthdam.dat")},
       "Broken pipe"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int errors[2];
    ASSERT_EQ(pipe(errors), 0);
    // The program runs in a child because its standard output is replaced, and because a SIGPIPE
    // would otherwise end the whole test program.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(errors[0]);
      int to = -1;
      if (c.pipe_closed) {
        int out[2];
        // Statuses 10 and 11 mark a setup that failed in the child, so that it cannot pass for the
        // expected status 1.
        if (pipe(out) != 0) _exit(10);
        // This pipe was made after the fork, so this is its sole read end; once it is closed, a
        // write to the other end raises SIGPIPE or, if that is ignored, fails with EPIPE.
        close(out[0]);
        to = out[1];
      } else {
        // On Linux every write to /dev/full fails with ENOSPC, the "No space left on device" of
        // the table.
        to = open("/dev/full", O_WRONLY);
      }
      if (to < 0 || dup2(to, STDOUT_FILENO) < 0 || dup2(errors[1], STDERR_FILENO) < 0) _exit(11);
      std::vector<std::string> words = c.words;
      words.insert(words.begin(), "flumex");
      std::vector<char*> argv;
      // The pointers lead into the strings of words, which must not change from here on. For
      // --help argc is 2 and argv holds flumex, --help and the closing null.
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      // _exit skips the exit handlers and the flushing of stdio buffers, so test output buffered
      // before the fork is not written twice. FlumexMain must therefore have flushed its output
      // and noticed the failure before it returns.
      _exit(FlumexMain(static_cast<int>(words.size()), argv.data()));
    }
    // The parent's copy of the write end has to go, or the read loop below would never see the end
    // of the pipe.
    close(errors[1]);
    std::string said;
    char buffer[4096];
    // Reading to the end comes before waitpid: a child with more to say than the pipe holds would
    // otherwise block while the parent waits for it.
    for (ssize_t n; (n = read(errors[0], buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<std::size_t>(n));
    }
    close(errors[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS below has a meaning only for a child that exited by itself, so an end by signal
    // stops the test here and is named.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find(c.cause), std::string::npos) << said;
  }
}

}  // namespace
}  // namespace flumex
