// The message box of the plot screens and the number formatting of labels.
#include "plots/plot_canvas.h"

#include <cstdio>

namespace flumex {

// Measures the text in the label font, then draws fill, border and text in that order so the
// letters end up on top; the label font and colour 15 stay selected for the caller.
void ShowMessageBox(PlotCanvas& c, std::int32_t x, std::int32_t y, std::string_view text) {
  Graphics& g = c.g;
  g.ChooseFont(c.label_font);
  const std::int32_t A = g.FontAscent();
  const std::int32_t w = g.MeasureText(text);
  g.UseColor(4);
  g.UseFillPattern(c.monochrome ? kEmptyFill : kCheckerFill);
  g.DrawBox(BoxStyle::kFilled, x - 5, y + 20 - A, x + w + 5, y + 10);
  g.UseColor(2);
  g.DrawBox(BoxStyle::kBorder, x - 5, y + 20 - A, x + w + 7, y + 12);
  g.UseColor(14);
  g.MovePen(x, y);
  g.DrawLabel(text);
  g.UseColor(15);
}

// The format must consume exactly one double; text beyond 511 characters is cut off.
std::string FormatLabel(const char* format, float value) {
  char text[512];
  std::snprintf(text, sizeof text, format, static_cast<double>(value));
  return text;
}

}  // namespace flumex
