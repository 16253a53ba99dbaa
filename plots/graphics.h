// The drawing surface of the plot screens: an in-memory indexed-colour
// framebuffer with video pages, pen lines, boxes, arcs, fills, saved blocks,
// a palette and vector fonts, in the terms the screens draw with.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "plots/display_modes.h"
#include "plots/hershey_font.h"

namespace flumex {

using FillPattern = std::array<std::uint8_t, 8>;  // first byte the top row, bit 7 leftmost

inline constexpr FillPattern kEmptyFill = {0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr FillPattern kSolidFill = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
inline constexpr FillPattern kCheckerFill = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
inline constexpr FillPattern kSpeckleFill = {0xAA, 0x44, 0xAA, 0x11, 0xAA, 0x44, 0xAA, 0x11};

struct Rgb6 {
  std::uint8_t r, g, b;  // 0 to 63 each
};
using Palette16 = std::array<Rgb6, 16>;

// The sixteen colours of the plot screens.
extern const Palette16 kPlotPalette;

enum class BoxStyle { kBorder, kFilled };
enum class ClearWhat { kScreen, kViewport };
enum class TextDirection { kRight, kUp };

struct DisplayInfo {
  std::int32_t width = 0;  // pixels; 0 in text mode
  std::int32_t height = 0;
  std::int32_t pages = 0;
  std::int32_t colours = 0;
  std::int32_t mode = -1;  // -1: the text mode the program started in
  Adapter adapter = Adapter::kOther;
  bool monochrome_monitor = false;
};

// A saved rectangle of pixels, pasted back as it was.
struct ImageBlock {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // colour indices, row by row
};

// One shown picture: colour indices and the colours they stand for.
struct Frame {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> pixels;  // row by row
  std::vector<Rgb6> palette;         // one entry per colour of the mode
};

// Where fonts are looked for: the font file pattern is matched in
// search_dir, then the vector fonts installed on the machine are added.
struct FontPlaces {
  std::string search_dir = ".";
  std::string installed_dir = "/usr/share/hershey-fonts";
};

class Graphics {
 public:
  // mode_can_be_set = false stands for an adapter that refuses every mode.
  explicit Graphics(AdapterProfile profile, FontPlaces places = {}, bool mode_can_be_set = true);

  // Display.
  DisplayInfo QueryDisplay() const;
  std::int32_t SelectMode(std::int32_t mode);  // nonzero on success; -1 the text mode
  void DrawOnPage(std::int32_t page);
  void ShowPage(std::int32_t page);
  void LoadPalette(const Palette16& palette);

  // Drawing state. A colour above the mode's highest is the highest.
  void UseColor(std::int32_t index);
  void UseBackground(std::int32_t index);
  void UseLinePattern(std::uint16_t mask);  // 0xFFFF solid; bit 15 is the first pixel
  void UseFillPattern(const FillPattern& pattern);

  // Shapes. Coordinates are relative to the view origin; nothing is drawn
  // outside the viewport.
  void ClearArea(ClearWhat what);
  void ClipTo(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void ShiftOrigin(std::int32_t x, std::int32_t y);
  void MovePen(std::int32_t x, std::int32_t y);
  void DrawLineTo(std::int32_t x, std::int32_t y);
  void DrawBox(BoxStyle style, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
  void DrawEllipseArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                      std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4);
  void FillRegion(std::int32_t x, std::int32_t y, std::int32_t boundary);
  std::int32_t BlockSize(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) const;
  void SaveBlock(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                 ImageBlock& block) const;
  void PasteBlock(std::int32_t x, std::int32_t y, const ImageBlock& block);

  // Fonts and text. The pattern is matched without regard to case.
  std::int32_t LoadFontFiles(std::string_view pattern);  // fonts registered, negative on failure
  void DropFonts();
  std::int32_t ChooseFont(
      std::string_view options);  // 0 when a font is selected, negative otherwise
  std::int32_t MeasureText(std::string_view text) const;
  std::int32_t FontAscent() const;
  void DrawLabel(std::string_view text);  // the pen is the text's top-left; moves past the text

  // Text in a font of the caller's, h and w in pixels as in the font options;
  // kUp reads upward with (x, y) the bottom-left of the cell.
  void DrawText(const HersheyFont& font, float h, float w, std::int32_t x, std::int32_t y,
                std::string_view text, TextDirection direction);
  static std::int32_t TextWidth(const HersheyFont& font, float w, std::string_view text);
  // The installed sans-serif face, for drawings that do not use the
  // registered fonts (the charts); null when it cannot be read.
  const HersheyFont* BuiltinFont();

  // Reading back.
  std::uint8_t PixelAt(std::int32_t page, std::int32_t x, std::int32_t y) const;  // physical
  Frame PageFrame(std::int32_t page) const;
  Frame ShownFrame() const { return PageFrame(shown_page_); }
  AdapterProfile profile() const { return profile_; }
  std::int32_t shown_page() const { return shown_page_; }
  std::int32_t drawing_page() const { return drawing_page_; }
  std::int32_t colour_max() const { return mode_.colours - 1; }
  std::int32_t pen_x() const { return pen_x_; }
  std::int32_t pen_y() const { return pen_y_; }

 private:
  struct RegisteredFont {
    std::string name;  // typeface, lower case
    std::shared_ptr<const HersheyFont> font;
  };

  bool InView(std::int32_t px, std::int32_t py) const;
  void Plot(std::int32_t px, std::int32_t py);  // physical, clipped, current colour
  void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool patterned);
  std::uint8_t* DrawingPixels();
  bool RegisterFontFile(const std::string& path, std::string name);

  AdapterProfile profile_;
  FontPlaces places_;
  bool mode_can_be_set_;
  VideoMode mode_{-1, 0, 0, 2, 0};
  std::vector<std::vector<std::uint8_t>> pages_;
  Palette16 palette_{};
  std::int32_t drawing_page_ = 0;
  std::int32_t shown_page_ = 0;
  std::uint8_t colour_ = 0;
  std::uint8_t background_ = 0;
  std::uint16_t line_pattern_ = 0xFFFF;
  std::int32_t pattern_bit_ = 0;  // position in the line pattern, carried along a pen path
  FillPattern fill_ = kSolidFill;
  std::int32_t clip_x1_ = 0, clip_y1_ = 0, clip_x2_ = -1, clip_y2_ = -1;  // physical, inclusive
  std::int32_t origin_x_ = 0, origin_y_ = 0;
  std::int32_t pen_x_ = 0, pen_y_ = 0;  // view coordinates
  std::vector<RegisteredFont> fonts_;
  std::shared_ptr<const HersheyFont> font_;  // the chosen font, null when none
  float font_h_ = 0, font_w_ = 0;
  std::shared_ptr<const HersheyFont> builtin_;
  bool builtin_tried_ = false;
};

// A coordinate from a real: truncated toward zero, held within a range that
// keeps all drawing arithmetic exact (NaN counts as 0).
std::int32_t ToCoord(float v);

}  // namespace flumex
