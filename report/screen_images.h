// The classic plot screens of a flood run as PNG images held in memory, for
// embedding in the flood report document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plots/display.h"
#include "plots/display_modes.h"
#include "plots/graphics.h"
#include "run/run_results.h"

namespace flumex {

struct ScreenImage {
  std::string name;         // "screen0-poi", ..., "screen3-table-page2"
  std::int32_t width = 0;   // pixels
  std::int32_t height = 0;  // pixels
  std::string png;          // the PNG file's bytes
};

// The four screens (and the further pages of a long results table) in the
// order the batch writer writes them as files. False, with the reason, when
// the plots cannot start (no fonts, say) or a screen cannot be encoded.
bool DrawScreenImages(const RunResults& results, std::vector<ScreenImage>& images,
                      std::string* error, AdapterProfile adapter = AdapterProfile::kEgaColour,
                      FontPlaces fonts = {});

}  // namespace flumex
