// The adapter table of the plot viewer and the video modes of the graphics
// layer.
#include "plots/display_modes.h"

#include <array>

namespace flumex {
namespace {

// Mode 6 (CGA) and mode 17 (VGA two-colour) have a single video page; the
// others have two, so screens there are composed on the hidden page.
constexpr std::array<VideoMode, 5> kModes = {{
    {8, 720, 348, 2, 2},
    {6, 640, 200, 2, 1},
    {15, 640, 350, 2, 2},
    {16, 640, 350, 16, 2},
    {17, 640, 480, 2, 1},
}};

// Label font of the adapters below except the CGA, whose 200-line screen gets a smaller one.
constexpr std::string_view kModern12 = "t'modern'h12w6b";

}  // namespace

// Leaves mode unchanged when the number is not in the table.
bool FindVideoMode(std::int32_t number, VideoMode& mode) {
  for (const VideoMode& m : kModes) {
    if (m.number == number) {
      mode = m;
      return true;
    }
  }
  return false;
}

// Leaves choice unchanged when it returns false. The monitor matters only for EGA and MCGA; the
// other adapters have one choice each.
bool ChooseMode(Adapter adapter, bool monochrome_monitor, ModeChoice& choice) {
  switch (adapter) {
    case Adapter::kHercules:
      // The rows of kModes are picked by position here, so reordering that table would change the
      // mode of an adapter.
      choice = {kModes[0], true, "t'roman'h30w20b", kModern12};
      return true;
    case Adapter::kCga:
      choice = {kModes[1], true, "t'roman'h20w10b", "t'modern'h10w5b"};
      return true;
    case Adapter::kEga:
    case Adapter::kMcga:
      if (monochrome_monitor) {
        choice = {kModes[2], true, "t'roman'h30w10b", kModern12};
      } else {
        choice = {kModes[3], false, "t'roman'h30w10b", kModern12};
      }
      return true;
    // Uses the two-colour 640 x 480 mode, so monochrome is true even though
    // ProfileMonochromeMonitor says false for this profile. The flag follows the mode, not the
    // monitor.
    case Adapter::kVga:
      choice = {kModes[4], true, "t'roman'h30w15b", kModern12};
      return true;
    case Adapter::kOther:
      break;
  }
  return false;
}

// EGA stands for MCGA as well; no profile maps to kMcga, and ChooseMode treats the two alike.
Adapter ProfileAdapter(AdapterProfile profile) {
  switch (profile) {
    case AdapterProfile::kHercules:
      return Adapter::kHercules;
    case AdapterProfile::kCga:
      return Adapter::kCga;
    case AdapterProfile::kEgaMono:
    case AdapterProfile::kEgaColour:
      return Adapter::kEga;
    case AdapterProfile::kVga:
      return Adapter::kVga;
    case AdapterProfile::kOther:
      break;
  }
  return Adapter::kOther;
}

bool ProfileMonochromeMonitor(AdapterProfile profile) {
  return profile == AdapterProfile::kHercules || profile == AdapterProfile::kEgaMono;
}

// The views refer to string literals, so they stay valid for the whole run.
std::string_view ProfileName(AdapterProfile profile) {
  switch (profile) {
    case AdapterProfile::kHercules:
      return "hercules";
    case AdapterProfile::kCga:
      return "cga";
    case AdapterProfile::kEgaMono:
      return "ega-mono";
    case AdapterProfile::kEgaColour:
      return "ega";
    case AdapterProfile::kVga:
      return "vga";
    case AdapterProfile::kOther:
      break;
  }
  return "other";
}

}  // namespace flumex
