// The .jhf reader, font registration and choice, and text metrics.
#include "plots/hershey_font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "plots/graphics.h"
#include "plots/plot_test_fixture.h"

namespace flumex {
namespace {

namespace fs = std::filesystem;

// Feeds the parser small hand-written records and an installed font, checking edges, strokes and
// error texts, then takes Graphics through registering, choosing, measuring and drawing with
// fonts. The metrics test depends on order: select a mode, register files, choose a face, then
// measure. Tests of installed faces read /usr/share/hershey-fonts.
constexpr const char* kTwoGlyphs =
    "12345  1JZ\n"
    "12345  9MWRFRT RRYQZR[SZRY\n";

// The blank announces 1 pair, so it has edges but no strokes: J - R = 74 - 82 = -8. The second
// record's 9 pairs are the edges MW, the two points RF and RT (y -12 and 2), a pen lift and five
// points.
TEST(HersheyFont, ReadsGlyphsAndStrokes) {
  HersheyFont font;
  std::string error;
  ASSERT_TRUE(font.Parse(kTwoGlyphs, error)) << error;
  EXPECT_EQ(font.glyph_count(), 2);
  const HersheyGlyph* blank = font.Glyph(' ');
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->left, -8);
  EXPECT_EQ(blank->right, 8);
  EXPECT_TRUE(blank->strokes.empty());
  const HersheyGlyph* bang = font.Glyph('!');
  ASSERT_NE(bang, nullptr);
  EXPECT_EQ(bang->left, -5);
  EXPECT_EQ(bang->right, 5);
  ASSERT_EQ(bang->strokes.size(), 2u);
  ASSERT_EQ(bang->strokes[0].size(), 2u);
  EXPECT_EQ(bang->strokes[0][0].y, -12);
  EXPECT_EQ(bang->strokes[0][1].y, 2);
  EXPECT_EQ(bang->strokes[1].size(), 5u);
  // A character the font has no glyph for is drawn as its first glyph.
  EXPECT_EQ(font.Glyph('A'), blank);
}

TEST(HersheyFont, RecordsMayContinueOnTheNextLine) {
  HersheyFont font;
  std::string error;
  // The first line of the second record holds 11 of the 18 letters needed and the next line the
  // other 7. The break splits the pair QZ, so lines must be joined before pairs are read.
  ASSERT_TRUE(font.Parse("12345  1JZ\r\n12345  9MWRFRT RRYQ\nZR[SZRY\n", error)) << error;
  EXPECT_EQ(font.glyph_count(), 2);
  EXPECT_EQ(font.Glyph('!')->strokes[1].size(), 5u);
}

// In order: no record, a line under 8 columns, 6 letters where 18 are announced, and a count that
// is not a number.
TEST(HersheyFont, TextNotInTheFormatIsRefused) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"", "no glyph"},
      {"hello\n", "glyph 1: no coordinate count in columns 6-8"},
      {"12345  9MWRFRT\n", "glyph 1: 9 coordinate pairs announced, text ends early"},
      {"12345xyzJZ\n", "glyph 1: no coordinate count in columns 6-8"},
  };
  for (const auto& c : cases) {
    HersheyFont font;
    std::string error;
    EXPECT_FALSE(font.Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.message);
  }
}

TEST(HersheyFont, InstalledFacesAndTheVerticalBar) {
  HersheyFont font;
  std::string error;
  ASSERT_TRUE(font.LoadFile("/usr/share/hershey-fonts/futural.jhf", error)) << error;
  EXPECT_EQ(font.glyph_count(), 96);
  // Compares addresses: 0xB3 becomes '|' before the lookup, so both reach element 124 - 32 = 92.
  EXPECT_EQ(font.Glyph(0xB3), font.Glyph('|'));
  EXPECT_FALSE(font.LoadFile("/nonexistent/none.jhf", error));
  EXPECT_EQ(error, "/nonexistent/none.jhf: cannot be read");
}

TEST(GraphicsFonts, RegistersPatternFilesThenInstalledFaces) {
  const fs::path dir = testing::TempDir("fonts");
  const fs::path empty = testing::TempDir("fonts-none");
  fs::copy_file("/usr/share/hershey-fonts/futural.jhf", dir / "SANS.FON");
  // BAD.FON matches the pattern but has no count in columns 6-8; other.txt holds a valid record
  // under a name that does not match.
  std::ofstream(dir / "BAD.FON") << "not a font\n";
  std::ofstream(dir / "other.txt") << "12345  1JZ\n";

  Graphics g(AdapterProfile::kEgaColour, {dir.string(), "/usr/share/hershey-fonts"});
  ASSERT_NE(g.SelectMode(16), 0);
  EXPECT_EQ(g.LoadFontFiles("*.FON"), 3);  // SANS.FON, roman, modern
  EXPECT_EQ(g.LoadFontFiles("*.fon"), 3);  // case is ignored, as on the original file system
  EXPECT_EQ(g.ChooseFont("t'sans'h12w6"), 0);
  EXPECT_EQ(g.ChooseFont("t'roman'h30w10b"), 0);
  EXPECT_EQ(g.ChooseFont("t'courier'h12w6"), -1);
  EXPECT_EQ(g.ChooseFont("t'courier'h12w6b"), 0);  // best fit takes the nearest font

  Graphics installed_only(AdapterProfile::kEgaColour, {empty.string(), "/usr/share/hershey-fonts"});
  EXPECT_EQ(installed_only.LoadFontFiles("*.FON"), 2);
  Graphics none(AdapterProfile::kEgaColour, {empty.string(), empty.string()});
  EXPECT_LT(none.LoadFontFiles("*.FON"), 0);
  EXPECT_EQ(none.ChooseFont("t'modern'h12w6b"), -1);
  fs::remove_all(dir);
  fs::remove_all(empty);
}

TEST(GraphicsFonts, MetricsFollowTheHeightAndWidthOptions) {
  Graphics g(AdapterProfile::kEgaColour);
  ASSERT_NE(g.SelectMode(16), 0);
  ASSERT_GT(g.LoadFontFiles("*.FON"), 0);
  EXPECT_EQ(g.MeasureText("A"), 0);  // no font chosen yet
  ASSERT_EQ(g.ChooseFont("t'modern'h32w16b"), 0);
  // The baseline lies 25 units below the top of the 32-unit cell, so height 32 gives 25, and
  // height 12 gives 12 x 25/32 = 9.375, hence 9 below.
  EXPECT_EQ(g.FontAscent(), 25);
  EXPECT_EQ(g.MeasureText("A"), 18);  // 'A' advances 18 units, one pixel each
  EXPECT_EQ(g.MeasureText("AA"), 36);
  ASSERT_EQ(g.ChooseFont("t'modern'h12w6b"), 0);
  EXPECT_EQ(g.FontAscent(), 9);
  EXPECT_EQ(g.MeasureText("A"), 7);  // 18 x 6/16 = 6.75, rounded
  ASSERT_EQ(g.ChooseFont("t'roman'h30w10b"), 0);
  EXPECT_EQ(g.FontAscent(), 23);

  ASSERT_EQ(g.ChooseFont("t'modern'h12w6b"), 0);
  g.UseColor(14);
  g.MovePen(100, 50);
  g.DrawLabel("FLOOD | \xB3");
  const std::int32_t w = g.MeasureText("FLOOD | \xB3");
  EXPECT_EQ(g.pen_x(), 100 + w);
  // Counting lit pixels keeps a blank screen from passing the bounds checks in the loop.
  std::int32_t lit = 0;
  for (std::int32_t y = 0; y < 350; ++y) {
    for (std::int32_t x = 0; x < 640; ++x) {
      if (g.PixelAt(0, x, y) == 0) continue;
      ++lit;
      EXPECT_GE(x, 100);
      EXPECT_LE(x, 100 + w);
      EXPECT_GE(y, 50);
      EXPECT_LE(y, 62);
    }
  }
  EXPECT_GT(lit, 40);
  g.DropFonts();
  EXPECT_EQ(g.FontAscent(), 0);
  g.DrawLabel("nothing");
  EXPECT_EQ(g.pen_x(), 100 + w);
}

}  // namespace
}  // namespace flumex
