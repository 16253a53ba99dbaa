// Layout of the results table screen: heading and row positions, rules,
// number texts and the pages of long tables.
#include "plots/results_table.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "plots/plot_test_fixture.h"

namespace flumex {
namespace {

// Draws the results table through Graphics for a chosen adapter profile and reads the pixels back
// to check rows, rules and colours; further tests check layout numbers, heading positions and
// texts without drawing. TableSurface prepares the screen in a fixed order, mode first, then
// fonts, then the canvas size and font that the drawing code relies on. Sections supplies a run of
// the wanted length. The VGA tests search for colour 1, in which headings, digits and rules all
// appear, while the EGA test can tell them apart by colour.
struct TableSurface {
  explicit TableSurface(AdapterProfile profile) : g(profile), c(g) {
    ModeChoice choice{};
    const DisplayInfo info = g.QueryDisplay();
    // ASSERT_ macros return from the function, which a constructor does not allow, so a failed
    // setup is reported and the test goes on.
    EXPECT_TRUE(ChooseMode(info.adapter, info.monochrome_monitor, choice));
    EXPECT_NE(g.SelectMode(choice.mode.number), 0);
    EXPECT_GT(g.LoadFontFiles("*.FON"), 0);
    // Queried again after SelectMode, so that the canvas gets the size of the mode now in use.
    c.W = g.QueryDisplay().width;
    c.H = g.QueryDisplay().height;
    c.table_font = "t'modern'h12w6b";
    g.ChooseFont(c.table_font);
  }
  // First and last row holding the colour, -1 when none does.
  std::pair<std::int32_t, std::int32_t> Rows(std::uint8_t colour) const {
    std::int32_t first = -1, last = -1;
    for (std::int32_t y = 0; y < c.H; ++y) {
      for (std::int32_t x = 0; x < c.W; ++x) {
        if (g.PixelAt(0, x, y) == colour) {
          if (first < 0) first = y;
          last = y;
          // One hit settles this row, so the scan moves on to the next y.
          break;
        }
      }
    }
    return {first, last};
  }
  // A rule in colour 4 (the foreground on two-colour screens) from x = 10
  // to W - 10.
  bool RuleAt(std::int32_t y) const {
    const auto rule = static_cast<std::uint8_t>(std::min(4, g.colour_max()));
    for (std::int32_t x = 10; x <= c.W - 10; ++x) {
      if (g.PixelAt(0, x, y) != rule) return false;
    }
    // The pixels just outside both ends must differ, so a rule drawn too long fails as well as one
    // too short.
    return g.PixelAt(0, 9, y) != rule && g.PixelAt(0, c.W - 9, y) != rule;
  }
  Graphics g;
  PlotCanvas c;
};

// Sections from 13 on are derived from the one before, starting from the fixture's section 12.
// Their depth is always 14, since ELMX is set from HBOT. For n up to 12 the loop does not run and
// only NS changes. Times and flood depths of the added sections stay as the fixture left them.
RunResults Sections(std::int32_t n) {
  RunResults r = testing::EarthDamValley();
  for (std::int32_t i = 13; i <= n; ++i) {
    r.D(i) = r.D(i - 1) + 1.5f;
    r.QMX(i) = r.QMX(i - 1) * 0.97f;
    r.HBOT(i) = r.HBOT(i - 1) - 10;
    r.ELMX(i) = r.HBOT(i) + 14;
  }
  r.NS = n;
  return r;
}

TEST(ResultsTable, TenSectionsOn640x480) {
  TableSurface s(AdapterProfile::kVga);
  RunResults r = Sections(12);
  // NS alone sets the number of rows, so sections 11 and 12 must not be drawn.
  r.NS = 10;
  ASSERT_EQ(ResultsTablePages(r, 640, 480), 1);
  DrawResultsTable(s.c, r, 0);
  // Headings at y 60 and 70 (cells 12 high), first row at 90, last at 225,
  // rules at 85 and 240.
  EXPECT_TRUE(s.RuleAt(85));
  EXPECT_TRUE(s.RuleAt(240));
  const auto [first, last] = s.Rows(1);
  EXPECT_GE(first, 60);
  EXPECT_LE(first, 62);
  EXPECT_EQ(last, 240);
  // Blank pixels down to the bottom show that there is neither an eleventh row nor a "--MORE--".
  for (std::int32_t y = 241; y < 480; ++y) {
    for (std::int32_t x = 0; x < 640; ++x) ASSERT_EQ(s.g.PixelAt(0, x, y), 0) << x << "," << y;
  }
}

TEST(ResultsTable, HeadingsRowsAndRulesInTheirColours) {
  TableSurface s(AdapterProfile::kEgaColour);
  RunResults r = Sections(12);
  r.NS = 10;
  DrawResultsTable(s.c, r, 0);
  const auto [h1, h2] = s.Rows(15);
  // The limits are ranges because the ink of a glyph need not begin at the top of its 12-pixel
  // cell.
  EXPECT_GE(h1, 60);
  EXPECT_LE(h2, 70 + 12);
  const auto [r1, r2] = s.Rows(14);
  EXPECT_GE(r1, 90);
  EXPECT_LE(r1, 92);
  EXPECT_GE(r2, 225 + 6);  // the last row's digits
  EXPECT_LE(r2, 225 + 12);
  EXPECT_TRUE(s.RuleAt(85));
  EXPECT_TRUE(s.RuleAt(240));
}

TEST(ResultsTable, HeadingPositionsFollowTheScreenWidth) {
  const std::int32_t w640[] = {10, 90, 150, 240, 320, 400, 480, 560};
  // The positions are cut, not rounded: 720 x 0.234375 = 168.75 gives 168.
  const std::int32_t w720[] = {11, 101, 168, 270, 360, 450, 540, 630};
  for (std::size_t k = 0; k < 8; ++k) {
    EXPECT_EQ(ResultsTableHeadingX(640, k), w640[k]);
    EXPECT_EQ(ResultsTableHeadingX(720, k), w720[k]);
  }
}

TEST(ResultsTable, RowTexts) {
  EXPECT_EQ(FormatLabel("%10.0f", 987.6f), "       988");
  EXPECT_EQ(FormatLabel("%10.2f", 0.5f), "      0.50");
  EXPECT_EQ(FormatLabel("%10.1f", 1218.5f), "    1218.5");
  EXPECT_EQ(FormatLabel("%7.2f ft", 123456.78f), "123456.78 ft");  // wider when needed
  EXPECT_EQ(FormatLabel("%-10.2f cfs", 66480.0f), "66480.00   cfs");
}

TEST(ResultsTable, PagesForEachScreenHeight) {
  // At H = 350 the room is 350 - 1 - 12 - 30 - 90 = 217, and 217 / 15 + 1 = 15 rows, so the height
  // sets the limit there and not R.
  const struct {
    std::int32_t W, H, top, R, rows_per_page;
  } cases[] = {
      {640, 480, 60, 20, 21},
      {640, 350, 60, 20, 15},
      {720, 348, 60, 20, 15},
      {640, 200, 34, 15, 7},
  };
  for (const auto& c : cases) {
    const TableLayout t = ResultsTableLayout(c.W, c.H);
    EXPECT_EQ(t.top, c.top) << c.H;
    EXPECT_EQ(t.R, c.R) << c.H;
    EXPECT_EQ(t.rows_per_page, c.rows_per_page) << c.H;
  }
  // 21 and 22 sections lie on either side of a full page.
  EXPECT_EQ(ResultsTablePages(Sections(21), 640, 480), 1);
  EXPECT_EQ(ResultsTablePages(Sections(22), 640, 480), 2);
  EXPECT_EQ(ResultsTablePages(Sections(50), 640, 480), 3);
  EXPECT_EQ(ResultsTablePages(Sections(50), 640, 350), 4);
  EXPECT_EQ(ResultsTablePages(Sections(50), 640, 200), 8);
}

TEST(ResultsTable, LongTableKeepsHeadingsRulesAndRowLayoutOnEveryPage) {
  const RunResults r = Sections(30);
  // On a 480-line screen: 21 rows, the rule under the last at 390 + 15,
  // "--MORE--" at (560, 420).
  TableSurface page1(AdapterProfile::kVga);
  DrawResultsTable(page1.c, r, 0);
  EXPECT_TRUE(page1.RuleAt(85));
  EXPECT_TRUE(page1.RuleAt(405));
  EXPECT_EQ(page1.Rows(1).second, 420 + 9);  // the baseline of "--MORE--"
  bool more = false;
  for (std::int32_t x = 560; x < 620; ++x) more = more || page1.g.PixelAt(0, x, 425) != 0;
  EXPECT_TRUE(more);
  TableSurface page2(AdapterProfile::kVga);
  DrawResultsTable(page2.c, r, 1);
  EXPECT_TRUE(page2.RuleAt(85));
  // Page 1 holds sections 22 to 30, so its last row is at 210 and the rule at 225.
  EXPECT_TRUE(page2.RuleAt(90 + 15 * 8 + 15));          // nine rows from 90
  EXPECT_EQ(page2.Rows(1).first, page1.Rows(1).first);  // the same headings
  for (std::int32_t y = 60; y < 83; ++y) {
    for (std::int32_t x = 0; x < 640; ++x) {
      ASSERT_EQ(page2.g.PixelAt(0, x, y), page1.g.PixelAt(0, x, y)) << x << "," << y;
    }
  }
}

}  // namespace
}  // namespace flumex
