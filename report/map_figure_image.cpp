// Map figures: lines and text drawn by the raster layer over a cleared page,
// then laid over the shaded terrain and the colour ramp.
#include "report/map_figure_image.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/units.h"
#include "maps/hazard.h"
#include "plots/display.h"
#include "report/html_report.h"
#include "report/scale_bar.h"

namespace flumex {
namespace {

// Composes each map figure as an indexed-colour image and gathers the images and summary sentences
// for the report. Lines, labels and legend text are first drawn on a 640 x 350 raster page; the
// frame is then filled with paper, shaded terrain or flood colours and the legend ramp, and last
// the page's drawn pixels are copied on top. The page and the frame share palette entries 0 to 15,
// so copied pixels need no translation. MapReportParts runs this for the figures of each answer,
// and stops at the first failure.
constexpr std::int32_t kEgaMode = 16;  // 640 x 350, 16 colours
constexpr std::int32_t kMapX = 10;     // the map's top-left corner on the page
constexpr std::int32_t kMapY = 26;
constexpr std::int32_t kLegendX = 500;

// The overlay's colours; 0 is the cleared page (nothing drawn).
enum Ink : std::uint8_t { kNone = 0, kBlack = 1, kWhite = 2, kRed = 3, kRiver = 4, kPaper = 5 };
// Indexed by Ink, with components from 0 to 63. kBlack repeats the colour of kNone under another
// index, because the final merge tells drawn from empty by index and not by colour.
constexpr Palette16 kInks = {{{0, 0, 0},
                              {0, 0, 0},
                              {63, 63, 63},
                              {56, 8, 8},
                              {8, 24, 52},
                              {63, 63, 63},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0},
                              {0, 0, 0}}};

// Twelve steps of a sequential ramp that readers with any common colour
// vision deficiency see in order (after Nunez, Anderton & Renslow 2018,
// cividis), 8-bit.
constexpr std::array<std::array<int, 3>, 12> kRamp = {{{0, 32, 76},
                                                       {0, 48, 111},
                                                       {42, 64, 108},
                                                       {72, 82, 107},
                                                       {94, 98, 110},
                                                       {114, 115, 116},
                                                       {135, 132, 121},
                                                       {158, 150, 119},
                                                       {182, 169, 113},
                                                       {208, 190, 103},
                                                       {234, 211, 87},
                                                       {255, 234, 70}}};
constexpr int kGreys = 48;   // palette entries 16 .. 63: the shaded terrain
// The layout fills a byte exactly: 16 inks, 48 greys and 12 x 16 ramp shades make 256 entries.
// More greys or shades would make the indices wrap.
constexpr int kShades = 16;  // of each ramp colour, entries 64 .. 255
constexpr int kFirstGrey = 16;
constexpr int kFirstRamp = kFirstGrey + kGreys;

// Scales an 8-bit component to the palette's 6 bits: 255 becomes 63 and 114 becomes 28.
std::uint8_t To6(double v) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(v / 255.0 * 63.0), 0L, 63L));
}

// The order of pushing defines the indices: inks, then greys, then the ramp colour by colour.
// kFirstGrey and RampIndex depend on it.
std::vector<Rgb6> FigurePalette() {
  std::vector<Rgb6> palette(kInks.begin(), kInks.end());
  for (int k = 0; k < kGreys; ++k) {
    // Greys run from 90 to 240, so even the darkest terrain stays lighter than black lines and
    // text.
    const double v = 90 + 150.0 * k / (kGreys - 1);
    palette.push_back({To6(v), To6(v), To6(v)});
  }
  for (const auto& c : kRamp) {
    for (int s = 0; s < kShades; ++s) {
      // Shade 0 keeps 55 percent of the ramp colour and shade 15 all of it, so relief shows
      // through without turning any flood colour black.
      const double light = 0.55 + 0.45 * s / (kShades - 1);
      palette.push_back({To6(c[0] * light), To6(c[1] * light), To6(c[2] * light)});
    }
  }
  return palette;
}

// Expects step 0 to 11 and shade 0 to 15; the largest pair gives 64 + 11 x 16 + 15 = 255.
std::uint8_t RampIndex(int step, int shade) {
  return static_cast<std::uint8_t>(kFirstRamp + step * kShades + shade);
}

// Fewer decimals as values grow: 250.4 gives "250", 12.34 gives "12.3" and 0.5 gives "0.50".
std::string LegendValue(double v) {
  char text[32];
  std::snprintf(text, sizeof text, v >= 100 ? "%.0f" : v >= 10 ? "%.1f" : "%.2f", v);
  return text;
}

}  // namespace

// The figure's value and shade must each hold width x height entries, row by row, with NaN in
// value marking dry ground. Both failure exits come before the frame is touched, so a failed call
// leaves it as it was.
bool DrawMapFigureFrame(const maps::MapFigure& fig, Frame& frame, std::string* error) {
  Graphics g(AdapterProfile::kEgaColour);
  if (g.SelectMode(kEgaMode) == 0) {
    if (error != nullptr) *error = "the figure's page cannot be set up";
    return false;
  }
  g.LoadPalette(kInks);
  g.UseBackground(0);
  g.ClearArea(ClearWhat::kScreen);
  const HersheyFont* font = g.BuiltinFont();
  if (font == nullptr) {
    if (error != nullptr) *error = "the raster layer's font cannot be read";
    return false;
  }
  auto text = [&](std::int32_t x, std::int32_t y, float h, const std::string& t, Ink ink) {
    g.UseColor(ink);
    g.DrawText(*font, h, h / 2, x, y, t, TextDirection::kRight);
  };
  text(kMapX, 4, 16, fig.title, kBlack);

  // Lines inside the map only; the clip moves the origin to the map's corner.
  g.ClipTo(kMapX, kMapY, kMapX + fig.width - 1, kMapY + fig.height - 1);
  auto polyline = [&](const maps::FigureLine& line, Ink ink) {
    g.UseColor(ink);
    // The first point only moves the pen, so a line never joins on to the one drawn before it. An
    // empty line draws nothing.
    for (std::size_t k = 0; k < line.pixels.size(); ++k) {
      const auto x = static_cast<std::int32_t>(std::lround(line.pixels[k].first));
      const auto y = static_cast<std::int32_t>(std::lround(line.pixels[k].second));
      if (k == 0) {
        g.MovePen(x, y);
      } else {
        g.DrawLineTo(x, y);
      }
    }
  };
  polyline(fig.river_line, kRiver);
  for (const maps::FigureLine& cut : fig.cut_lines) {
    polyline(cut, kBlack);
    // The section number goes just above and left of the line's first point, which an empty line
    // does not have.
    if (!cut.pixels.empty()) {
      text(static_cast<std::int32_t>(cut.pixels.front().first) - 4,
           static_cast<std::int32_t>(cut.pixels.front().second) - 12, 11,
           std::to_string(cut.section), kBlack);
    }
  }
  if (fig.has_poi) {
    const auto x = static_cast<std::int32_t>(fig.poi.first);
    const auto y = static_cast<std::int32_t>(fig.poi.second);
    g.UseColor(kRed);
    g.UseFillPattern(kSolidFill);
    g.DrawBox(BoxStyle::kFilled, x - 3, y - 3, x + 3, y + 3);
    text(x + 6, y + 2, 12, fig.poi_label, kRed);
  }
  // North arrow in the map's top-right corner.
  {
    // Measured from the map's corner, as the clip is still in force: a map 480 wide puts the arrow
    // at x = 464.
    const std::int32_t x = fig.width - 16;
    const std::int32_t y = 8;
    g.UseColor(kBlack);
    g.MovePen(x, y + 26);
    g.DrawLineTo(x, y);
    g.DrawLineTo(x - 5, y + 9);
    g.MovePen(x, y);
    g.DrawLineTo(x + 5, y + 9);
    text(x - 4, y + 28, 11, "N", kBlack);
  }
  // Back to the whole page and its own origin; the scale bar and legend lie outside the map and
  // would otherwise be cut off and shifted.
  g.ClipTo(0, 0, 639, 349);

  // Scale bar under the map.
  double bar = 0;
  std::string bar_label;
  ScaleBar(fig.metres_per_pixel, fig.width, fig.si, bar, bar_label);
  {
    const std::int32_t y = kMapY + fig.height + 10;
    // The bar length is in pixels: a length of 120 ends at x = 130.
    const auto end = static_cast<std::int32_t>(std::lround(kMapX + bar));
    g.UseColor(kBlack);
    g.UseFillPattern(kSolidFill);
    g.DrawBox(BoxStyle::kFilled, kMapX, y, end, y + 3);
    text(kMapX - 2, y + 6, 11, "0", kBlack);
    text(end + 6, y - 4, 11, bar_label, kBlack);
  }
  // Legend: the ramp's twelve steps, the top one first.
  const std::int32_t box_h = 18;
  text(kLegendX, kMapY, 13, fig.unit, kBlack);
  // Labels every third step boundary: a maximum of 8 gives 8.00, 6.00, 4.00, 2.00 and 0.00 from
  // the top down. The offsets must match those of the ramp boxes painted further below.
  for (int k = 0; k <= 12; k += 3) {
    const double v = fig.value_max * (12 - k) / 12.0;
    text(kLegendX + 30, kMapY + 22 + k * box_h - 5, 11, LegendValue(v), kBlack);
  }
  text(kLegendX, kMapY + 22 + 12 * box_h + 8, 11, "outline: extent", kBlack);

  // The page laid over the terrain and the ramp.
  const Frame page = g.ShownFrame();
  frame.width = page.width;
  frame.height = page.height;
  frame.palette = FigurePalette();
  frame.pixels.assign(page.pixels.size(), kPaper);
  // Keeps the division below defined when the figure's maximum is zero.
  const double vmax = fig.value_max > 0 ? fig.value_max : 1.0;
  // Cells beyond the figure count as dry, so a flood that runs to the map's edge gets its outline
  // there too.
  auto wet = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= fig.width || y >= fig.height) return false;
    return !std::isnan(fig.value[static_cast<std::size_t>(y) * static_cast<std::size_t>(fig.width) +
                                 static_cast<std::size_t>(x)]);
  };
  // The page limits crop a figure too large for the page, so no write lands outside the frame.
  for (int y = 0; y < fig.height && kMapY + y < page.height; ++y) {
    for (int x = 0; x < fig.width && kMapX + x < page.width; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * static_cast<std::size_t>(fig.width) +
                            static_cast<std::size_t>(x);
      const float s = fig.shade[k];
      // Missing shade counts as full light; NaN must not reach the rounding below. Other shades
      // are expected within 0 to 1, or the index would leave its group of entries.
      const double lit = std::isnan(s) ? 1.0 : static_cast<double>(s);
      std::uint8_t ink = 0;
      if (!wet(x, y)) {
        ink = static_cast<std::uint8_t>(kFirstGrey + std::lround(lit * (kGreys - 1)));
      } else if (!wet(x - 1, y) || !wet(x + 1, y) || !wet(x, y - 1) || !wet(x, y + 1)) {
        ink = kBlack;
      } else {
        // With a maximum of 6, a value of 3.2 gives 6.4 and so step 6. The maximum itself gives
        // 12, which the clamp brings back to the top step, 11.
        const int step =
            std::clamp(static_cast<int>(static_cast<double>(fig.value[k]) / vmax * 12), 0, 11);
        ink = RampIndex(step, static_cast<int>(std::lround(lit * (kShades - 1))));
      }
      frame.pixels[static_cast<std::size_t>(kMapY + y) * static_cast<std::size_t>(page.width) +
                   static_cast<std::size_t>(kMapX + x)] = ink;
    }
  }
  for (int k = 0; k < 12; ++k) {
    for (int y = 0; y < box_h; ++y) {
      for (int x = 0; x < 24; ++x) {
        const int py = kMapY + 22 + k * box_h + y;
        // Box 0 is at the top, so the step is reversed to put the highest values there, in their
        // unshaded colour. Painted after the terrain, the ramp also covers a map wide enough to
        // reach it.
        frame.pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(page.width) +
                     static_cast<std::size_t>(kLegendX + x)] = RampIndex(11 - k, kShades - 1);
      }
    }
  }
  // Runs last so that lines and labels stay visible over terrain, flood and ramp.
  for (std::size_t i = 0; i < page.pixels.size(); ++i) {
    if (page.pixels[i] != kNone) frame.pixels[i] = page.pixels[i];
  }
  return true;
}

bool DrawMapFigurePng(const maps::MapFigure& figure, std::string& png, std::string* error) {
  Frame frame;
  return DrawMapFigureFrame(figure, frame, error) && EncodePng(frame, png, error);
}

namespace {

// Builds one sentence: the flooded area and cell count, then sections whose cut lines were too
// short, then people at risk when they were counted.
std::string MapNote(const maps::MapAnswer& a, ExportUnits units) {
  // Square metres become acres first, since UnitFactor is applied to a figure in acres.
  const double acres = a.flooded_area_m2 / (kSquareMetresPerSquareFoot * kSquareFeetPerAcre);
  char area[64];
  std::snprintf(area, sizeof area, "%.1f %s", acres * UnitFactor(Quantity::kArea, units),
                std::string(UnitLabel(Quantity::kArea, units)).c_str());
  std::string note = a.answer + " answer: " + area + " flooded (" + std::to_string(a.wet_cells) +
                     " cells of the terrain)";
  // The cast matters because toupper is undefined for negative char values. The note is never
  // empty here, as fixed text was already added.
  note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
  if (!a.short_sections.empty()) {
    note += "; the flood reaches the end of the cut lines of sections";
    for (std::size_t k = 0; k < a.short_sections.size(); ++k) {
      note += (k ? ", " : " ") + std::to_string(a.short_sections[k]);
    }
  }
  if (a.has_people) {
    char people[64];
    std::snprintf(people, sizeof people, "; %.0f people at risk", a.people.total);
    note += people;
    // Class 0 is left out of the list, and classes without people are skipped, so the listed
    // figures need not add up to the total.
    for (int h = 1; h <= 6; ++h) {
      const double n = a.people.by_hazard[static_cast<std::size_t>(h)];
      if (n <= 0) continue;
      std::snprintf(people, sizeof people, ", %s %.0f",
                    maps::HazardName(static_cast<maps::HazardClass>(h)), n);
      note += people;
    }
  }
  return note + ".";
}

}  // namespace

// Appends to both vectors without clearing them. On failure, the notes and figures added so far
// remain, including the note of the answer whose figure failed, and the warnings are not added.
bool MapReportParts(const maps::MapResult& map, std::vector<MapFigureImage>& figures,
                    std::vector<std::string>& notes, std::string* error, ExportUnits units) {
  for (const maps::MapAnswer& a : map.answers) {
    notes.push_back(MapNote(a, units));
    for (const maps::MapFigure& f : a.figures) {
      MapFigureImage image;
      image.caption = f.title;
      Frame frame;
      if (!DrawMapFigureFrame(f, frame, error) || !EncodePng(frame, image.png, error)) return false;
      image.width = frame.width;
      image.height = frame.height;
      figures.push_back(std::move(image));
    }
  }
  for (const Warning& w : map.warnings) notes.push_back(w.sentence);
  return true;
}

}  // namespace flumex
