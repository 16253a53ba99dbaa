// Arrowheads and dimension lines of the point-of-interest drawings.
#pragma once

#include <cstdint>

#include "plots/graphics.h"

namespace flumex {

enum class ArrowDirection { kUp, kDown, kLeft, kRight };

// s is the arm length; the tip stands one pixel inside (x, y).
void DrawArrowhead(Graphics& g, std::int32_t x, std::int32_t y, std::int32_t s,
                   ArrowDirection direction);
// y1 above y2: a line with end bars and arrowheads pointing at both ends.
void DrawVerticalDimension(Graphics& g, std::int32_t x, std::int32_t y1, std::int32_t y2,
                           std::int32_t s);
// x1 left of x2.
void DrawHorizontalDimension(Graphics& g, std::int32_t x1, std::int32_t x2, std::int32_t y,
                             std::int32_t s);

}  // namespace flumex
