// Video modes, pages, palette, drawing state and the pixel rules of lines,
// boxes, arcs, region fills and saved blocks.
#include "plots/graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace flumex {
namespace {

// Coordinates are held within this range so that the line arithmetic, done
// in 64 bits, can never overflow.
constexpr std::int32_t kCoordLimit = 1 << 28;

// Division in C++ drops the fraction towards zero; this steps down once more when the signs differ
// and there is a remainder, so -7 / 2 gives -4, not -3.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Takes 64 bits so that callers can add an origin to a coordinate before the sum is narrowed.
std::int32_t Clamp(std::int64_t v) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -kCoordLimit, kCoordLimit));
}

// The modes SelectMode accepts for a profile. This is wider than the viewer's own choice: a VGA
// also takes modes 6, 15 and 16.
bool ModeSupported(AdapterProfile profile, std::int32_t mode) {
  switch (profile) {
    case AdapterProfile::kHercules:
      return mode == 8;
    case AdapterProfile::kCga:
      return mode == 6;
    case AdapterProfile::kEgaMono:
      return mode == 15;
    case AdapterProfile::kEgaColour:
      return mode == 6 || mode == 16;
    case AdapterProfile::kVga:
      return mode == 6 || mode == 15 || mode == 16 || mode == 17;
    case AdapterProfile::kOther:
      break;
  }
  return false;
}

}  // namespace

// Components run from 0 to 63. SelectMode loads this table for a 16-colour mode and replaces it
// with black and white for a two-colour one.
const Palette16 kPlotPalette = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},
}};

std::int32_t ToCoord(float v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<float>(kCoordLimit)) return kCoordLimit;
  if (v <= -static_cast<float>(kCoordLimit)) return -kCoordLimit;
  return static_cast<std::int32_t>(v);
}

Graphics::Graphics(AdapterProfile profile, FontPlaces places, bool mode_can_be_set)
    : profile_(profile), places_(std::move(places)), mode_can_be_set_(mode_can_be_set) {}

// Reports 0 colours when no graphics mode is set, although the placeholder mode of SelectMode
// carries 2.
DisplayInfo Graphics::QueryDisplay() const {
  DisplayInfo info;
  info.width = mode_.width;
  info.height = mode_.height;
  info.pages = mode_.pages;
  info.colours = mode_.number < 0 ? 0 : mode_.colours;
  info.mode = mode_.number;
  info.adapter = ProfileAdapter(profile_);
  info.monochrome_monitor = ProfileMonochromeMonitor(profile_);
  return info;
}

// Mode -1 leaves graphics: a screen of no size and no pages. A refused mode returns 0 before any
// member changes, so the old mode and its pictures stay usable. An accepted one discards all pages
// and resets the whole drawing state, so settings must be made after it.
std::int32_t Graphics::SelectMode(std::int32_t mode) {
  VideoMode m{-1, 0, 0, 2, 0};
  if (mode != -1) {
    if (!mode_can_be_set_ || !ModeSupported(profile_, mode) || !FindVideoMode(mode, m)) return 0;
  }
  mode_ = m;
  pages_.assign(static_cast<std::size_t>(m.pages),
                std::vector<std::uint8_t>(static_cast<std::size_t>(m.width * m.height), 0));
  palette_ = kPlotPalette;
  if (m.colours == 2) {
    palette_.fill({0, 0, 0});
    palette_[1] = {63, 63, 63};
  }
  drawing_page_ = 0;
  shown_page_ = 0;
  // Drawing starts in the highest index: 15 in a 16-colour mode, 1 (white) in a two-colour one.
  colour_ = static_cast<std::uint8_t>(m.colours - 1);
  background_ = 0;
  line_pattern_ = 0xFFFF;
  pattern_bit_ = 0;
  fill_ = kSolidFill;
  clip_x1_ = 0;
  clip_y1_ = 0;
  // With mode -1 this gives -1, an empty viewport, so InView rejects each pixel and Plot never
  // touches the missing pages.
  clip_x2_ = m.width - 1;
  clip_y2_ = m.height - 1;
  origin_x_ = 0;
  origin_y_ = 0;
  pen_x_ = 0;
  pen_y_ = 0;
  return 1;
}

// A page the mode does not have is ignored and the current one stays. Drawing and shown page are
// separate, so a picture can be composed on one while the other is seen.
void Graphics::DrawOnPage(std::int32_t page) {
  if (page >= 0 && page < mode_.pages) drawing_page_ = page;
}

void Graphics::ShowPage(std::int32_t page) {
  if (page >= 0 && page < mode_.pages) shown_page_ = page;
}

// Ignored in two-colour modes, which keep the black and white set by SelectMode.
void Graphics::LoadPalette(const Palette16& palette) {
  if (mode_.colours == 16) palette_ = palette;
}

void Graphics::UseColor(std::int32_t index) {
  colour_ = static_cast<std::uint8_t>(std::clamp(index, 0, colour_max()));
}

void Graphics::UseBackground(std::int32_t index) {
  background_ = static_cast<std::uint8_t>(std::clamp(index, 0, colour_max()));
}

// Starts the new pattern at its first bit, even in the middle of a pen path.
void Graphics::UseLinePattern(std::uint16_t mask) {
  line_pattern_ = mask;
  pattern_bit_ = 0;
}

void Graphics::UseFillPattern(const FillPattern& pattern) {
  fill_ = pattern;
}

std::uint8_t* Graphics::DrawingPixels() {
  if (pages_.empty()) return nullptr;
  return pages_[static_cast<std::size_t>(drawing_page_)].data();
}

bool Graphics::InView(std::int32_t px, std::int32_t py) const {
  return px >= clip_x1_ && px <= clip_x2_ && py >= clip_y1_ && py <= clip_y2_;
}

// The index needs no further check because SelectMode and ClipTo keep the viewport within the
// screen, so a pixel in view is also within the page.
void Graphics::Plot(std::int32_t px, std::int32_t py) {
  if (!InView(px, py)) return;
  DrawingPixels()[static_cast<std::size_t>(py) * static_cast<std::size_t>(mode_.width) +
                  static_cast<std::size_t>(px)] = colour_;
}

// kScreen clears the whole drawing page whatever the viewport is. The pen, origin and viewport
// stay as they are.
void Graphics::ClearArea(ClearWhat what) {
  std::uint8_t* p = DrawingPixels();
  if (p == nullptr) return;
  if (what == ClearWhat::kScreen) {
    std::fill(p, p + mode_.width * mode_.height, background_);
    return;
  }
  for (std::int32_t y = clip_y1_; y <= clip_y2_; ++y) {
    std::fill(p + y * mode_.width + clip_x1_, p + y * mode_.width + clip_x2_ + 1, background_);
  }
}

// The corners are in screen pixels, may come in either order and belong to the viewport. The
// origin moves to the upper left corner as given, even off the screen: with x1 = -10 the viewport
// starts at column 0, and drawing coordinate 10 lands there.
void Graphics::ClipTo(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  origin_x_ = Clamp(x1);
  origin_y_ = Clamp(y1);
  clip_x1_ = std::max(x1, 0);
  clip_y1_ = std::max(y1, 0);
  clip_x2_ = std::min(x2, mode_.width - 1);
  clip_y2_ = std::min(y2, mode_.height - 1);
}

// Takes screen pixels, not an offset from the old origin, and leaves the viewport alone.
void Graphics::ShiftOrigin(std::int32_t x, std::int32_t y) {
  origin_x_ = Clamp(x);
  origin_y_ = Clamp(y);
}

// The pen is kept relative to the origin, so moving the origin before the next line moves that
// line's start too. Resetting the bit starts a new path for the line pattern.
void Graphics::MovePen(std::int32_t x, std::int32_t y) {
  pen_x_ = Clamp(x);
  pen_y_ = Clamp(y);
  pattern_bit_ = 0;
}

void Graphics::DrawLineTo(std::int32_t x, std::int32_t y) {
  x = Clamp(x);
  y = Clamp(y);
  // Each sum of two held coordinates is at most 2^29 in size, so it fits 32 bits.
  Line(pen_x_ + origin_x_, pen_y_ + origin_y_, x + origin_x_, y + origin_y_, true);
  pen_x_ = x;
  pen_y_ = y;
}

// The pixels of a line are those of the line taken from its lexically
// smaller end, so a line from a to b sets the same pixels as from b to a.
// Along the longer axis every step sets one pixel; across it the line moves
// when the true position passes the middle between two pixels. The line
// pattern runs in drawing order and carries on along the pen's path.
void Graphics::Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                    bool patterned) {
  // Remembers that the ends were exchanged, so that the pattern can still be counted from the end
  // the caller started at.
  bool reverse = false;
  if (x2 < x1 || (x2 == x1 && y2 < y1)) {
    std::swap(x1, x2);
    std::swap(y1, y2);
    reverse = true;
  }
  const std::int64_t dx = static_cast<std::int64_t>(x2) - x1;
  const std::int64_t dy = static_cast<std::int64_t>(y2) - y1;
  const std::int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const std::int64_t sy = dy < 0 ? -1 : 1;
  const bool x_major = adx >= ady;
  const std::int64_t major = x_major ? adx : ady;
  const std::int64_t minor = x_major ? ady : adx;

  // Steps whose coordinate on the longer axis lies in the viewport; the
  // others are only counted for the pattern.
  std::int64_t lo = 0, hi = major;
  if (x_major) {
    // A line starting at x1 = -5 in a viewport from column 0 begins at step 5. This keeps very
    // long lines from looping over pixels that cannot be seen; the other axis is left to Plot.
    lo = std::max<std::int64_t>(lo, clip_x1_ - static_cast<std::int64_t>(x1));
    hi = std::min<std::int64_t>(hi, clip_x2_ - static_cast<std::int64_t>(x1));
  } else if (sy > 0) {
    lo = std::max<std::int64_t>(lo, clip_y1_ - static_cast<std::int64_t>(y1));
    hi = std::min<std::int64_t>(hi, clip_y2_ - static_cast<std::int64_t>(y1));
  } else {
    // Here y falls as the step grows, so the lower edge of the viewport gives the first step and
    // the upper edge the last.
    lo = std::max<std::int64_t>(lo, static_cast<std::int64_t>(y1) - clip_y2_);
    hi = std::min<std::int64_t>(hi, static_cast<std::int64_t>(y1) - clip_y1_);
  }
  // A count above 0 means the path goes on from an earlier line, whose last pixel is this line's
  // first. That pixel is not drawn again, and the count steps back by one so that it does not use
  // up a second pattern bit. After a first line of 4 pixels (bits 0 to 3) the count is 4, and the
  // next line's second pixel takes bit 4.
  const bool skip_first = patterned && pattern_bit_ > 0;
  const std::int64_t start_bit = pattern_bit_ - (skip_first ? 1 : 0);
  if (!pages_.empty()) {
    for (std::int64_t i = lo; i <= hi; ++i) {
      const std::int64_t k = reverse ? major - i : i;  // position in drawing order
      if (skip_first && k == 0) continue;
      if (patterned && line_pattern_ != 0xFFFF) {
        const std::int64_t bit = (start_bit + k) % 16;
        // The pattern is read from the highest bit down, and pixels on a 0 bit keep their old
        // colour.
        if (((line_pattern_ >> (15 - bit)) & 1) == 0) continue;
      }
      // Rounds i * minor / major to the nearest whole number, halves upward, in integers alone.
      // With major 4 and minor 1, step 1 gives 6 / 8 = 0 and step 2 gives 8 / 8 = 1, so the line
      // moves across at step 2. A line of a single point has major 0 and must not divide.
      const std::int64_t off = major == 0 ? 0 : FloorDiv(2 * i * minor + major, 2 * major);
      std::int64_t px, py;
      if (x_major) {
        px = x1 + i;
        py = y1 + sy * off;
      } else {
        px = x1 + off;
        py = y1 + sy * i;
      }
      Plot(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
    }
  }
  // Counts the whole length, including steps outside the viewport, so clipping does not shift the
  // pattern. A first line of 16 pixels gives 0, which would look like a new path; it is stored as
  // 16 instead, and the next line's second pixel then takes bit 0 as it should.
  if (patterned) pattern_bit_ = static_cast<std::int32_t>((start_bit + major + 1) % 16);
  if (patterned && pattern_bit_ == 0) pattern_bit_ = 16;  // the path stays open
}

// Corners are relative to the origin and may come in any order; both edges belong to the box. The
// pen does not move.
void Graphics::DrawBox(BoxStyle style, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                       std::int32_t y2) {
  x1 = Clamp(x1 + static_cast<std::int64_t>(origin_x_));
  x2 = Clamp(x2 + static_cast<std::int64_t>(origin_x_));
  y1 = Clamp(y1 + static_cast<std::int64_t>(origin_y_));
  y2 = Clamp(y2 + static_cast<std::int64_t>(origin_y_));
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (style == BoxStyle::kFilled) {
    const std::int32_t ya = std::max(y1, clip_y1_), yb = std::min(y2, clip_y2_);
    const std::int32_t xa = std::max(x1, clip_x1_), xb = std::min(x2, clip_x2_);
    for (std::int32_t y = ya; y <= yb; ++y) {
      // The pattern is tied to screen pixels, not to the box corner, so neighbouring filled boxes
      // join without a seam. The highest bit of a row belongs to columns 0, 8, 16 and so on;
      // pixels on 0 bits are left as they were.
      const std::uint8_t row = fill_[static_cast<std::size_t>(y & 7)];
      for (std::int32_t x = xa; x <= xb; ++x) {
        if ((row >> (7 - (x & 7))) & 1) Plot(x, y);
      }
    }
    return;
  }
  // The outline runs its pattern once around from the upper left corner, each side carrying on
  // from the last. The count of the pen's own path is put back afterwards, so a box drawn between
  // two lines does not disturb them.
  const std::int32_t saved_bit = pattern_bit_;
  pattern_bit_ = 0;
  Line(x1, y1, x2, y1, true);
  Line(x2, y1, x2, y2, true);
  Line(x2, y2, x1, y2, true);
  Line(x1, y2, x1, y1, true);
  pattern_bit_ = saved_bit;
}

// Counter-clockwise on the screen (y downward) from the ray towards
// (x3, y3) to the ray towards (x4, y4); equal rays give the whole ellipse.
// The arc is traced at about one pixel per step and its points, rounded to
// the nearest pixel, are joined by solid lines.
void Graphics::DrawEllipseArc(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              std::int32_t x3, std::int32_t y3, std::int32_t x4, std::int32_t y4) {
  const double ox = origin_x_, oy = origin_y_;
  const double cx = (static_cast<double>(x1) + x2) / 2 + ox;
  const double cy = (static_cast<double>(y1) + y2) / 2 + oy;
  const double a = std::fabs(static_cast<double>(x2) - x1) / 2;
  const double b = std::fabs(static_cast<double>(y2) - y1) / 2;
  // A box of one point has no axes to divide by and becomes a single pixel.
  if (a == 0 && b == 0) {
    Plot(Clamp(std::llround(cx)), Clamp(std::llround(cy)));
    return;
  }
  // Dividing by the half axes turns a ray into the angle used by the cosine and sine below, which
  // differs from the angle on the screen unless a equals b. The sign of y is turned because screen
  // rows count downward. A half axis of 0 contributes 0.
  auto param = [&](std::int32_t x, std::int32_t y) {
    const double rx = x + ox - cx, ry = -(y + oy - cy);
    return std::atan2(b == 0 ? 0.0 : ry / b, a == 0 ? 0.0 : rx / a);
  };
  constexpr double kTwoPi = 6.283185307179586;
  const double t0 = param(x3, y3);
  double t1 = param(x4, y4);
  // Both angles lie within one turn, so adding a single turn is enough to put the end after the
  // start. From a quarter turn to 0 this gives three quarters of a turn; equal angles give a full
  // one.
  if (t1 <= t0) t1 += kTwoPi;
  const double span = t1 - t0;
  // The longer half axis times the angle is at least the length of the arc, so steps are about a
  // pixel or less. A full circle of radius 10 gives 62.8, rounded up to 63, plus 1: 64 steps. The
  // limits below keep tiny arcs closed and huge ones finite.
  const auto steps = static_cast<std::int64_t>(std::ceil(std::max(a, b) * span)) + 1;
  const std::int64_t n = std::clamp<std::int64_t>(steps, 4, 100000);
  std::int32_t px = 0, py = 0;
  for (std::int64_t s = 0; s <= n; ++s) {
    const double t = t0 + span * static_cast<double>(s) / static_cast<double>(n);
    const auto qx = Clamp(static_cast<std::int64_t>(std::floor(cx + a * std::cos(t) + 0.5)));
    const auto qy = Clamp(static_cast<std::int64_t>(std::floor(cy - b * std::sin(t) + 0.5)));
    if (s == 0) {
      Plot(qx, qy);
    } else if (qx != px || qy != py) {
      // Drawn without the pattern, so the line pattern and the count of the pen's path stay
      // untouched. Points that round to the same pixel are passed over.
      Line(px, py, qx, qy, false);
    }
    px = qx;
    py = qy;
  }
}

// Fills the 4-connected region of pixels not of the boundary colour around
// (x, y), inside the viewport, with the fill pattern in the current colour.
// The region is found first, so pixels the fill colours with the boundary
// colour do not cut it short.
void Graphics::FillRegion(std::int32_t x, std::int32_t y, std::int32_t boundary) {
  if (boundary < 0 || boundary > colour_max() || pages_.empty()) return;
  const std::int64_t sx = static_cast<std::int64_t>(x) + origin_x_;
  const std::int64_t sy = static_cast<std::int64_t>(y) + origin_y_;
  // Must come before the first read of the page, as the start point is used as an index.
  if (sx < clip_x1_ || sx > clip_x2_ || sy < clip_y1_ || sy > clip_y2_) return;
  const std::uint8_t* p = DrawingPixels();
  const auto w = static_cast<std::size_t>(mode_.width);
  const auto at = [&](std::int64_t px, std::int64_t py) {
    return static_cast<std::size_t>(py) * w + static_cast<std::size_t>(px);
  };
  const auto bound = static_cast<std::uint8_t>(boundary);
  if (p[at(sx, sy)] == bound) return;
  // Span by span: each seed grows into the run of its row, and the rows
  // above and below get a seed at the start of each run they hold.
  std::vector<std::uint8_t> in_region(pages_[0].size(), 0);
  // Also false for pixels already taken, which is what makes the search end. Callers keep px and
  // py within the viewport.
  const auto open = [&](std::int32_t px, std::int32_t py) {
    const std::size_t idx = at(px, py);
    return in_region[idx] == 0 && p[idx] != bound;
  };
  std::vector<std::pair<std::int32_t, std::int32_t>> seeds;
  seeds.emplace_back(static_cast<std::int32_t>(sx), static_cast<std::int32_t>(sy));
  while (!seeds.empty()) {
    const auto [x0, y0] = seeds.back();
    seeds.pop_back();
    // Several seeds can fall in one run; the first takes it all and the later ones stop here.
    if (!open(x0, y0)) continue;
    std::int32_t xl = x0, xr = x0;
    while (xl > clip_x1_ && open(xl - 1, y0)) --xl;
    while (xr < clip_x2_ && open(xr + 1, y0)) ++xr;
    for (std::int32_t px = xl; px <= xr; ++px) in_region[at(px, y0)] = 1;
    for (std::int32_t ny : {y0 - 1, y0 + 1}) {
      if (ny < clip_y1_ || ny > clip_y2_) continue;
      bool in_run = false;
      for (std::int32_t px = xl; px <= xr; ++px) {
        const bool o = open(px, ny);
        // One seed per run is enough because it grows both ways. If columns 3 to 5 and 8 to 9 are
        // open in the next row, seeds go to 3 and 8.
        if (o && !in_run) seeds.emplace_back(px, ny);
        in_run = o;
      }
    }
  }
  // Painting is a second pass over the viewport, with the pattern tied to the screen as in
  // DrawBox.
  for (std::int32_t py = clip_y1_; py <= clip_y2_; ++py) {
    const std::uint8_t row = fill_[static_cast<std::size_t>(py & 7)];
    if (row == 0) continue;
    for (std::int32_t px = clip_x1_; px <= clip_x2_; ++px) {
      if (in_region[at(px, py)] && ((row >> (7 - (px & 7))) & 1)) Plot(px, py);
    }
  }
}

// One byte per pixel and 4 more: corners (0, 0) and (9, 4) give 10 * 5 + 4 = 54.
std::int32_t Graphics::BlockSize(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                 std::int32_t y2) const {
  const std::int64_t w = std::llabs(static_cast<std::int64_t>(x2) - x1) + 1;
  const std::int64_t h = std::llabs(static_cast<std::int64_t>(y2) - y1) + 1;
  return static_cast<std::int32_t>(std::min<std::int64_t>(w * h + 4, 1 << 30));
}

// Reads the drawing page, not the shown one, and ignores the viewport. Parts of the block off the
// screen are stored as 0.
void Graphics::SaveBlock(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         ImageBlock& block) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Bounds the block to little more than twice the screen each way, so far-off corners do not ask
  // for huge memory.
  x1 = std::max(x1, -mode_.width);
  y1 = std::max(y1, -mode_.height);
  x2 = std::min(x2, x1 + 2 * mode_.width);
  y2 = std::min(y2, y1 + 2 * mode_.height);
  block.width = x2 - x1 + 1;
  block.height = y2 - y1 + 1;
  block.pixels.assign(static_cast<std::size_t>(block.width * block.height), 0);
  for (std::int32_t y = 0; y < block.height; ++y) {
    for (std::int32_t x = 0; x < block.width; ++x) {
      block.pixels[static_cast<std::size_t>(y * block.width + x)] =
          PixelAt(drawing_page_, x1 + x + origin_x_, y1 + y + origin_y_);
    }
  }
}

// Each pixel in view is overwritten, index 0 included, so nothing shows through the block.
void Graphics::PasteBlock(std::int32_t x, std::int32_t y, const ImageBlock& block) {
  const std::uint8_t saved = colour_;
  const std::int64_t bx = static_cast<std::int64_t>(x) + origin_x_;
  const std::int64_t by = static_cast<std::int64_t>(y) + origin_y_;
  for (std::int32_t j = 0; j < block.height; ++j) {
    for (std::int32_t i = 0; i < block.width; ++i) {
      const std::int64_t px = bx + i, py = by + j;
      if (px < clip_x1_ || px > clip_x2_ || py < clip_y1_ || py > clip_y2_) continue;
      // Plot writes the current colour, so it is borrowed for each pixel and put back at the end.
      // An index too high for the mode is lowered: 7 from a 16-colour block becomes 1 in a
      // two-colour mode.
      colour_ = std::min<std::uint8_t>(block.pixels[static_cast<std::size_t>(j * block.width + i)],
                                       static_cast<std::uint8_t>(colour_max()));
      Plot(static_cast<std::int32_t>(px), static_cast<std::int32_t>(py));
    }
  }
  colour_ = saved;
}

// Takes plain screen coordinates, without origin or viewport, and answers 0 for a missing page or
// a point off the screen. SaveBlock relies on that.
std::uint8_t Graphics::PixelAt(std::int32_t page, std::int32_t x, std::int32_t y) const {
  if (page < 0 || page >= static_cast<std::int32_t>(pages_.size())) return 0;
  if (x < 0 || y < 0 || x >= mode_.width || y >= mode_.height) return 0;
  return pages_[static_cast<std::size_t>(page)][static_cast<std::size_t>(y * mode_.width + x)];
}

// The frame is a copy, so later drawing does not change it. Its palette holds only the mode's
// colours, 2 or 16 entries, and a missing page gives an empty frame.
Frame Graphics::PageFrame(std::int32_t page) const {
  Frame f;
  if (page < 0 || page >= static_cast<std::int32_t>(pages_.size())) return f;
  f.width = mode_.width;
  f.height = mode_.height;
  f.pixels = pages_[static_cast<std::size_t>(page)];
  f.palette.assign(palette_.begin(), palette_.begin() + mode_.colours);
  return f;
}

}  // namespace flumex
