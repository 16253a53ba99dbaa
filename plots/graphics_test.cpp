// Pixel rules of the drawing surface: patterned lines, clipping and origin,
// boxes, the ellipse arc, region fills, saved blocks, pages and the
// two-colour rule.
#include "plots/graphics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace flumex {
namespace {

// A refused mode is reported as a failure, but the surface is still handed back, so the caller's
// own checks run on it as well.
Graphics Surface(AdapterProfile profile, std::int32_t mode) {
  Graphics g(profile);
  EXPECT_NE(g.SelectMode(mode), 0);
  return g;
}

// Counts over the whole drawing page, not just the viewport, so stray pixels outside the clip
// rectangle show up in the total. Each comparison adds 0 or 1.
std::int32_t Count(const Graphics& g, std::uint8_t colour) {
  std::int32_t n = 0;
  const Frame f = g.PageFrame(g.drawing_page());
  for (std::uint8_t p : f.pixels) n += p == colour;
  return n;
}

TEST(GraphicsLine, DashedPatternRunsAlongThePenPath) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.UseColor(11);
  // Read from bit 15 down, 0x0F0F gives four pixels off, four on, four off, four on, and repeats
  // every 16 pixels.
  g.UseLinePattern(0x0F0F);
  g.MovePen(0, 10);
  g.DrawLineTo(31, 10);
  // The same dashes drawn as two segments of one path.
  g.MovePen(0, 20);
  // The joint at x 9 belongs to both segments but may use up only one pattern bit. If it used two,
  // every dash from x 10 on would sit one pixel out of step with row 10.
  g.DrawLineTo(9, 20);
  g.DrawLineTo(31, 20);
  for (std::int32_t x = 0; x < 32; ++x) {
    // For x 5 the bit is 15 - 5 = 10, which is set in 0x0F0F, so the pixel is expected in colour
    // 11.
    const bool on = ((0x0F0F >> (15 - x % 16)) & 1) != 0;
    EXPECT_EQ(g.PixelAt(0, x, 10), on ? 11 : 0) << "x " << x;
    EXPECT_EQ(g.PixelAt(0, x, 20), on ? 11 : 0) << "x " << x;
  }
  EXPECT_EQ(g.PixelAt(0, 32, 10), 0);
  EXPECT_EQ(g.pen_x(), 31);
}

TEST(GraphicsLine, SamePixelsBothWaysAndNothingOutsideTheViewport) {
  // The fixed seed gives the same lines on every run, so a failure can be repeated. The arithmetic
  // is unsigned because it is meant to wrap, and the low eight bits are dropped because they vary
  // least in such a generator.
  std::uint32_t seed = 12345;
  auto next = [&](std::int32_t span) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<std::int32_t>((seed >> 8) % static_cast<std::uint32_t>(span)) - 60;
  };
  for (int round = 0; round < 200; ++round) {
    // With these spans x runs from -60 to 699 and y from -60 to 409, so ends fall beyond all four
    // sides of the 640 by 350 page as well as on it.
    const std::int32_t x1 = next(760), y1 = next(470), x2 = next(760), y2 = next(470);
    // Both surfaces are new in each round, so the two pages can differ only through the direction
    // in which the line was drawn.
    Graphics a = Surface(AdapterProfile::kEgaColour, 16);
    Graphics b = Surface(AdapterProfile::kEgaColour, 16);
    a.MovePen(x1, y1);
    a.DrawLineTo(x2, y2);
    b.MovePen(x2, y2);
    b.DrawLineTo(x1, y1);
    ASSERT_EQ(a.PageFrame(0).pixels, b.PageFrame(0).pixels)
        << "(" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ")";
    Graphics c = Surface(AdapterProfile::kEgaColour, 16);
    // Clipping also moves the view origin to (100, 50), so the same four numbers now name a line
    // shifted by that much. The loop below reads physical pixels and therefore tests against the
    // physical rectangle.
    c.ClipTo(100, 50, 300, 200);
    c.MovePen(x1, y1);
    c.DrawLineTo(x2, y2);
    const Frame f = c.PageFrame(0);
    for (std::int32_t y = 0; y < f.height; ++y) {
      for (std::int32_t x = 0; x < f.width; ++x) {
        if (x >= 100 && x <= 300 && y >= 50 && y <= 200) continue;
        ASSERT_EQ(f.pixels[static_cast<std::size_t>(y * f.width + x)], 0) << x << "," << y;
      }
    }
  }
}

TEST(GraphicsLine, FarOffCoordinatesAreClippedWithoutWalkingThem) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  // The ends are 4000000000 apart, more than a signed 32-bit difference can hold, yet row 100 must
  // be covered exactly once across its 640 pixels. No colour is chosen here: the count relies on
  // 15 being current after the mode is set.
  g.MovePen(-2000000000, 100);
  g.DrawLineTo(2000000000, 100);
  EXPECT_EQ(Count(g, 15), 640);
  EXPECT_EQ(ToCoord(std::nanf("")), 0);
  EXPECT_EQ(ToCoord(1e30f), 1 << 28);
  EXPECT_EQ(ToCoord(-2.7f), -2);
}

TEST(GraphicsViewport, OriginAtTheTopLeftAndShiftedOrigin) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.ClipTo(100, 50, 199, 99);
  g.UseColor(9);
  g.MovePen(0, 0);
  // View x 500 is physical x 600, so the line has to be cut at 199, the last column of the
  // viewport.
  g.DrawLineTo(500, 0);
  for (std::int32_t x = 95; x < 205; ++x) {
    EXPECT_EQ(g.PixelAt(0, x, 50), x >= 100 && x <= 199 ? 9 : 0) << x;
  }
  // The new origin is physical and replaces the one set by the clip. View (95, 45) becomes (105,
  // 55); added to the viewport corner it would be (205, 105) and fall outside.
  g.ShiftOrigin(10, 10);
  g.MovePen(95, 45);
  // A line to the pen's own position draws one pixel, which is how these tests set a single point.
  g.DrawLineTo(95, 45);
  EXPECT_EQ(g.PixelAt(0, 105, 55), 9);
  g.UseBackground(2);
  g.ClearArea(ClearWhat::kViewport);
  EXPECT_EQ(g.PixelAt(0, 100, 50), 2);
  EXPECT_EQ(g.PixelAt(0, 199, 99), 2);
  EXPECT_EQ(g.PixelAt(0, 99, 50), 0);
  EXPECT_EQ(g.PixelAt(0, 200, 99), 0);
  // The total equals the full viewport area, so the colour 9 line and dot were overwritten too and
  // the shifted origin did not move the cleared area.
  EXPECT_EQ(Count(g, 2), 100 * 50);
}

TEST(GraphicsBox, FilledWithThePatternAndBorderOnly) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.UseColor(4);
  g.UseFillPattern(kCheckerFill);
  // Row 0 uses pattern byte 0xAA, which sets the even columns, and row 1 uses 0x55, which sets the
  // odd ones.
  g.DrawBox(BoxStyle::kFilled, 7, 1, 0, 0);  // corners in any order
  for (std::int32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(g.PixelAt(0, x, 0), x % 2 == 0 ? 4 : 0);
    EXPECT_EQ(g.PixelAt(0, x, 1), x % 2 == 1 ? 4 : 0);
  }
  g.UseColor(2);
  g.DrawBox(BoxStyle::kBorder, 20, 20, 29, 24);
  // The box is 10 wide and 5 high with both corners included: two full rows of 10, plus two sides
  // of 3 that leave out the corners already counted.
  EXPECT_EQ(Count(g, 2), 2 * 10 + 2 * 3);
  EXPECT_EQ(g.PixelAt(0, 25, 22), 0);
  g.UseFillPattern(kEmptyFill);
  g.UseColor(5);
  g.DrawBox(BoxStyle::kFilled, 0, 0, 100, 100);
  EXPECT_EQ(Count(g, 5), 0);
}

TEST(GraphicsArc, CounterClockwiseQuarterOfTheEllipse) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.UseColor(7);
  // Box (0,0)-(40,20): centre (20,10); from the ray east to the ray north.
  g.DrawEllipseArc(0, 0, 40, 20, 40, 10, 20, 0);
  EXPECT_EQ(g.PixelAt(0, 40, 10), 7);
  EXPECT_EQ(g.PixelAt(0, 20, 0), 7);
  const Frame f = g.PageFrame(0);
  std::int32_t set = 0;
  for (std::int32_t y = 0; y < 30; ++y) {
    for (std::int32_t x = 0; x < 50; ++x) {
      if (f.pixels[static_cast<std::size_t>(y * f.width + x)] == 0) continue;
      ++set;
      EXPECT_GE(x, 20) << x << "," << y;
      EXPECT_LE(y, 10) << x << "," << y;
      // The sum is 1 on the ideal curve. At the top of the arc a pixel one row too low gives 0.81
      // and passes, while two rows too low gives 0.64 and fails.
      const double ex = (x - 20) / 20.0, ey = (y - 10) / 10.0;
      EXPECT_NEAR(ex * ex + ey * ey, 1.0, 0.2) << x << "," << y;
      // 8-connected: every pixel but the two ends has a set neighbour on
      // each side along the arc, so at least one neighbour everywhere.
      std::int32_t neighbours = 0;
      for (std::int32_t dy = -1; dy <= 1; ++dy) {
        for (std::int32_t dx = -1; dx <= 1; ++dx) {
          if ((dx != 0 || dy != 0) && g.PixelAt(0, x + dx, y + dy) != 0) ++neighbours;
        }
      }
      EXPECT_GE(neighbours, 1) << x << "," << y;
    }
  }
  // A straight chord between the two ends would take 21 pixels, so asking for 25 tells a curve
  // from a chord.
  EXPECT_GE(set, 25);
  // The other way round: from north to east is the other three quarters.
  Graphics h = Surface(AdapterProfile::kEgaColour, 16);
  h.DrawEllipseArc(0, 0, 40, 20, 20, 0, 40, 10);
  EXPECT_NE(h.PixelAt(0, 0, 10), 0);
  EXPECT_NE(h.PixelAt(0, 20, 20), 0);
  // This point is almost on the ellipse, at 0.49 + 0.49 = 0.98, but in the north-east quarter,
  // which this arc must leave out.
  EXPECT_EQ(h.PixelAt(0, 34, 3), 0);
}

TEST(GraphicsFill, SpeckleBoundedByColourSix) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.UseColor(3);
  g.UseFillPattern(kSolidFill);
  // The surrounding colour 3 makes a leak through the border visible, and it also fills the
  // inside, so the first region fill has to replace a colour other than black.
  g.DrawBox(BoxStyle::kFilled, 0, 0, 60, 40);
  g.UseColor(6);
  g.DrawBox(BoxStyle::kBorder, 10, 10, 40, 30);
  // As the ground is filled: cleared to black, then speckled in colour 6.
  g.UseColor(0);
  g.FillRegion(20, 20, 6);
  g.UseFillPattern(kSpeckleFill);
  g.UseColor(6);
  // The speckles are drawn in the boundary colour itself. The fill must not take pixels it has
  // just set for the border, or parts of the inside would stay unspeckled.
  g.FillRegion(20, 20, 6);
  for (std::int32_t y = 0; y <= 40; ++y) {
    for (std::int32_t x = 0; x <= 60; ++x) {
      const bool border = (x == 10 || x == 40) && y >= 10 && y <= 30;
      const bool edge = (y == 10 || y == 30) && x >= 10 && x <= 40;
      const bool inside = x > 10 && x < 40 && y > 10 && y < 30;
      std::uint8_t want = 3;
      if (border || edge) {
        want = 6;
      } else if (inside) {
        // The pattern is anchored at x 0 and y 0, not at the region's corner. At (11, 11) row 3 is
        // 0x11 and bit 4 is set, giving 6; at (12, 11) bit 3 is clear, giving 0.
        want = ((kSpeckleFill[static_cast<std::size_t>(y & 7)] >> (7 - (x & 7))) & 1) ? 6 : 0;
      }
      ASSERT_EQ(g.PixelAt(0, x, y), want) << x << "," << y;
    }
  }
  // Starting on the boundary colour fills nothing.
  g.UseFillPattern(kSolidFill);
  g.UseColor(9);
  g.FillRegion(10, 20, 6);
  EXPECT_EQ(Count(g, 9), 0);
}

TEST(GraphicsFill, BoundaryBeyondTheModesColoursDoesNothing) {
  Graphics g = Surface(AdapterProfile::kVga, 17);
  g.UseColor(1);
  g.DrawBox(BoxStyle::kBorder, 10, 10, 20, 20);
  const std::int32_t before = Count(g, 1);
  // Mode 17 has only colours 0 and 1. A boundary of 15 is not lowered to 1 as a drawing colour
  // would be; the fill is skipped.
  g.FillRegion(15, 15, 15);
  g.FillRegion(15, 15, 6);
  EXPECT_EQ(Count(g, 1), before);
  g.FillRegion(15, 15, 1);
  // The inside runs from 11 to 19 each way, hence 9 by 9 new pixels.
  EXPECT_EQ(Count(g, 1), before + 9 * 9);
}

TEST(GraphicsFill, StaysInsideTheViewport) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.ClipTo(100, 100, 149, 119);
  g.UseColor(12);
  // No pixel has colour 15, so only the viewport edge can stop the fill.
  g.FillRegion(5, 5, 15);
  EXPECT_EQ(Count(g, 12), 50 * 20);
  // This is physical column 95, which is on the page but left of the viewport, so a check against
  // the page alone would let it through.
  g.FillRegion(-5, 5, 15);  // outside the viewport: nothing
  EXPECT_EQ(Count(g, 12), 50 * 20);
}

TEST(GraphicsBlock, SavedMarkerPastedReplacingPixels) {
  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.UseColor(15);
  g.MovePen(0, 0);
  g.DrawLineTo(4, 0);
  g.DrawLineTo(2, 2);
  g.DrawLineTo(0, 0);
  ImageBlock marker;
  EXPECT_GE(g.BlockSize(0, 0, 4, 4), 25);
  g.SaveBlock(0, 0, 4, 4, marker);
  const char* rows[5] = {"XXXXX", ".X.X.", "..X..", ".....", "....."};
  ASSERT_EQ(marker.width, 5);
  ASSERT_EQ(marker.height, 5);
  for (std::int32_t y = 0; y < 5; ++y) {
    for (std::int32_t x = 0; x < 5; ++x) {
      EXPECT_EQ(marker.pixels[static_cast<std::size_t>(y * 5 + x)], rows[y][x] == 'X' ? 15 : 0);
    }
  }
  // A ground other than black shows whether the block's zero pixels are pasted too; if they were
  // skipped, 5 would remain there.
  g.UseBackground(5);
  g.ClearArea(ClearWhat::kScreen);
  g.UseColor(2);  // the paste keeps the block's own colours
  g.ShiftOrigin(100, 100);
  g.PasteBlock(3, 3, marker);
  for (std::int32_t y = 100; y < 112; ++y) {
    for (std::int32_t x = 100; x < 112; ++x) {
      std::uint8_t want = 5;
      if (x >= 103 && x <= 107 && y >= 103 && y <= 107) {
        want = rows[y - 103][x - 103] == 'X' ? 15 : 0;
      }
      EXPECT_EQ(g.PixelAt(0, x, y), want) << x << "," << y;
    }
  }
  // A paste at the screen's edge is cut at the viewport.
  g.ShiftOrigin(0, 0);
  g.PasteBlock(637, -2, marker);  // rows 2 to 4 and columns 0 to 2 land on the screen
  EXPECT_EQ(g.PixelAt(0, 637, 0), 0);
  // Column 2 of the marker's row 2 is its lowest point, landing at 637 + 2 = 639 on row 0.
  EXPECT_EQ(g.PixelAt(0, 639, 0), 15);
  EXPECT_EQ(g.PixelAt(0, 639, 1), 0);
}

TEST(GraphicsColour, TwoColourModesDrawEveryNonzeroIndexAsForeground) {
  Graphics g = Surface(AdapterProfile::kVga, 17);
  g.UseColor(12);
  g.MovePen(0, 0);
  g.DrawLineTo(9, 0);
  // Index 0 stays 0 in a two-colour mode, so drawing with it erases.
  g.UseColor(0);
  g.MovePen(5, 0);
  g.DrawLineTo(5, 0);
  for (std::int32_t x = 0; x < 10; ++x) EXPECT_EQ(g.PixelAt(0, x, 0), x == 5 ? 0 : 1);
  const Frame f = g.ShownFrame();
  ASSERT_EQ(f.palette.size(), 2u);
  EXPECT_EQ(f.palette[1].r, 63);
  EXPECT_EQ(f.palette[0].g, 0);
  Graphics c = Surface(AdapterProfile::kEgaColour, 16);
  c.UseColor(99);
  c.MovePen(0, 0);
  c.DrawLineTo(0, 0);
  EXPECT_EQ(c.PixelAt(0, 0, 0), 15);
  EXPECT_EQ(c.ShownFrame().palette.size(), 16u);
}

TEST(GraphicsDisplay, ModesPagesAndPalette) {
  struct Case {
    AdapterProfile profile;
    std::int32_t mode;
    bool accepted;
    std::int32_t width, height, pages;
  };
  // The refused modes expect zeros because the surface stays in text mode.
  const Case cases[] = {
      {AdapterProfile::kHercules, 8, true, 720, 348, 2},
      {AdapterProfile::kCga, 6, true, 640, 200, 1},
      {AdapterProfile::kCga, 16, false, 0, 0, 0},
      {AdapterProfile::kEgaMono, 15, true, 640, 350, 2},
      {AdapterProfile::kEgaColour, 16, true, 640, 350, 2},
      {AdapterProfile::kVga, 17, true, 640, 480, 1},
      {AdapterProfile::kOther, 16, false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    Graphics g(c.profile);
    EXPECT_EQ(g.SelectMode(c.mode) != 0, c.accepted) << ProfileName(c.profile);
    const DisplayInfo info = g.QueryDisplay();
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.pages, c.pages);
    EXPECT_NE(g.SelectMode(-1), 0);
    EXPECT_EQ(g.QueryDisplay().width, 0);
  }
  // The table shows this adapter accepting mode 16, so the refusal comes from the last argument
  // alone.
  Graphics refusing(AdapterProfile::kEgaColour, {}, false);
  EXPECT_EQ(refusing.SelectMode(16), 0);

  Graphics g = Surface(AdapterProfile::kEgaColour, 16);
  g.DrawOnPage(1);
  g.UseColor(10);
  g.MovePen(3, 3);
  g.DrawLineTo(3, 3);
  EXPECT_EQ(g.PixelAt(0, 3, 3), 0);
  EXPECT_EQ(g.PixelAt(1, 3, 3), 10);
  EXPECT_EQ(g.ShownFrame().pixels[3 * 640 + 3], 0);
  g.ShowPage(1);
  EXPECT_EQ(g.ShownFrame().pixels[3 * 640 + 3], 10);
  Palette16 p = kPlotPalette;
  p[10] = {1, 2, 3};
  // The pixel drawn earlier keeps index 10; only the colour looked up for it changes.
  g.LoadPalette(p);
  EXPECT_EQ(g.ShownFrame().palette[10].b, 3);
}

TEST(GraphicsDisplay, DrawingInTextModeIsIgnored) {
  // No mode is selected, so there are no pixels to write and each call must simply return.
  Graphics g(AdapterProfile::kEgaColour);
  g.MovePen(0, 0);
  g.DrawLineTo(100, 100);
  g.FillRegion(1, 1, 2);
  g.DrawBox(BoxStyle::kFilled, 0, 0, 5, 5);
  g.ClearArea(ClearWhat::kScreen);
  EXPECT_EQ(g.ShownFrame().width, 0);
}

}  // namespace
}  // namespace flumex
