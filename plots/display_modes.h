// The display adapters the plots know, and for each the video mode, screen
// size, colours, pages and fonts the plot viewer uses on it.
#pragma once

#include <cstdint>
#include <string_view>

namespace flumex {

// What the display reports as its adapter and monitor.
enum class AdapterProfile {
  kHercules,   // 720 x 348, two colours
  kCga,        // 640 x 200, two colours
  kEgaMono,    // EGA or MCGA with a monochrome monitor: 640 x 350
  kEgaColour,  // EGA or MCGA with a colour monitor: 640 x 350, 16 colours
  kVga,        // 640 x 480, two colours
  kOther,      // an adapter the plots cannot use
};

enum class Adapter { kHercules, kCga, kEga, kMcga, kVga, kOther };

// One graphics mode of the drawing surface.
struct VideoMode {
  std::int32_t number;   // mode number asked for by the viewer
  std::int32_t width;    // pixels
  std::int32_t height;   // pixels
  std::int32_t colours;  // 2 or 16
  std::int32_t pages;    // video pages
};

// The viewer's choice for one adapter: mode, monochrome flag and fonts.
struct ModeChoice {
  VideoMode mode;
  bool monochrome;
  std::string_view title_font;
  std::string_view label_font;
};

// The viewer's mode and fonts for the adapter and monitor the display
// reports; false for an adapter the plots cannot use.
bool ChooseMode(Adapter adapter, bool monochrome_monitor, ModeChoice& choice);

// The mode with the given number, when the graphics layer has it.
bool FindVideoMode(std::int32_t number, VideoMode& mode);

// The adapter and monitor a profile reports.
Adapter ProfileAdapter(AdapterProfile profile);
bool ProfileMonochromeMonitor(AdapterProfile profile);

// Short lower-case name ("hercules", "cga", "ega-mono", "ega", "vga", "other").
std::string_view ProfileName(AdapterProfile profile);

}  // namespace flumex
