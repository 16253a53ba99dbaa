// The finite-volume cells of a valley and of a reservoir's storage reach: the
// storage reach holds, at every stage, the volume of the level pool's
// stage-storage relation, whatever its exponent, and its breach stands at the
// dam's face.
#include "dynamic/fv_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace flumex::dynamic {
namespace {

// A valley of two rectangular cells to hang the storage reach on.
FvGrid TwoCellValley() {
  return GridOfChannel(RectangularChannel(2, 1000, 200, 0.04, 100, 0.001, 50));
}

class StorageReachShapes : public ::testing::TestWithParam<double> {};

TEST_P(StorageReachShapes, HoldsTheStageStorageRelationAtEveryStage) {
  // Surface area SA (y / HD)^m: V(y) = SA HD / (m + 1) (y / HD)^(m + 1).
  const double m = GetParam(), HD = 60, SA = 2.0e7, BME = 100;
  FvGrid g = TwoCellValley();
  const std::size_t M = AddStorageReach(g, BME, HD, SA, m, 8, 150, 0);
  ASSERT_EQ(M, 8u);
  EXPECT_EQ(g.breach.face, M);
  EXPECT_EQ(g.size(), M + 2);
  const double full = SA * HD / (m + 1);
  double reach_length = 0;
  for (std::size_t i = 0; i < M; ++i) reach_length += g.dx_ft[i];
  EXPECT_NEAR(reach_length, std::sqrt(SA), 1e-9 * std::sqrt(SA));
  for (int k = 1; k <= 120; ++k) {
    const double y = HD * k / 120.0;
    double V = 0;
    for (std::size_t i = 0; i < M; ++i) {
      EXPECT_EQ(g.z_ft[i], BME);
      V += g.cell[i].At_depth(y).At * g.dx_ft[i];
    }
    const double expected = full * std::pow(y / HD, m + 1);
    SCOPED_TRACE(::testing::Message() << "stage " << y << " ft above the bed");
    // Within a fraction of a percent of the reservoir, within 2 % of what it
    // holds there once that is a twentieth of it, and VOL at HD.
    EXPECT_NEAR(V, expected, 0.003 * full);
    if (expected > 0.05 * full) {
      EXPECT_NEAR(V, expected, 0.02 * expected);
    }
    if (k == 120) {
      EXPECT_NEAR(V, full, 1e-9 * full);
    }
    // No level of it has a negative width.
    EXPECT_GE(g.cell[0].At_depth(y).Bt, 0.0);
  }
}

// From a prism (m = 0) to a reservoir holding most of its water in its top
// layer (m = 20).
INSTANTIATE_TEST_SUITE_P(Exponents, StorageReachShapes,
                         ::testing::Values(0.0, 0.3, 1.0, 1.6, 2.0, 3.0, 5.0, 10.0, 20.0),
                         [](const ::testing::TestParamInfo<double>& p) {
                           return "m" + std::to_string(static_cast<int>(std::lround(p.param * 10)));
                         });

}  // namespace
}  // namespace flumex::dynamic
