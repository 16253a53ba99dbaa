// Reader of the Hershey .jhf vector font text format.
//
// Each glyph is a record: columns 1-5 a glyph number, columns 6-8 the number
// of coordinate pairs, then the pairs as letters, 'R' being 0: the first pair
// is the left and right extent, every further pair a point, and " R" lifts
// the pen. A long record may continue on the following lines.
#include "plots/hershey_font.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace flumex {
namespace {

bool ParseCount(std::string_view field, std::int32_t& count) {
  std::size_t b = field.find_first_not_of(' ');
  if (b == std::string_view::npos) return false;
  field.remove_prefix(b);
  auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), count);
  return ec == std::errc() && ptr == field.data() + field.size() && count >= 1;
}

}  // namespace

bool HersheyFont::Parse(std::string_view text, std::string& error) {
  glyphs_ = {};
  count_ = 0;
  std::vector<std::string_view> lines;
  for (std::size_t pos = 0; pos < text.size();) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    pos = end + 1;
  }
  std::size_t li = 0;
  std::int32_t record = 0;
  while (li < lines.size()) {
    std::string_view line = lines[li++];
    if (line.find_first_not_of(' ') == std::string_view::npos) continue;
    ++record;
    std::int32_t pairs = 0;
    if (line.size() < 8 || !ParseCount(line.substr(5, 3), pairs)) {
      error = "glyph " + std::to_string(record) + ": no coordinate count in columns 6-8";
      return false;
    }
    std::string data(line.substr(8));
    const std::size_t need = static_cast<std::size_t>(pairs) * 2;
    while (data.size() < need && li < lines.size()) data += lines[li++];
    if (data.size() < need) {
      error = "glyph " + std::to_string(record) + ": " + std::to_string(pairs) +
              " coordinate pairs announced, text ends early";
      return false;
    }
    if (count_ == static_cast<std::int32_t>(glyphs_.size())) continue;  // beyond the code page
    HersheyGlyph glyph;
    glyph.left = data[0] - 'R';
    glyph.right = data[1] - 'R';
    std::vector<GlyphPoint> stroke;
    for (std::size_t k = 2; k < need; k += 2) {
      if (data[k] == ' ' && data[k + 1] == 'R') {
        if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
        stroke.clear();
        continue;
      }
      if (data[k] < ' ' || data[k + 1] < ' ') {
        error = "glyph " + std::to_string(record) + ": not a coordinate letter";
        return false;
      }
      stroke.push_back({data[k] - 'R', data[k + 1] - 'R'});
    }
    if (!stroke.empty()) glyph.strokes.push_back(std::move(stroke));
    glyphs_[static_cast<std::size_t>(count_++)] = std::move(glyph);
  }
  if (count_ == 0) {
    error = "no glyph";
    return false;
  }
  return true;
}

bool HersheyFont::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream s;
  s << in.rdbuf();
  if (!Parse(s.str(), error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

const HersheyGlyph* HersheyFont::Glyph(unsigned char c) const {
  if (c == 0xB3) c = '|';
  if (c < kFirstCode || c - kFirstCode >= count_) return count_ > 0 ? &glyphs_[0] : nullptr;
  return &glyphs_[static_cast<std::size_t>(c - kFirstCode)];
}

}  // namespace flumex
