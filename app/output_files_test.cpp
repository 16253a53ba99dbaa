// Whole console runs whose report file cannot be written or is interrupted:
// the operator is told, and a finished report is never lost.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>

#include "app/program_entry.h"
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

// Ctrl-C at the last pause, after "ANALYSIS IS COMPLETE" is on the screen:
// the finished report is already in place and no temporary file is left.
TEST(ConsoleReportFile, IsInPlaceBeforeTheLastPause) {
  ScratchFolder scratch;
  scratch.Write("earth.dat", ReadFileBytes(SourcePath("examples/earthdam.dat")));
  scratch.Write("report.out", "OLD REPORT\r\n");
  int to_child[2];
  int from_child[2];
  ASSERT_EQ(pipe(to_child), 0);
  ASSERT_EQ(pipe(from_child), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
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
    ASSERT_EQ(write(to_child[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
  };
  send(RunEarthAnswers("report.out"));
  // Each pause waits for a line: answer it until the report is in place.
  const std::string pause = "HIT ENTER TO CONTINUE";
  std::string seen;
  std::size_t pauses_answered = 1;  // the banner pause, answered above
  bool interrupted = false;
  while (!interrupted) {
    pollfd p{from_child[0], POLLIN, 0};
    if (poll(&p, 1, 10000) <= 0) {
      ADD_FAILURE() << "the program neither paused nor ended:\n" << seen;
      break;
    }
    char buffer[4096];
    ssize_t n = read(from_child[0], buffer, sizeof buffer);
    if (n <= 0) {
      ADD_FAILURE() << "the program ended before its last pause:\n" << seen;
      break;
    }
    seen.append(buffer, static_cast<std::size_t>(n));
    std::size_t pauses = 0;
    for (std::size_t k = seen.find(pause); k != std::string::npos; k = seen.find(pause, k + 1)) {
      ++pauses;
    }
    if (pauses <= pauses_answered) continue;
    pauses_answered = pauses;
    if (seen.find("ANALYSIS IS COMPLETE") != std::string::npos &&
        scratch.Read("report.out").find("ANALYSIS IS COMPLETE") != std::string::npos) {
      kill(child, SIGINT);
      interrupted = true;
    } else {
      send("\n");
    }
  }
  close(to_child[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(from_child[0]);
  ASSERT_TRUE(interrupted);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
  const std::string report = scratch.Read("report.out");
  EXPECT_EQ(report.rfind(" VORLAN DAMBREAK MODEL", 0), 0u);
  EXPECT_NE(report.find("ANALYSIS IS COMPLETE"), std::string::npos);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"earth.dat", "report.out"}));
}

}  // namespace
}  // namespace flumex
