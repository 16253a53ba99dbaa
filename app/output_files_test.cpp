// Whole console runs whose report file cannot be written or is interrupted:
// the operator is told, and a finished report is never lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/program_entry.h"
#include "app/viewer_plots.h"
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
  ViewerPlots plots(console);
  EXPECT_EQ(RunProgram(console, builtin, plots), 0);
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  EXPECT_NE(out.str().find("\n*** cannot write ./flumex-screen0-poi.png: Is a directory\n"),
            std::string::npos)
      << out.str().substr(out.str().size() - 400);
  EXPECT_TRUE(std::filesystem::exists("flumex-screen1-water-surface.png"));
}

}  // namespace
}  // namespace flumex
