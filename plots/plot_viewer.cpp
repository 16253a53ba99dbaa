// The interactive cycle of the plot screens and the batch writer of screen
// files.
#include "plots/plot_viewer.h"

#include <memory>
#include <string>

#include "core/program.h"
#include "plots/plot_session.h"

namespace flumex {
namespace {

// Runs the plot screens in two ways over one PlotSession: paced by keys, or straight through for
// files. In both, Start comes first, each screen is drawn, flipped into view and presented under
// its name, and End closes the session. The page callback given to DrawScreen is where the two
// differ, since it decides whether a long table goes on. A failed start ends the program in the
// viewer but is returned as text by the batch writer.
constexpr std::int32_t kScreens = 4;

// Text mode: the cursor to a row of the text screen, rows counted from 1;
// column 0 (or 1) is the left edge.
void PlaceCursor(Console& console, std::int32_t row, std::int32_t column) {
  console.FinishLine();
  // Terminal columns count from 1, so column 0 is raised to 1: row 15, column 0 sends ESC[15;1H.
  console.Raw("\x1b[" + std::to_string(row) + ";" + std::to_string(column < 1 ? 1 : column) + "H");
}

// Text mode: the text at the cursor, as it stands.
void PrintText(Console& console, std::string_view text) {
  console.Raw(text);
  console.out().flush();
}

// Text-mode message of a failed start: the cursor at (row, column 0), the
// text, two key codes, then the program ends with status 1.
[[noreturn]] void FailStart(const PlotStartFailure& f, Console& console, KeySource& keys) {
  PlaceCursor(console, f.row, 0);
  PrintText(console, f.text);
  // An extended key supplies both codes at once, while ordinary keys have to be pressed twice.
  keys.ReadCode();
  keys.ReadCode();
  throw ProgramExit{1};
}

}  // namespace

std::int32_t ReadScreenKey(KeySource& keys, std::int32_t& screen) {
  std::int32_t code = keys.ReadCode();
  // Multiplying by 256 keeps scan codes clear of characters: Page Up has scan code 73, the code of
  // the letter I, and becomes 18688.
  if (code == kKeyExtended) code = keys.ReadCode() * 256;
  if (code == kKeyEscape) {
    screen = 0;
  } else if (code == kScanUp * 256 || code == kScanPageUp * 256) {
    screen = screen == 0 ? kScreens - 1 : screen - 1;
  } else {
    screen = screen == kScreens - 1 ? 0 : screen + 1;
  }
  return code;
}

void PlotViewer(const RunResults& results, PlotEnvironment& env) {
  Graphics g(env.adapter, env.fonts, env.mode_can_be_set);
  ConsoleKeys console_keys(env.console.in(), ConsoleKeys::TerminalFor(env.console.in()));
  PlotSession session(results, g, env.display);
  try {
    session.Start();
  } catch (const PlotStartFailure& f) {
    // The display may not have opened, so its keys are not used here.
    FailStart(f, env.console, env.keys != nullptr ? *env.keys : console_keys);
  }
  KeySource& keys = env.keys != nullptr             ? *env.keys
                    : env.display.Keys() != nullptr ? *env.display.Keys()
                                                    : console_keys;
  // Without a display the operator sees nothing of the screens but this.
  const std::string written_to = env.display.WrittenTo();
  if (!written_to.empty()) {
    env.console.WriteFree("THE PLOT SCREENS ARE WRITTEN AS PNG FILES (flumex-screen*.png) IN " +
                          written_to);
    env.console.WriteFree(
        "ANY KEY SHOWS THE NEXT SCREEN, UP ARROW OR PAGE UP THE ONE BEFORE, ESC ENDS THE PLOTS.");
    env.console.out().flush();
  }
  std::int32_t screen = 0;
  for (;;) {
    bool escaped = false;
    const bool finished = session.DrawScreen(screen, [&](std::int32_t page) {
      // Called at a page break inside a long table: the page so far is shown, and the key read
      // here only turns the page or ends the plots. It never changes the screen.
      session.Present(ScreenName(screen, page));
      std::int32_t code = keys.ReadCode();
      if (code == kKeyExtended) code = keys.ReadCode() * 256;
      escaped = code == kKeyEscape;
      return !escaped;
    });
    if (!finished && escaped) break;
    session.FlipPages();
    session.Present(ScreenName(screen, session.table_page()));
    // The key moves the screen number for the next pass; ESC leaves the loop before its reset to 0
    // is drawn.
    if (ReadScreenKey(keys, screen) == kKeyEscape) break;
  }
  session.End();
  if (console_keys.ended()) env.console.NoteInputEnded();
  ConsoleKeys::DiscardTyped(env.console.in());
}

void ShowPlotScreens(const RunResults& results, Console& console, const std::string& png_dir) {
  std::unique_ptr<Display> display = OpenPlotDisplay(png_dir);
  PlotEnvironment env(console, *display);
  PlotViewer(results, env);
}

bool DrawEveryScreen(const RunResults& results, Graphics& g, Display& display, std::string* error) {
  PlotSession session(results, g, display);
  try {
    session.Start();
  } catch (const PlotStartFailure& f) {
    // The leading blanks only indent the message on the text screen. A text of blanks alone is
    // kept whole.
    const std::size_t text = f.text.find_first_not_of(' ');
    if (error != nullptr) *error = f.text.substr(text == std::string::npos ? 0 : text);
    return false;
  }
  for (std::int32_t screen = 0; screen < kScreens; ++screen) {
    session.DrawScreen(screen, [&](std::int32_t page) {
      session.Present(ScreenName(screen, page));
      // With no operator to ask, the table always runs on to its last page.
      return true;
    });
    session.FlipPages();
    session.Present(ScreenName(screen, session.table_page()));
  }
  session.End();
  return true;
}

bool WritePlotScreens(const RunResults& results, const std::string& dir, AdapterProfile adapter,
                      std::string* error, FontPlaces fonts) {
  Graphics g(adapter, std::move(fonts));
  PngDisplay display(dir);
  if (!DrawEveryScreen(results, g, display, error)) return false;
  // A file that fails does not stop the drawing, so the failures are gathered only after the last
  // screen.
  if (!display.errors().empty()) {
    if (error != nullptr) {
      error->clear();
      for (const std::string& e : display.errors()) *error += (error->empty() ? "" : "; ") + e;
    }
    return false;
  }
  return true;
}

}  // namespace flumex
