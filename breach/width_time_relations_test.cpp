// Breach width and failure time relations against values worked by hand in
// SI units (Teton 1976 among them), and the volume classes of Von Thun &
// Gillette (1990) at their boundaries.
#include "breach/width_time_relations.h"

#include <gtest/gtest.h>

namespace flumex {
namespace {

constexpr double kTetonVw = 310e6;  // m3
constexpr double kTetonHw = 77.4;   // m
constexpr double kTetonHb = 86.9;   // m
constexpr double kTetonHd = 93.0;   // m

TEST(Froehlich2008, TetonWidthAndTime) {
  // Teton failed by piping: about 168 m and 1.14 h as the reference works it.
  EXPECT_NEAR(Froehlich2008Width(kTetonVw, kTetonHb, FailureMode::kPiping), 168.0, 0.5);
  EXPECT_NEAR(Froehlich2008Width(kTetonVw, kTetonHb, FailureMode::kPiping), 168.3295, 1e-3);
  EXPECT_NEAR(Froehlich2008Width(kTetonVw, kTetonHb, FailureMode::kOvertopping), 218.8284, 1e-3);
  EXPECT_NEAR(Froehlich2008Time_s(kTetonVw, kTetonHb) / 3600.0, 1.14, 0.005);
  EXPECT_NEAR(Froehlich2008Time_s(kTetonVw, kTetonHb), 1.135835 * 3600.0, 0.01);
}

TEST(VonThunGillette1990, VolumeClassesAtTheirBoundaries) {
  struct Case {
    double Vw;  // m3
    double Cb;  // m
  };
  const Case cases[] = {
      {1.0, 6.1},     {1.2299e6, 6.1}, {1.23e6, 18.3}, {6.1699e6, 18.3},
      {6.17e6, 42.7}, {12.29e6, 42.7}, {12.3e6, 54.9}, {kTetonVw, 54.9},
  };
  for (const Case& c : cases) EXPECT_EQ(VonThunGilletteCb(c.Vw), c.Cb) << c.Vw;
}

TEST(VonThunGillette1990, TetonWidthAndBothErodibilityTimes) {
  EXPECT_NEAR(VonThunGillette1990Width(kTetonVw, kTetonHw), 2.5 * 77.4 + 54.9, 1e-9);  // 248.4 m
  EXPECT_NEAR(VonThunGillette1990Width(2e6, 10.0), 43.3, 1e-9);
  EXPECT_NEAR(VonThunGillette1990ErodibleTime_h(kTetonHw), 1.161, 1e-9);
  EXPECT_NEAR(VonThunGillette1990ResistantTime_h(kTetonHw), 1.798, 1e-9);
}

TEST(XuZhang2009, WidthAndTimeEveryCoefficientColumn) {
  struct Case {
    DamMaterial material;
    FailureMode mode;
    Erodibility erodibility;
    double width_m, time_h;
  };
  const Case cases[] = {
      {DamMaterial::kCoreWall, FailureMode::kOvertopping, Erodibility::kHigh, 534.150, 1.91744},
      {DamMaterial::kConcreteFaced, FailureMode::kPiping, Erodibility::kMedium, 216.735, 2.49177},
      {DamMaterial::kHomogeneous, FailureMode::kOvertopping, Erodibility::kLow, 224.455, 13.1050},
      {DamMaterial::kHomogeneous, FailureMode::kPiping, Erodibility::kMedium, 168.456, 4.04707},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(
        XuZhang2009Width(kTetonVw, kTetonHw, kTetonHb, kTetonHd, c.material, c.mode, c.erodibility),
        c.width_m, c.width_m * 1e-5);
    EXPECT_NEAR(XuZhang2009Time_h(kTetonVw, kTetonHw, kTetonHd, c.material, c.mode, c.erodibility),
                c.time_h, c.time_h * 1e-5);
  }
}

}  // namespace
}  // namespace flumex
