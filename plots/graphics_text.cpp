// Font registration, font choice and vector text on the drawing surface.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "plots/graphics.h"

namespace flumex {
namespace {

// The installed faces that stand for the typefaces the screens ask for.
struct InstalledFace {
  // Compared with the lowered name from the font options, so it must be written in lower case
  // here.
  std::string_view name;
  std::string_view file;
};
constexpr InstalledFace kInstalledFaces[] = {
    {"roman", "timesr.jhf"},
    {"modern", "futural.jhf"},
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// plain char can hold for bytes above 127.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return r;
}

// '*' any run of characters, '?' any one character, case ignored.
bool GlobMatch(std::string_view pattern, std::string_view name) {
  // On a mismatch the last '*' takes one more character and matching resumes after it. With
  // "*.fon" and "a.b.fon" the first dot matches, 'b' fails against 'f', and the star grows until
  // it covers "a.b". star is the position of that '*', mark the end of its run in the name.
  std::size_t p = 0, n = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// Halves go up on both sides of zero, 2.5 to 3 and -2.5 to -2, so shapes do not bunch up around 0
// as they would by truncation. ToCoord then only limits the range.
std::int32_t RoundToPixel(float v) {
  return ToCoord(std::floor(v + 0.5f));
}

}  // namespace

// A font joins the list only after it has loaded, so a failed file leaves fonts_ unchanged. The
// error text is dropped.
bool Graphics::RegisterFontFile(const std::string& path, std::string name) {
  auto font = std::make_shared<HersheyFont>();
  std::string error;
  if (!font->LoadFile(path, error)) return false;
  fonts_.push_back({std::move(name), std::move(font)});
  return true;
}

std::int32_t Graphics::LoadFontFiles(std::string_view pattern) {
  // Only the list is emptied. A font already chosen lives on through font_ until another is chosen
  // or DropFonts is called.
  fonts_.clear();
  std::error_code ec;
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(places_.search_dir, ec)) {
    std::error_code fec;
    if (entry.is_regular_file(fec) && GlobMatch(pattern, entry.path().filename().string())) {
      found.push_back(entry.path());
    }
  }
  // Directory order is unspecified. Sorting fixes which font comes first, and that one is the
  // best-fit fallback. Files found here also precede the installed faces, so they win when names
  // are equal.
  std::sort(found.begin(), found.end());
  for (const auto& path : found) RegisterFontFile(path.string(), Lower(path.stem().string()));
  for (const InstalledFace& face : kInstalledFaces) {
    RegisterFontFile((std::filesystem::path(places_.installed_dir) / face.file).string(),
                     std::string(face.name));
  }
  if (fonts_.empty()) return -1;
  return static_cast<std::int32_t>(fonts_.size());
}

void Graphics::DropFonts() {
  fonts_.clear();
  font_.reset();
}

// Options: t'name' the typeface, hN the cell height and wN the character
// width in pixels, b the best fit: without it an unknown typeface fails.
std::int32_t Graphics::ChooseFont(std::string_view options) {
  // For example "t'Modern'h12w8b" gives face "modern", height 12, width 8 and best fit.
  std::string face;
  float h = 16, w = 0;
  bool best_fit = false;
  for (std::size_t i = 0; i < options.size();) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(options[i])));
    if (c == 't' && i + 1 < options.size() && options[i + 1] == '\'') {
      std::size_t end = options.find('\'', i + 2);
      // A name without its closing quote runs to the end of the options, and the index then passes
      // the end and stops the loop.
      if (end == std::string_view::npos) end = options.size();
      face = Lower(options.substr(i + 2, end - i - 2));
      i = end + 1;
    } else if (c == 'h' || c == 'w') {
      std::int32_t v = 0;
      auto [ptr, ec] = std::from_chars(options.data() + i + 1, options.data() + options.size(), v);
      // A value outside 1 to 1000 is ignored, leaving the default or an earlier setting in place.
      if (ec == std::errc() && v > 0 && v <= 1000) (c == 'h' ? h : w) = static_cast<float>(v);
      i = static_cast<std::size_t>(ptr - options.data());
      if (ec != std::errc()) ++i;
    } else {
      if (c == 'b') best_fit = true;
      ++i;
    }
  }
  if (w <= 0) w = h / 2;
  const RegisteredFont* chosen = nullptr;
  for (const RegisteredFont& f : fonts_) {
    if (f.name == face) {
      chosen = &f;
      break;
    }
  }
  if (chosen == nullptr && best_fit && !fonts_.empty()) chosen = &fonts_.front();
  // Nothing has been stored yet, so a failed choice keeps the previous font and its size.
  if (chosen == nullptr) return -1;
  font_ = chosen->font;
  font_h_ = h;
  font_w_ = w;
  return 0;
}

std::int32_t Graphics::TextWidth(const HersheyFont& font, float w, std::string_view text) {
  const float sx = w / 16.0f;
  // Units are summed first and rounded once. Three glyphs of 17 units at w 8 give 25.5, so 26
  // pixels; rounding each glyph would give 27.
  float units = 0;
  for (char ch : text) {
    const HersheyGlyph* g = font.Glyph(static_cast<unsigned char>(ch));
    if (g != nullptr) units += static_cast<float>(g->right - g->left);
  }
  return RoundToPixel(units * sx);
}

std::int32_t Graphics::MeasureText(std::string_view text) const {
  if (!font_) return 0;
  return TextWidth(*font_, font_w_, text);
}

std::int32_t Graphics::FontAscent() const {
  if (!font_) return 0;
  return RoundToPixel(static_cast<float>(HersheyFont::kBaseline - HersheyFont::kCellTop) *
                      (font_h_ / static_cast<float>(HersheyFont::kCellHeight)));
}

void Graphics::DrawText(const HersheyFont& font, float h, float w, std::int32_t x, std::int32_t y,
                        std::string_view text, TextDirection direction) {
  const float sx = w / 16.0f;
  const float sy = h / static_cast<float>(HersheyFont::kCellHeight);
  // Widened to 64 bits because position plus origin can exceed 32. The clamp below to 2^29 either
  // way keeps the difference of two points within 32 bits.
  const std::int64_t bx = static_cast<std::int64_t>(x) + origin_x_;
  const std::int64_t by = static_cast<std::int64_t>(y) + origin_y_;
  float advance = 0;
  for (char ch : text) {
    const HersheyGlyph* g = font.Glyph(static_cast<unsigned char>(ch));
    if (g == nullptr) continue;
    for (const auto& stroke : g->strokes) {
      std::int32_t px = 0, py = 0;
      for (std::size_t k = 0; k < stroke.size(); ++k) {
        // u runs along the text from the glyph's left edge and v down from the cell top. advance
        // stays unrounded, so errors do not build up from glyph to glyph.
        const std::int32_t u =
            RoundToPixel(advance + static_cast<float>(stroke[k].x - g->left) * sx);
        const std::int32_t v =
            RoundToPixel(static_cast<float>(stroke[k].y - HersheyFont::kCellTop) * sy);
        std::int32_t qx, qy;
        if (direction == TextDirection::kRight) {
          qx = static_cast<std::int32_t>(std::clamp<std::int64_t>(bx + u, -(1 << 29), 1 << 29));
          qy = static_cast<std::int32_t>(std::clamp<std::int64_t>(by + v, -(1 << 29), 1 << 29));
        } else {
          // A quarter turn: along the text becomes up and down the cell becomes right. With the
          // base at (100, 200), u 10 and v 3 land on (103, 190).
          qx = static_cast<std::int32_t>(std::clamp<std::int64_t>(bx + v, -(1 << 29), 1 << 29));
          qy = static_cast<std::int32_t>(std::clamp<std::int64_t>(by - u, -(1 << 29), 1 << 29));
        }
        if (k == 0) {
          // A stroke of one point has no segment to draw, so it is plotted as a dot.
          if (stroke.size() == 1) Plot(qx, qy);
        } else {
          Line(px, py, qx, qy, false);
        }
        px = qx;
        py = qy;
      }
    }
    advance += static_cast<float>(g->right - g->left) * sx;
  }
}

void Graphics::DrawLabel(std::string_view text) {
  if (!font_) return;
  DrawText(*font_, font_h_, font_w_, pen_x_, pen_y_, text, TextDirection::kRight);
  // The pen moves by the measured width, so a following label continues where this one ended; its
  // y stays.
  pen_x_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      static_cast<std::int64_t>(pen_x_) + MeasureText(text), -(1 << 28), 1 << 28));
}

const HersheyFont* Graphics::BuiltinFont() {
  if (!builtin_tried_) {
    // Set before the attempt, so a failed load is remembered and later calls return null without
    // reading the disk again. The surface owns the returned font, and DropFonts does not affect
    // it.
    builtin_tried_ = true;
    auto font = std::make_shared<HersheyFont>();
    std::string error;
    if (font->LoadFile((std::filesystem::path(places_.installed_dir) / "futural.jhf").string(),
                       error)) {
      builtin_ = std::move(font);
    }
  }
  return builtin_.get();
}

}  // namespace flumex
