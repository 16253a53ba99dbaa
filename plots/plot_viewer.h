// The plot viewer: after a flood run, the four result screens shown one at a
// time, paged with the keys until ESC; and the same screens written as PNG
// files without any window or key.
//
// Interactive use: ShowPlotScreens(results, session.console) picks the
// display itself: a window when a desktop is there (DISPLAY set and a window
// opens; keys are read from the window), otherwise every screen shown is
// written as flumex-<screen>.png in the current folder and keys come from
// the console. For other choices build a PlotEnvironment and call PlotViewer.
#pragma once

#include <string>

#include "core/console.h"
#include "plots/display.h"
#include "plots/display_modes.h"
#include "plots/graphics.h"
#include "plots/key_source.h"
#include "run/run_results.h"

namespace flumex {

struct PlotEnvironment {
  PlotEnvironment(Console& c, Display& d) : console(c), display(d) {}

  Console& console;  // text-mode messages; keys when the display has none
  Display& display;  // window, PNG files or memory
  // The adapter the display reports: the colour EGA-class adapter unless a
  // test or the operator asks for another.
  AdapterProfile adapter = AdapterProfile::kEgaColour;
  FontPlaces fonts;
  KeySource* keys = nullptr;    // overrides the display's and the console's keys
  bool mode_can_be_set = true;  // false stands for an adapter that refuses the mode
};

// Shows the screens until ESC and returns in text mode. When the plots cannot
// start, writes the reason on the text screen, waits for two key codes and
// ends the program with exit status 1 (throws ProgramExit{1}).
void PlotViewer(const RunResults& results, PlotEnvironment& env);

// PlotViewer on the display OpenPlotDisplay(png_dir) picks.
void ShowPlotScreens(const RunResults& results, Console& console, const std::string& png_dir = ".");

// Moves the current screen for a key read from `keys` and returns the key
// code (an extended key as its scan code times 256): ESC to screen 0, Up
// arrow or Page Up back, any other key forward, both ways round the four.
std::int32_t ReadScreenKey(KeySource& keys, std::int32_t& screen);

// Draws the four screens (and the further pages of a long results table)
// onto the display, each shown once under its name, in the order the screen
// files are written. False, with the reason, when the plots cannot start (no
// fonts, say).
bool DrawEveryScreen(const RunResults& results, Graphics& g, Display& display,
                     std::string* error = nullptr);

// Writes the four screens (and the further pages of a long results table) as
// DIR/flumex-screen0-poi.png ... DIR/flumex-screen3-table.png. False, with
// the reason, when the plots cannot start or files cannot be written (every
// file that failed named, separated by "; ").
bool WritePlotScreens(const RunResults& results, const std::string& dir,
                      AdapterProfile adapter = AdapterProfile::kEgaColour,
                      std::string* error = nullptr, FontPlaces fonts = {});

}  // namespace flumex
