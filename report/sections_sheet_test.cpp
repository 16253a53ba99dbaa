// The sections check sheet's map: its scale bar measures the ground in feet
// or miles whatever the terrain's units, and its north arrow points up.
#include "report/sections_sheet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "report/scale_bar.h"

namespace flumex {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

TEST(SectionsSheet, MapHasScaleBarInFeetOrMilesAndNorthArrow) {
  struct Case {
    double unit_m;     // metres in one horizontal unit of the terrain
    double width;      // of the terrain shown, in its units
    std::string bar;   // the bar's rectangle, 960 px of map
    std::string text;  // its label
  };
  // 10 km over 960 px: a quarter is 1.55 mi, so 1 mi = 154.5 px. 10000 ft:
  // a quarter is 2500 ft, so 2000 ft = 192 px.
  for (const Case& c : {Case{1, 10000, "width=\"154.5\"", ">1 mi<"},
                        Case{0.3048, 10000, "width=\"192\"", ">2000 ft<"}}) {
    terrain::ValleyCut cut;
    cut.geometry.horizontal_unit_m = c.unit_m;
    SectionsSheetInputs in;
    in.cut = &cut;
    in.shade_png = "picture";
    in.shade_frame = {0, c.width / 2, c.width / 100, c.width / 100, 100, 50};
    const std::string html = SectionsCheckSheet(in);
    const std::size_t scale = html.find("<g class=\"scale\">");
    ASSERT_NE(scale, std::string::npos) << c.text;
    const std::string bar = html.substr(scale, html.find("</g>", scale) - scale);
    EXPECT_THAT(bar, HasSubstr(c.bar + " height=\"5\" class=\"scale-bar\"")) << c.text;
    EXPECT_THAT(bar, HasSubstr(c.text));
    const std::size_t north = html.find("<g class=\"north\">");
    ASSERT_NE(north, std::string::npos);
    EXPECT_THAT(html.substr(north, html.find("</g>", north) - north), HasSubstr(">N<"));
  }
  // Without a shaded terrain there is no map, and no bar or arrow.
  terrain::ValleyCut cut;
  SectionsSheetInputs in;
  in.cut = &cut;
  EXPECT_THAT(SectionsCheckSheet(in), Not(HasSubstr("class=\"scale\"")));
}

TEST(SectionsSheet, ScaleBarIsARoundLengthNearAQuarterOfTheMap) {
  struct Case {
    double metres_per_pixel;
    bool si;
    std::string label;
  };
  for (const Case& c : {Case{1, false, "500 ft"}, Case{10, false, "1 mi"}, Case{1, true, "200 m"},
                        Case{25, true, "5 km"}, Case{0.01, true, "2 m"}}) {
    double pixels = 0;
    std::string label;
    ScaleBar(c.metres_per_pixel, 960, c.si, pixels, label);
    EXPECT_EQ(label, c.label) << c.metres_per_pixel;
    // Between a tenth and a quarter of the map: the round length below the quarter.
    EXPECT_GT(pixels, 960 / 10.0) << c.label;
    EXPECT_LE(pixels, 960 / 4.0 + 1e-9) << c.label;
  }
}

}  // namespace
}  // namespace flumex
