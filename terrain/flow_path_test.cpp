// The river line traced from a dam: depressions filled so that every cell
// drains, and the path down a valley with pits in its bottom.
#include "terrain/flow_path.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/scratch_test_support.h"
#include "terrain/terrain_test_support.h"

namespace flumex::terrain {
namespace {

using ::testing::HasSubstr;

TEST(FillDepressions, EveryInnerCellDrainsAndNoCellIsLowered) {
  // A bowl with a pit in a tilted plane, and a hole of NoData.
  Grid grid;
  grid.frame = {0, 100, 1, 1, 20, 20};
  for (int r = 0; r < 20; ++r) {
    for (int c = 0; c < 20; ++c) {
      double z = 10 + 0.1 * c + 0.05 * r;
      if (std::hypot(c - 8, r - 8) < 4) z = 5;  // a pit 4 cells across
      grid.values.push_back(z);
    }
  }
  grid.at(15, 15) = std::numeric_limits<double>::quiet_NaN();
  const Grid before = grid;
  FillDepressions(&grid);
  for (int r = 1; r < 19; ++r) {
    for (int c = 1; c < 19; ++c) {
      const double z = grid.at(c, r);
      if (std::isnan(z)) continue;
      EXPECT_GE(z, before.at(c, r));
      bool lower = false;
      for (int dr = -1; dr <= 1; ++dr) {
        for (int dc = -1; dc <= 1; ++dc) {
          const double n = grid.at(c + dc, r + dr);
          lower |= std::isnan(n) || n < z;
        }
      }
      EXPECT_TRUE(lower) << c << "," << r;
    }
  }
  // The pit is filled to its spill, no higher than the lowest rim around it.
  EXPECT_GT(grid.at(8, 8), 10.5);
  EXPECT_LT(grid.at(8, 8), 11.5);
}

TEST(TraceFlowPath, FollowsTheValleyBottomPastItsPits) {
  ScratchFolder dir;
  testing::SyntheticTerrain t;
  t.frame = {500000, 4001000, 10, 10, 800, 200};
  // A valley along y = 4000000 falling east, with a closed pit every 500 m.
  ASSERT_TRUE(testing::WriteSyntheticTerrain(dir / "valley.tif", t, [](double x, double y) {
    const double pit = std::fmod(x - 500000, 500) < 30 ? -2.0 : 0.0;
    return 300 - 0.002 * (x - 500000) + std::abs(y - 4000000) / 10 + pit;
  }));
  std::string error;
  auto dem = Dem::Open(dir / "valley.tif", {}, &error, nullptr);
  ASSERT_NE(dem, nullptr) << error;
  std::vector<Point> path;
  std::vector<Warning> notices;
  ASSERT_TRUE(TraceFlowPath(*dem, {501000, 4000020}, 5000, &path, &error, &notices)) << error;
  EXPECT_TRUE(notices.empty());
  ASSERT_GT(path.size(), 400u);
  for (const Point& p : path) {
    EXPECT_LE(std::abs(p.y - 4000000), 25) << p.x;  // in the valley's bottom
  }
  EXPECT_GT(path.back().x, 505900);  // 5 km downstream

  // Run off the terrain's end: a notice says where the line stops.
  ASSERT_TRUE(TraceFlowPath(*dem, {506000, 4000000}, 5000, &path, &error, &notices)) << error;
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, "flow_path_short");
  EXPECT_THAT(notices[0].sentence, HasSubstr("reaches the edge of the terrain"));
  EXPECT_FALSE(TraceFlowPath(*dem, {400000, 4000000}, 5000, &path, &error, &notices));
  EXPECT_EQ(error, "--from-dam: the dam lies outside the terrain");
}

}  // namespace
}  // namespace flumex::terrain
