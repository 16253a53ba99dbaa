// Arrowheads and dimension lines, each bar and line a pen move and a line.
#include "plots/dimension_lines.h"

namespace flumex {

// Draws open arrowheads and builds dimension lines from them: a main line, a short bar across each
// end, and a head just inside each bar. Each stroke starts with its own pen move, so nothing
// depends on where the pen stood before, though the pen is left at the end of the last stroke.
// Colour and line pattern are whatever the surface holds.
void DrawArrowhead(Graphics& g, std::int32_t x, std::int32_t y, std::int32_t s,
                   ArrowDirection direction) {
  switch (direction) {
    case ArrowDirection::kUp:
      // With x = 10, y = 20 and s = 3 the pen goes from (7, 24) to the tip (10, 21) and on to (13,
      // 24).
      g.MovePen(x - s, y + 1 + s);
      g.DrawLineTo(x, y + 1);
      g.DrawLineTo(x + s, y + 1 + s);
      break;
    case ArrowDirection::kDown:
      g.MovePen(x - s, y - 1 - s);
      g.DrawLineTo(x, y - 1);
      g.DrawLineTo(x + s, y - 1 - s);
      break;
    case ArrowDirection::kLeft:
      g.MovePen(x + 1 + s, y - s);
      g.DrawLineTo(x + 1, y);
      g.DrawLineTo(x + 1 + s, y + s);
      break;
    case ArrowDirection::kRight:
      g.MovePen(x - 1 - s, y - s);
      g.DrawLineTo(x - 1, y);
      g.DrawLineTo(x - 1 - s, y + s);
      break;
  }
}

void DrawVerticalDimension(Graphics& g, std::int32_t x, std::int32_t y1, std::int32_t y2,
                           std::int32_t s) {
  g.MovePen(x, y1);
  g.DrawLineTo(x, y2);
  g.MovePen(x - s, y1);
  g.DrawLineTo(x + s, y1);
  g.MovePen(x - s, y2);
  g.DrawLineTo(x + s, y2);
  // The heads sit at y1 + 1 and y2 - 1, clear of the bars.
  DrawArrowhead(g, x, y1, s, ArrowDirection::kUp);
  DrawArrowhead(g, x, y2, s, ArrowDirection::kDown);
}

void DrawHorizontalDimension(Graphics& g, std::int32_t x1, std::int32_t x2, std::int32_t y,
                             std::int32_t s) {
  g.MovePen(x1, y);
  g.DrawLineTo(x2, y);
  g.MovePen(x1, y - s);
  g.DrawLineTo(x1, y + s);
  g.MovePen(x2, y - s);
  g.DrawLineTo(x2, y + s);
  DrawArrowhead(g, x1, y, s, ArrowDirection::kLeft);
  DrawArrowhead(g, x2, y, s, ArrowDirection::kRight);
}

}  // namespace flumex
