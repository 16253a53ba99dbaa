// Properties of a node at a depth: the level table interpolated, areas
// integrated, the inverse conveyance and its slope, and a valley that keeps
// its width above the top level without a jump.
#include "dynamic/channel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flumex::dynamic {
namespace {

// Levels 0, 10, 30 ft: widths 100, 300, 250 (the top interval narrows),
// dead storage 0, 50, 20, n 0.03, 0.05, 0.07.
ChannelNode Narrowing() {
  ChannelNode node;
  node.levels = 3;
  node.y = {0, 10, 30};
  node.B = {100, 300, 250};
  node.Bd = {0, 50, 20};
  node.n = {0.03, 0.05, 0.07};
  IntegrateAreas(node);
  return node;
}

TEST(ChannelNode, InterpolatesWidthsAndNAndIntegratesAreas) {
  const ChannelNode node = Narrowing();
  struct Case {
    double y, B, Bt, A, At;
  };
  const Case cases[] = {
      {0, 100, 100, 0, 0},
      {5, 200, 225, 750, 812.5},
      {10, 300, 350, 2000, 2250},
      {20, 275, 310, 4875, 5550},
      {30, 250, 270, 7500, 8450},
      // Above the top: the narrowing is not carried on; the top widths hold.
      {40, 250, 270, 10000, 11150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "y " << c.y);
    const NodeProps p = PropsAt(node, c.y);
    EXPECT_NEAR(p.B, c.B, 1e-9);
    EXPECT_NEAR(p.Bt, c.Bt, 1e-9);
    EXPECT_NEAR(p.A, c.A, 1e-9);
    EXPECT_NEAR(p.At, c.At, 1e-9);
  }
}

TEST(ChannelNode, PropertiesAreContinuousAndTheSlopeOfConveyanceMatches) {
  const ChannelNode node = Narrowing();
  for (const double y : {0.5, 4.0, 10.0, 17.0, 30.0, 45.0}) {
    SCOPED_TRACE(::testing::Message() << "y " << y);
    const double d = 1e-6;
    const NodeProps below = PropsAt(node, y - d), above = PropsAt(node, y + d);
    EXPECT_NEAR(below.B, above.B, 1e-3);
    EXPECT_NEAR(below.Bt, above.Bt, 1e-3);
    EXPECT_NEAR(below.A, above.A, 1e-3);
    EXPECT_NEAR(below.At, above.At, 1e-3);
    EXPECT_NEAR(below.rho, above.rho, 1e-4 * below.rho);
    // Inside an interval the slope of the inverse conveyance is its derivative.
    if (y != 10.0 && y != 30.0) {
      const double h = 1e-4;
      const double fd = (PropsAt(node, y + h).rho - PropsAt(node, y - h).rho) / (2 * h);
      EXPECT_NEAR(PropsAt(node, y).drho, fd, 1e-6 * std::fabs(fd));
    }
  }
  // Manning: rho = n / (1.486 A R^(2/3)), R = A / B.
  const NodeProps p = PropsAt(node, 5);
  EXPECT_NEAR(p.rho, 0.04 / (1.486 * 750 * std::pow(750.0 / 200.0, 2.0 / 3.0)), 1e-12);
}

}  // namespace
}  // namespace flumex::dynamic
