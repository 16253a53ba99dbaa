// A vector font in the Hershey text format (.jhf): one glyph per character
// from the blank upwards, each a set of strokes on a small integer grid.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace flumex {

struct GlyphPoint {
  std::int32_t x;  // units rightward from the glyph's centre line
  std::int32_t y;  // units downward from the cell's centre; the baseline is at +9
};

struct HersheyGlyph {
  std::int32_t left = 0;                         // left edge of the glyph's advance, in units
  std::int32_t right = 0;                        // right edge of the glyph's advance
  std::vector<std::vector<GlyphPoint>> strokes;  // pen-down polylines
};

class HersheyFont {
 public:
  // Grid of the format: a cell runs from -16 to +16 units, the baseline at +9.
  static constexpr std::int32_t kCellTop = -16;
  static constexpr std::int32_t kCellHeight = 32;
  static constexpr std::int32_t kBaseline = 9;

  // Reads the glyphs of a .jhf text; false (with a message) when the text is
  // not in that format or holds no glyph.
  bool Parse(std::string_view text, std::string& error);
  bool LoadFile(const std::string& path, std::string& error);

  // Glyph for a byte of code page 437 text; 0xB3 (a box-drawing vertical
  // line) is the vertical bar, bytes without a glyph are blanks or null.
  const HersheyGlyph* Glyph(unsigned char c) const;
  std::int32_t glyph_count() const { return count_; }

 private:
  static constexpr std::int32_t kFirstCode = 32;
  std::array<HersheyGlyph, 96> glyphs_{};
  std::int32_t count_ = 0;
};

}  // namespace flumex
