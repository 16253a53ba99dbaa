// The message box: checkerboard fill in colour, border only on monochrome
// screens, the text on top.
#include "plots/plot_canvas.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

TEST(MessageBox, FilledInColourBorderOnlyOnMonochromeScreens) {
  for (bool monochrome : {false, true}) {
    Graphics g(AdapterProfile::kEgaColour);
    ASSERT_NE(g.SelectMode(16), 0);
    ASSERT_GT(g.LoadFontFiles("*.FON"), 0);
    PlotCanvas c(g);
    c.W = 640;
    c.H = 350;
    c.monochrome = monochrome;
    c.label_font = "t'modern'h12w6b";
    ShowMessageBox(c, 300, 50, "ERROR: Can't draw Peak Discharge Profile");
    std::int32_t fill = 0, border = 0, text = 0;
    for (std::uint8_t p : g.ShownFrame().pixels) {
      fill += p == 4;
      border += p == 2;
      text += p == 14;
    }
    EXPECT_EQ(fill > 0, !monochrome) << monochrome;
    EXPECT_GT(border, 0);
    EXPECT_GT(text, 50);
    // The border runs from x - 5 to x + w + 7 on the row y + 12.
    g.ChooseFont(c.label_font);
    const std::int32_t w = g.MeasureText("ERROR: Can't draw Peak Discharge Profile");
    EXPECT_EQ(g.PixelAt(0, 295, 62), 2);
    EXPECT_EQ(g.PixelAt(0, 300 + w + 7, 62), 2);
    EXPECT_EQ(g.PixelAt(0, 300 + w + 8, 62), 0);
    EXPECT_EQ(g.pen_x(), 300 + w);
  }
}

}  // namespace
}  // namespace flumex
