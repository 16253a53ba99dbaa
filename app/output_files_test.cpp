// Whole console runs whose report file cannot be written or is interrupted:
// the operator is told, and a finished report is never lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/program_entry.h"
#include "app/run_command.h"
#include "app/viewer_plots.h"
#include "core/fifo_reader_test_support.h"
#include "run/flood_run_test_support.h"

namespace flumex {
namespace {

using testing::ReadFileBytes;
using testing::ScratchFolder;
using testing::SourcePath;

// Banner pause, office NO, run earth.dat, report to the terminal and to the
// named file, cross sections shown; the pauses that follow take the rest.
std::string RunEarthAnswers(const std::string& report) {
  return "\nN\nY\nearth.dat\nY\nY\n" + report + "\nN\n";
}

TEST(ConsoleReportFile, ThatCannotBeWrittenIsNamedWithItsCauseAndEndsWithStatusOne) {
  ScratchFolder scratch;
  scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  std::istringstream in(RunEarthAnswers("/dev/full") + std::string(20, '\n'));
  std::ostringstream out;
  Console console(in, out, /*echo_ends_line=*/false);
  CatalogServices builtin;
  EXPECT_EQ(RunProgram(console, builtin), 1);
  const std::string text = out.str();
  const std::size_t complete = text.find("ANALYSIS IS COMPLETE");
  const std::size_t message = text.find(
      "*** THE REPORT FILE /dev/full COULD NOT BE WRITTEN (NO SPACE LEFT ON DEVICE).\n"
      "Stop - Program terminated.\r\n");
  ASSERT_NE(complete, std::string::npos);
  ASSERT_NE(message, std::string::npos) << text.substr(complete);
  // Said at once, before the last pause.
  EXPECT_EQ(text.find("HIT ENTER TO CONTINUE", complete), std::string::npos);
}

// A console program in a child process, its console on pipes: the answers
// are sent at once, then each pause is answered with an empty line until
// interrupt_now(screen so far) says to send SIGINT instead.
struct InterruptedRun {
  bool interrupted = false;
  int status = 0;
  std::string screen;
};

InterruptedRun InterruptAtAPause(const std::string& answers,
                                 const std::function<bool(const std::string&)>& interrupt_now) {
  InterruptedRun run;
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) {
    ADD_FAILURE() << "no pipes";
    return run;
  }
  pid_t child = fork();
  if (child == 0) {
    dup2(to_child[0], STDIN_FILENO);
    dup2(from_child[1], STDOUT_FILENO);
    close(to_child[1]);
    close(from_child[0]);
    Console console(std::cin, std::cout, /*echo_ends_line=*/false);
    CatalogServices builtin;
    _exit(RunProgram(console, builtin));
  }
  close(to_child[0]);
  close(from_child[1]);
  auto send = [&](const std::string& text) {
    EXPECT_EQ(write(to_child[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  send(answers);
  const std::string pause = "HIT ENTER TO CONTINUE";
  std::size_t pauses_answered = 1;  // the banner pause, in the answers
  while (!run.interrupted) {
    pollfd p{from_child[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) {
      ADD_FAILURE() << "the program neither paused nor ended:\n" << run.screen;
      kill(child, SIGKILL);
      break;
    }
    char buffer[4096];
    ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n <= 0) break;  // the program ended
    run.screen.append(buffer, static_cast<std::size_t>(n));
    std::size_t pauses = 0;
    for (std::size_t k = run.screen.find(pause); k != std::string::npos;
         k = run.screen.find(pause, k + 1)) {
      ++pauses;
    }
    if (pauses <= pauses_answered) continue;
    pauses_answered = pauses;
    if (interrupt_now(run.screen)) {
      kill(child, SIGINT);
      run.interrupted = true;
    } else {
      send("\n");
    }
  }
  close(to_child[1]);
  EXPECT_EQ(waitpid(child, &run.status, 0), child);
  close(from_child[0]);
  return run;
}

std::vector<std::string> WorkingFolderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Ctrl-C at the last pause, after "ANALYSIS IS COMPLETE" is on the screen:
// the finished report is already in place and no temporary file is left.
TEST(ConsoleReportFile, IsInPlaceBeforeTheLastPause) {
  ScratchFolder scratch;
  scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  scratch.Write("report.out", "OLD REPORT\r\n");
  InterruptedRun run = InterruptAtAPause(RunEarthAnswers("report.out"), [&](const std::string& s) {
    return s.find("ANALYSIS IS COMPLETE") != std::string::npos &&
           scratch.Read("report.out").find("ANALYSIS IS COMPLETE") != std::string::npos;
  });
  ASSERT_TRUE(run.interrupted) << "the report was not in place at the last pause:\n" << run.screen;
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT) << run.status;
  const std::string report = scratch.Read("report.out");
  EXPECT_EQ(report.rfind(" VORLAN DAMBREAK MODEL", 0), 0u);
  EXPECT_NE(report.find("ANALYSIS IS COMPLETE"), std::string::npos);
  EXPECT_EQ(WorkingFolderNames(), (std::vector<std::string>{"earth.dat", "report.out"}));
}

// Ctrl-C at the first pause after the report file was chosen, while its
// temporary file is being written: the old report stays and the temporary
// goes.
TEST(ConsoleReportFile, InterruptedRunKeepsTheOldReportAndLeavesNoTemporary) {
  ScratchFolder scratch;
  scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  scratch.Write("report.out", "OLD REPORT\r\n");
  InterruptedRun run = InterruptAtAPause(RunEarthAnswers("report.out"), [&](const std::string&) {
    EXPECT_EQ(WorkingFolderNames().size(), 3u) << "the report's temporary file is there";
    return true;
  });
  ASSERT_TRUE(run.interrupted) << run.screen;
  EXPECT_TRUE(WIFSIGNALED(run.status) && WTERMSIG(run.status) == SIGINT) << run.status;
  EXPECT_EQ(scratch.Read("report.out"), "OLD REPORT\r\n");
  EXPECT_EQ(WorkingFolderNames(), (std::vector<std::string>{"earth.dat", "report.out"}));
}

// Without a desktop the plot screens are files in the working folder; one
// that cannot be written is named on the console.
TEST(ConsolePlotScreens, ThatCannotBeWrittenAreNamed) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  ScratchFolder scratch;
  scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  std::filesystem::create_directory("flumex-screen0-poi.png");
  std::istringstream in("\nN\nY\nearth.dat\nY\nN\nY\n" + std::string(8, '\n'));
  std::ostringstream out;
  Console console(in, out, /*echo_ends_line=*/false);
  CatalogServices builtin;
  std::ostringstream notices;
  ViewerPlots plots(console, notices);
  EXPECT_EQ(RunProgram(console, builtin, plots), 0);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_NE(out.str().find("\n*** cannot write ./flumex-screen0-poi.png: Is a directory\n"),
            std::string::npos)
      << out.str().substr(out.str().size() - 400);
  EXPECT_TRUE(std::filesystem::exists("flumex-screen1-water-surface.png"));
}

// Without a desktop the working folder holds the screens of the last run
// only: a viewer ended at its first screen leaves none of an earlier run's
// other screens or charts, says which it removed beside the console (not in
// its transcript, which is that of a clean folder) and touches no other file.
TEST(ConsolePlotScreens, OfAnEarlierRunGoWhenTheViewerEndsEarly) {
  const char* display = std::getenv("DISPLAY");
  const std::string saved = display != nullptr ? display : "";
  unsetenv("DISPLAY");
  // The run's dialog and its four pauses, the viewer ended by ESC at its
  // first screen.
  const std::string typed = "\nN\nY\nearth.dat\nY\nN\nY\n\n\n\n\n\x1b" + std::string(8, '\n');
  const auto run = [&](std::string& transcript, std::string& said) {
    std::istringstream in(typed);
    std::ostringstream out, notices;
    Console console(in, out, /*echo_ends_line=*/false);
    CatalogServices builtin;
    ViewerPlots plots(console, notices);
    const int status = RunProgram(console, builtin, plots);
    // The transcript names the folder of the screens.
    transcript =
        std::regex_replace(out.str(), std::regex(std::filesystem::current_path().string()), "DIR");
    said = notices.str();
    return status;
  };
  std::string clean_transcript, clean_said;
  {
    ScratchFolder clean;
    clean.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
    run(clean_transcript, clean_said);
    EXPECT_EQ(clean_said, "");
    EXPECT_EQ(WorkingFolderNames(),
              (std::vector<std::string>{"earth.dat", "flumex-screen0-poi.png"}));
  }
  ScratchFolder scratch;
  scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  for (const char* old :
       {"flumex-screen0-poi.png", "flumex-screen2-peak-flow.png", "flumex-screen3-table-page2.png",
        "flumex-dynamic-peak-flow.png", "flumex-screen-notes.png", "notes.png"}) {
    scratch.Write(old, "an earlier file");
  }
  std::string transcript, said;
  run(transcript, said);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_EQ(transcript, clean_transcript);
  EXPECT_EQ(WorkingFolderNames(),
            (std::vector<std::string>{"earth.dat", "flumex-screen-notes.png",
                                      "flumex-screen0-poi.png", "notes.png"}));
  EXPECT_NE(scratch.Read("flumex-screen0-poi.png"), "an earlier file");
  EXPECT_EQ(said, "flumex: " + std::filesystem::current_path().string() +
                      ": removed 3 plot files of an earlier run: flumex-dynamic-peak-flow.png "
                      "flumex-screen2-peak-flow.png flumex-screen3-table-page2.png\n");
}

// "flumex run" with its real standard streams, in a child process whose
// standard output is the given file; standard error comes back.
struct CommandResult {
  int status = -1;
  std::string err;
};

CommandResult RunInChild(std::vector<std::string> args, const std::string& stdout_path) {
  CommandResult result;
  int from_child[2];
  if (pipe(from_child) != 0) return result;
  pid_t child = fork();
  if (child == 0) {
    int out = open(stdout_path.c_str(), O_WRONLY);
    if (out < 0) _exit(100);
    dup2(out, STDOUT_FILENO);
    dup2(from_child[1], STDERR_FILENO);
    close(from_child[0]);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    _exit(FlumexMain(static_cast<int>(args.size()), argv.data()));
  }
  close(from_child[1]);
  char buffer[4096];
  for (ssize_t n; (n = read(from_child[0], buffer, sizeof buffer)) > 0;) {
    result.err.append(buffer, static_cast<std::size_t>(n));
  }
  close(from_child[0]);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

TEST(RunCommandOutputs, StandardOutputThatCannotBeWrittenIsAnError) {
  CommandResult r = RunInChild({"flumex", "run", SourcePath("examples/earthdam.dat")}, "/dev/full");
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("standard output"), std::string::npos) << r.err;
}

// Messages that name the real fault, once: a plot folder that cannot be made
// (not each screen), a data set that cannot be read (not one that ends
// early), a data set named like an option (not a data set missing), the
// cause of standard output's failure, one message for a report that cannot
// be written.
TEST(RunCommandOutputs, MessagesNameTheRealFaultOnce) {
  const std::string earth = SourcePath("examples/earthdam.dat");
  struct Case {
    std::vector<std::string> args;
    std::string stdout_path;
    int status;
    std::string said, not_said;
    std::size_t lines;  // of standard error; 0: not counted
  };
  const Case cases[] = {
      {{"run", earth, "--plots", "/proc/flumex-plots/screens"},
       "/dev/null",
       3,
       "flumex: /proc/flumex-plots/screens: cannot make the folder (",
       ".png",
       1},
      {{"run", "/proc/self/mem"},
       "/dev/null",
       1,
       "/proc/self/mem:1: the data set cannot be read: read error after line 0 (",
       "ends after",
       0},
      {{"run", "-dam.dat"},
       "/dev/null",
       2,
       "flumex: run: -dam.dat is not an option of run; a file whose name begins with - is named "
       "./-dam.dat",
       "DATASET is required",
       1},
      {{"breach", earth}, "/dev/full", 1, "No space left on device", "", 1},
      {{"ensemble", earth, "--members", "10"}, "/dev/full", 1, "No space left on device", "", 1},
      {{"run", earth, "--report", "/dev/full"}, "/dev/null", 1, "No space left on device", "", 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.begin(), "flumex");
    const CommandResult r = RunInChild(args, c.stdout_path);
    const std::string name = c.args[0] + " " + c.args[1];
    EXPECT_EQ(r.status, c.status) << name << "\n" << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << name << "\n" << r.err;
    if (!c.not_said.empty()) {
      EXPECT_EQ(r.err.find(c.not_said), std::string::npos) << name << "\n" << r.err;
    }
    if (c.lines != 0) {
      EXPECT_EQ(static_cast<std::size_t>(std::count(r.err.begin(), r.err.end(), '\n')), c.lines)
          << name << "\n"
          << r.err;
    }
  }
}

// Special files named as the report are written where they are: a link
// keeps pointing at its target, a FIFO's reader gets the report, a device
// stays a device.
TEST(RunCommandOutputs, SpecialFilesAreWrittenInPlace) {
  ScratchFolder scratch;
  const std::string dataset = SourcePath("examples/earthdam.dat");
  const std::string expected =
      ReadFileBytes(SourcePath("run/testdata/earth_dam_long_valley.report"));
  std::ostringstream out, err;

  scratch.Write("target.out", "OLD\r\n");
  std::filesystem::create_symlink("target.out", scratch.Path("link.out"));
  EXPECT_EQ(RunCommand({dataset, scratch.Path("link.out"), ""}, out, err), 0) << err.str();
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.Path("link.out")));
  EXPECT_EQ(scratch.Read("target.out"), expected);

  ASSERT_EQ(mkfifo(scratch.Path("pipe.out").c_str(), 0600), 0);
  FifoReader reader(scratch.Path("pipe.out"));
  EXPECT_EQ(RunCommand({dataset, scratch.Path("pipe.out"), ""}, out, err), 0) << err.str();
  EXPECT_EQ(reader.Received(), expected);
  EXPECT_TRUE(std::filesystem::is_fifo(scratch.Path("pipe.out")));

  if (mknod(scratch.Path("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    EXPECT_EQ(RunCommand({dataset, scratch.Path("null"), ""}, out, err), 0) << err.str();
    EXPECT_TRUE(std::filesystem::is_character_file(scratch.Path("null")));
  } else {
    std::cout << "[ SKIPPED  ] the device case: cannot make a device node here (needs root)\n";
  }
  for (const std::string& name : WorkingFolderNames()) {
    EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
  }
}

TEST(RunCommandOutputs, FileThatCannotBeCompletedIsNamedWithItsCause) {
  ScratchFolder scratch;
  std::ostringstream out, err;
  EXPECT_EQ(RunCommand({SourcePath("examples/earthdam.dat"), "/dev/full", ""}, out, err), 1);
  EXPECT_NE(err.str().find("/dev/full"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("No space left on device"), std::string::npos) << err.str();
  EXPECT_EQ(err.str().find("the data set was not run"), std::string::npos) << err.str();
}

// No output may land on the data set being read, however it is spelled.
TEST(RunCommandOutputs, OutputsNamingTheDataSetAreRefused) {
  ScratchFolder scratch;
  const std::string original = ReadFileBytes(SourcePath("examples/earthdam.dat"));
  scratch.Write("x.dat", original);
  std::filesystem::create_symlink("x.dat", scratch.Path("link.dat"));
  for (const std::string& report :
       {scratch.Path("x.dat"), std::string("./x.dat"), scratch.Path("link.dat")}) {
    std::ostringstream out, err;
    EXPECT_EQ(RunCommand({scratch.Path("x.dat"), report, ""}, out, err), 1) << report;
    EXPECT_NE(err.str().find("is the data set being read"), std::string::npos) << err.str();
    EXPECT_TRUE(scratch.Read("x.dat") == original) << "the data set was overwritten";
  }
  // Every kind of output: the plots folder, the JSON and the CSV.
  for (std::string RunCommandOptions::*output :
       {&RunCommandOptions::plots_dir, &RunCommandOptions::json, &RunCommandOptions::csv,
        &RunCommandOptions::html}) {
    RunCommandOptions options(scratch.Path("x.dat"), "", "");
    options.*output = "./x.dat";
    std::ostringstream out, err;
    EXPECT_EQ(RunCommand(options, out, err), 1);
    EXPECT_NE(err.str().find("is the data set being read"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(scratch.Read("x.dat") == original) << "the data set was overwritten";
  }
}

// Two outputs on one file would leave only the one written last: the run
// is refused before anything is written, and the old file stays.
TEST(RunCommandOutputs, TwoOutputsNamingOneFileAreUsageErrors) {
  ScratchFolder scratch;
  const std::string dataset = SourcePath("examples/earthdam.dat");
  scratch.Write("old.out", "the old file");
  using Member = std::string RunCommandOptions::*;
  struct Case {
    Member first, second;
    const char* says;
  };
  const Case cases[] = {
      {&RunCommandOptions::report, &RunCommandOptions::json,
       "--report old.out and --json ./old.out"},
      {&RunCommandOptions::json, &RunCommandOptions::csv, "--json old.out and --csv ./old.out"},
      {&RunCommandOptions::csv, &RunCommandOptions::html, "--csv old.out and --html ./old.out"},
      {&RunCommandOptions::report, &RunCommandOptions::html,
       "--report old.out and --html ./old.out"},
      {&RunCommandOptions::plots_dir, &RunCommandOptions::report,
       "--report ./old.out and --plots old.out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    RunCommandOptions options(dataset, "", "");
    options.*c.first = "old.out";
    options.*c.second = "./old.out";
    std::ostringstream out, err;
    EXPECT_EQ(RunCommand(options, out, err), 2);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(scratch.Read("old.out"), "the old file");
  }
}

TEST(RunCommandOutputs, TheDocumentOnStandardOutputIsAUsageErrorAndMakesNoFileNamedDash) {
  ScratchFolder scratch;
  RunCommandOptions options(SourcePath("examples/earthdam.dat"), "", "");
  options.html = "-";
  std::ostringstream out, err;
  EXPECT_EQ(RunCommand(options, out, err), 2);
  EXPECT_NE(err.str().find("--html writes the document to a file"), std::string::npos) << err.str();
  EXPECT_EQ(out.str(), "");
  EXPECT_FALSE(std::filesystem::exists(scratch.Path("-")));
}

// The program run under the system tracer with the arguments, the calls
// that open, flush and rename files written to calls_path; false when the
// tracer cannot run here (or the program did not end with 0).
bool TraceFlumex(const std::string& arguments, const std::string& calls_path) {
  const std::string program =
      (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "flumex").string();
  // The leak checker of a sanitizer build cannot work under the tracer.
  const std::string command =
      "ASAN_OPTIONS=detect_leaks=0 strace -f -qq -e "
      "trace=openat,fsync,syncfs,rename,renameat,renameat2 -o " +
      calls_path + " " + program + " " + arguments + " > /dev/null 2>&1";
  return std::filesystem::exists(program) && std::system(command.c_str()) == 0;
}

// The order of the system calls that put a report in place, as the system
// tracer sees them: the temporary file is flushed to disk before it is
// renamed over the report, and the folder is flushed after the rename, so a
// power cut after the run cannot lose the report.
TEST(RunCommandOutputs, ReachesTheDiskBeforeItsNameAndTheFolderAfter) {
  ScratchFolder scratch;
  if (!TraceFlumex(
          "run " + SourcePath("examples/earthdam.dat") + " --report " + scratch.Path("out.txt"),
          scratch.Path("calls"))) {
    GTEST_SKIP() << "the system tracer (strace) cannot run here";
  }
  const std::vector<std::string> calls = testing::Lines(scratch.Read("calls"));
  const std::regex open_temp(
      R"re(openat\(.*"(.*out\.txt\.flumex-[0-9a-f]+\.tmp)".*O_CREAT.* = (\d+))re");
  const std::regex open_folder(R"re(openat\(.*O_DIRECTORY.* = (\d+))re");
  auto flushed = [](const std::string& call, const std::string& fd) {
    return std::regex_search(call, std::regex("fsync\\(" + fd + "\\)\\s*= 0"));
  };
  std::string temp, temp_fd, folder_fd;
  int step = 0;  // 1 temporary open, 2 flushed, 3 renamed, 4 folder open, 5 folder flushed
  for (const std::string& call : calls) {
    std::smatch m;
    if (step == 0 && std::regex_search(call, m, open_temp)) {
      temp = m[1];
      temp_fd = m[2];
      step = 1;
    } else if (step == 1 && flushed(call, temp_fd)) {
      step = 2;
    } else if (step == 2 && call.find("rename") != std::string::npos &&
               call.find(temp) != std::string::npos) {
      step = 3;
    } else if (step == 3 && std::regex_search(call, m, open_folder)) {
      folder_fd = m[1];
      step = 4;
    } else if (step == 4 && flushed(call, folder_fd)) {
      step = 5;
    } else if (step == 1 && call.find("rename") != std::string::npos) {
      ADD_FAILURE() << "renamed before the flush: " << call;
    }
  }
  EXPECT_EQ(step, 5) << scratch.Read("calls");
  EXPECT_EQ(scratch.Read("out.txt"),
            ReadFileBytes(SourcePath("run/testdata/earth_dam_long_valley.report")));
}

// A batch's order, as the tracer sees it: each dam's outputs are renamed
// into place without a flush of their own; one flush of the file system
// (syncfs) after them puts them on disk before the row file that marks the
// dam complete is renamed into place; a last flush follows the last row. A
// handful of flushes for the whole batch instead of two for every file.
TEST(BatchCommandOutputs, RowsFollowAFlushOfTheirDamsOutputsAndALastFlushFollowsThem) {
  ScratchFolder scratch;
  std::string arguments = "batch --json --jobs 2 --out " + scratch.Path("out");
  const char* dams[] = {"archdam", "earthdam", "gravity"};
  for (const char* dam : dams)
    arguments += " " + SourcePath(std::string("examples/") + dam + ".dat");
  if (!TraceFlumex(arguments, scratch.Path("calls"))) {
    GTEST_SKIP() << "the system tracer (strace) cannot run here";
  }
  // A call of one thread interrupted by another's is split in two lines,
  // "<unfinished ...>" and "<... resumed>": joined where it ended.
  std::vector<std::string> calls;
  std::map<std::string, std::string> unfinished;  // thread: the call's beginning
  for (const std::string& line : testing::Lines(scratch.Read("calls"))) {
    const std::string thread = line.substr(0, line.find(' '));
    if (const std::size_t cut = line.find(" <unfinished ...>"); cut != std::string::npos) {
      unfinished[thread] = line.substr(0, cut);
    } else if (const std::size_t resumed = line.find(" resumed>"); resumed != std::string::npos) {
      calls.push_back(unfinished[thread] + line.substr(resumed + 9));
    } else {
      calls.push_back(line);
    }
  }
  const std::regex renamed(R"re(rename.*\.tmp", .*"[^"]*/out/([^"/]+)"\)\s*= 0)re");
  const std::regex flushed_fs(R"re(syncfs\(\d+\)\s*= 0)re");
  std::map<std::string, std::size_t> renamed_at;  // file name: index of its rename
  std::vector<std::size_t> syncs;
  std::size_t fsyncs = 0;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    std::smatch m;
    if (std::regex_search(calls[k], m, renamed)) renamed_at[m[1]] = k;
    if (std::regex_search(calls[k], flushed_fs)) syncs.push_back(k);
    if (calls[k].find("fsync(") != std::string::npos) ++fsyncs;
  }
  ASSERT_FALSE(syncs.empty()) << scratch.Read("calls");
  std::size_t last_row = 0;
  for (const char* dam : dams) {
    const std::string name(dam);
    for (const std::string& file : {name + ".report", name + ".json", name + ".row.csv"}) {
      ASSERT_TRUE(renamed_at.count(file)) << file << "\n" << scratch.Read("calls");
    }
    const std::size_t row = renamed_at[name + ".row.csv"];
    last_row = std::max(last_row, row);
    const std::size_t outputs = std::max(renamed_at[name + ".report"], renamed_at[name + ".json"]);
    const bool flushed_between = std::any_of(syncs.begin(), syncs.end(),
                                             [&](std::size_t s) { return s > outputs && s < row; });
    EXPECT_TRUE(flushed_between) << name << ": its row came before a flush of its outputs\n"
                                 << scratch.Read("calls");
  }
  EXPECT_GT(syncs.back(), last_row) << "no flush after the last row\n" << scratch.Read("calls");
  // Only the summary is flushed on its own: its file and its folder.
  EXPECT_LE(fsyncs, 2u) << scratch.Read("calls");
}

}  // namespace
}  // namespace flumex
