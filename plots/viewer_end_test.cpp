// How the plot viewer ends besides ESC: Ctrl-D (byte 4 in raw mode) and the
// end of the console's input, noted for the stop line; and what it says when
// the screens go to files instead of a display.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/program.h"
#include "plots/plot_test_fixture.h"
#include "plots/plot_viewer.h"

namespace flumex {
namespace {

TEST(ConsoleKeys, CtrlDAndAnInputAlreadyEndedEndTheKeys) {
  {
    std::istringstream in(
        "a\x04"
        "b");
    ConsoleKeys keys(in);
    EXPECT_EQ(keys.ReadCode(), 'a');
    EXPECT_FALSE(keys.ended());
    EXPECT_EQ(keys.ReadCode(), kKeyEscape);
    EXPECT_TRUE(keys.ended());
    EXPECT_EQ(keys.ReadCode(), kKeyEscape);  // nothing after Ctrl-D is read
  }
  {
    // A question met the end of the input before the viewer started.
    std::istringstream in("N\n");
    std::string line;
    std::getline(in, line);
    std::getline(in, line);
    ConsoleKeys keys(in);
    EXPECT_TRUE(keys.ended());
    EXPECT_EQ(keys.ReadCode(), kKeyEscape);
  }
}

TEST(PlotViewer, CtrlDOrTheEndOfConsoleInputEndsTheViewerAndIsNoted) {
  const struct {
    const char* what;
    std::string typed;
    bool end_first;  // the console's input ended before the viewer
    std::vector<std::string> shown;
    bool noted;
  } cases[] = {
      {"Page Down, then Ctrl-D",
       "\x1b[6~\x04\x1b[6~",
       false,
       {"screen0-poi", "screen1-water-surface"},
       true},
      {"the input ended at a question before", "\x1b[6~", true, {"screen0-poi"}, true},
      {"the input ends in the viewer",
       "\x1b[6~",
       false,
       {"screen0-poi", "screen1-water-surface"},
       true},
      {"ESC", "\x1b\x1b[6~", false, {"screen0-poi"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.typed);
    std::ostringstream out;
    Console console(in, out, false);
    if (c.end_first) {
      std::string all;
      while (console.ReadLine(all)) {
      }
    }
    MemoryDisplay display;
    PlotEnvironment env(console, display);
    PlotViewer(testing::EarthDamValley(), env);
    std::vector<std::string> names;
    for (const auto& s : display.shown) names.push_back(s.name);
    EXPECT_EQ(names, c.shown);
    EXPECT_EQ(console.input_ended(), c.noted);
    // The stop line follows one line saying why.
    try {
      StopProgram(console);
    } catch (const ProgramExit&) {
    }
    const std::string said = out.str();
    EXPECT_EQ(said.find("Console input ended.\r\nStop - Program terminated.") != std::string::npos,
              c.noted)
        << said;
  }
}

TEST(PlotViewer, WithoutADisplayItSaysOnceWhereTheScreensGoAndWhichKeysPageThem) {
  const std::filesystem::path dir = testing::TempDir("said-once");
  std::istringstream in("\x1b[6~\x1b[6~\x1b[5~\x1b");
  std::ostringstream out;
  Console console(in, out, false);
  PngDisplay display(dir.string());
  PlotEnvironment env(console, display);
  PlotViewer(testing::EarthDamValley(), env);
  EXPECT_EQ(display.files_written().size(), 4u);
  const std::string said = out.str();
  const std::string where = "THE PLOT SCREENS ARE WRITTEN AS PNG FILES (flumex-screen*.png) IN " +
                            std::filesystem::absolute(dir).lexically_normal().string() + "\n";
  const std::string keys =
      "ANY KEY SHOWS THE NEXT SCREEN, UP ARROW OR PAGE UP THE ONE BEFORE, ESC ENDS THE PLOTS.";
  EXPECT_EQ(said, where + keys) << said;
  std::filesystem::remove_all(dir);
}

// Keys typed on the terminal while the window had the focus are thrown away
// when the viewer ends, instead of reaching the shell. Run in a child whose
// standard input is a pseudo-terminal with keys waiting on it; the exit
// status says what happened.
int DiscardOnAPseudoTerminal() {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return 2;
  const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (slave < 0 || dup2(slave, STDIN_FILENO) < 0) return 3;
  if (write(master, "jjj\n", 4) != 4) return 4;
  pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 1000) != 1) return 5;  // the keys wait to be read
  // The viewer reads its keys from the window (here a script): the keys on
  // the terminal stay unread until it ends.
  std::ostringstream out;
  Console console(std::cin, out, true);
  MemoryDisplay display;
  PlotEnvironment env(console, display);
  ScriptedKeys window_keys({kKeyEscape});
  env.keys = &window_keys;
  PlotViewer(testing::EarthDamValley(), env);
  return poll(&p, 1, 100) == 0 ? 0 : 1;
}

TEST(PlotViewer, KeysLeftOnTheTerminalAreDiscardedAtTheEnd) {
  EXPECT_EXIT(_exit(DiscardOnAPseudoTerminal()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace flumex
