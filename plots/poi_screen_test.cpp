// Frame of the point-of-interest drawings, and the screens drawn from
// awkward results without harm.
#include "plots/poi_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plots/plot_test_fixture.h"
#include "plots/plot_viewer.h"

namespace flumex {
namespace {

// Expected values are listed in the field order of the two structs, so reordering a struct's
// fields would silently shift them. The 200-line case shows the double truncation: YB is 68, and
// Y0 = 68 - 11.43 gives 56, where an untruncated YB would give 57.
TEST(PoiScreenFrame, ValleyAndCrossSectionForEachScreenSize) {
  const struct {
    std::int32_t W, H;
    ValleyFrame v;
    SectionFrame s;
  } cases[] = {
      // XL is 49, not 50: the face factor is a little more than 3/64.
      {640, 480, {500, 164, 136, 80, 49, 60, 50, 68}, {139, 320, 160, 160, 300}},
      {640, 350, {500, 120, 100, 80, 49, 60, 50, 50}, {102, 320, 160, 160, 218}},
      {720, 348, {562, 119, 99, 90, 56, 67, 56, 49}, {101, 360, 180, 180, 217}},
      {640, 200, {500, 68, 56, 80, 49, 60, 50, 28}, {59, 320, 160, 160, 125}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    const ValleyFrame v = ValleyProfileFrame(c.W, c.H);
    EXPECT_EQ(v.XR, c.v.XR);
    EXPECT_EQ(v.YB, c.v.YB);
    EXPECT_EQ(v.Y0, c.v.Y0);
    EXPECT_EQ(v.XD, c.v.XD);
    EXPECT_EQ(v.XL, c.v.XL);
    EXPECT_EQ(v.XT, c.v.XT);
    EXPECT_EQ(v.origin_x, c.v.origin_x);
    EXPECT_EQ(v.origin_y, c.v.origin_y);
    const SectionFrame s = CrossSectionFrame(c.W, c.H);
    EXPECT_EQ(s.Y1, c.s.Y1);
    EXPECT_EQ(s.HW, c.s.HW);
    EXPECT_EQ(s.QW, c.s.QW);
    EXPECT_EQ(s.origin_x, c.s.origin_x);
    EXPECT_EQ(s.origin_y, c.s.origin_y);
  }
}

// The first case sits right at a truncation edge: 506 / 36 x 16.004 has the root 14.998, so x is
// 75, while 506.25 would give 74. In the last one the root's argument is negative and the toe is
// returned.
TEST(PoiScreenFrame, WaterMeetsTheDamFace) {
  const struct {
    const char* what;
    std::int32_t W, XD;
    float yB0, yR, yW0;
    std::int32_t xW;
  } cases[] = {
      // 720 x 720 / 1024 is taken as 506: with 506.25 the root passes 15.
      {"Hercules, whole-number quotient", 720, 90, 65, 30, 47.996f, 75},
      {"water at crest height: the crest's end", 640, 80, 120, 40, 40, 60},
      {"water at crest height on a 720-pixel screen", 720, 90, 99, 30, 30, 67},
      {"water less than a pixel deep: the toe", 640, 80, 120, 40, 119.5f, 80},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DamFaceWaterX(c.W, c.XD, c.yB0, c.yR, c.yW0), c.xW) << c.what;
  }
}

// Results that divide by zero, stand still or hold no numbers: every screen
// is still drawn, nothing is written outside the screen, nothing crashes.
TEST(PoiScreen, AwkwardResultsAreDrawnWithoutHarm) {
  std::vector<std::pair<std::string, RunResults>> cases;
  RunResults one = testing::EarthDamValley();
  // With one section the first and last floors coincide, so the valley has no fall to compare the
  // dam with.
  one.NS = 1;
  one.poi_index = 0;
  cases.emplace_back("one section", one);
  RunResults flat = testing::EarthDamValley();
  // Equal floors at the height of HDE and zero distances make the divisors of both profile scales
  // zero.
  for (int i = 1; i <= 12; ++i) {
    flat.HBOT(i) = 1180;
    flat.D(i) = 0;
  }
  flat.HDE = 1180;
  cases.emplace_back("flat valley, dam of no height", flat);
  RunResults nan = testing::EarthDamValley();
  // Each bad value enters by another route: a water level on the way, a label's number, and a
  // width that puts the left water edge right of the other.
  nan.ELMX(3) = std::nanf("");
  nan.QMX(4) = INFINITY;
  nan.TWMXP = -1e30f;
  cases.emplace_back("not a number", nan);
  RunResults poi_first = testing::EarthDamValley();
  poi_first.poi_index = 0;
  cases.emplace_back("point of interest at the dam", poi_first);
  RunResults bad_counts = testing::EarthDamValley();
  // The drawing code of screen 0 brings these to 50 sections, 1 level and section 50.
  bad_counts.NS = 99;
  bad_counts.NCS = -3;
  bad_counts.poi_index = 70;
  cases.emplace_back("counts out of range", bad_counts);
  RunResults empty;
  cases.emplace_back("empty record", empty);
  for (const auto& [name, r] : cases) {
    SCOPED_TRACE(name);
    const auto dir = testing::TempDir("awkward");
    // Both adapters write into the same directory. The checks do not abort, so it is removed even
    // after a failure and before the next case.
    for (AdapterProfile p : {AdapterProfile::kEgaColour, AdapterProfile::kCga}) {
      std::string error;
      EXPECT_TRUE(WritePlotScreens(r, dir.string(), p, &error)) << error;
    }
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace flumex
