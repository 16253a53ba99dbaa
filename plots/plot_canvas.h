// What every plot screen draws with: the drawing surface, its size, the
// monochrome flag, the fonts of the mode and the saved water-surface marker.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "plots/graphics.h"

namespace flumex {

struct PlotCanvas {
  explicit PlotCanvas(Graphics& graphics) : g(graphics) {}

  Graphics& g;
  std::int32_t W = 0;  // screen width, pixels
  std::int32_t H = 0;  // screen height, pixels
  bool monochrome = false;
  std::string title_font;
  std::string label_font;
  std::string table_font;
  ImageBlock marker;  // 5 x 5 downward triangle
};

// Text in a filled, bordered box, drawn in the label font; the box stays
// unfilled on monochrome screens.
void ShowMessageBox(PlotCanvas& c, std::int32_t x, std::int32_t y, std::string_view text);

// printf-style text of one real for the screen labels ("%7.2f ft").
std::string FormatLabel(const char* format, float value);

}  // namespace flumex
