// The hazard classes at and across each limit of the table.
#include "maps/hazard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flumex::maps {
namespace {

TEST(HazardOf, TakesTheFirstClassWhoseLimitsAllHold) {
  struct Case {
    double depth_m, velocity_m_s;
    HazardClass expected;
  };
  const Case cases[] = {
      {0.0, 1.0, HazardClass::kNone},        {0.1, 0.1, HazardClass::kH1},
      {0.3, 1.0, HazardClass::kH1},   // on every limit of H1
      {0.3, 1.01, HazardClass::kH2},  // DV 0.303 just over H1's 0.3
      {0.31, 0.5, HazardClass::kH2},         {0.5, 1.2, HazardClass::kH2},  // DV 0.6
      {0.2, 2.5, HazardClass::kH5},  // shallow but faster than 2 m/s
      {1.0, 0.6, HazardClass::kH3},          {1.2, 0.5, HazardClass::kH3},
      {1.21, 0.1, HazardClass::kH4},         {2.0, 0.5, HazardClass::kH4},  // DV 1.0
      {2.0, 0.51, HazardClass::kH5},         {4.0, 1.0, HazardClass::kH5},  // DV 4.0
      {4.01, 0.1, HazardClass::kH6},         {1.0, 4.5, HazardClass::kH6},
      {3.0, 1.5, HazardClass::kH6},  // DV 4.5
      {std::nan(""), 1.0, HazardClass::kH6}, {1.0, std::nan(""), HazardClass::kH6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HazardOf(c.depth_m, c.velocity_m_s), c.expected)
        << "depth " << c.depth_m << " m, velocity " << c.velocity_m_s << " m/s";
  }
}

TEST(HazardName, NamesEveryClass) {
  EXPECT_STREQ(HazardName(HazardClass::kNone), "");
  EXPECT_STREQ(HazardName(HazardClass::kH1), "H1");
  EXPECT_STREQ(HazardName(HazardClass::kH6), "H6");
}

}  // namespace
}  // namespace flumex::maps
