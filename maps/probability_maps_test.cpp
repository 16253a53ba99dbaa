// The ensemble's probability and depth percentiles against a brute-force
// count over every member's own flood map, cell for cell.
#include "maps/probability_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "maps/corridors.h"
#include "maps/maps_test_support.h"

namespace flumex::maps {
namespace {

// Checks the ensemble's grids against ones worked out the slow way. CountEveryMember runs MapFlood
// once for every member, rebuilds the depth of each wet cell and reduces the depths gathered at a
// cell to one probability and two percentiles. The parameterized test draws 37 random members,
// gives the same surfaces to MapProbability and compares the three grids. The valley, the members'
// surfaces and the search for a cell's pair of cut lines share kStations, so they must change
// together. A last test covers refused input.
const std::vector<double> kStations = {25, 175, 325, 475, 575};  // ft along the valley

// Percentile p of values by Hyndman & Fan (1996), definition 7.
double PercentileOf(std::vector<double> v, double p) {
  // The values must not be empty, since size() - 1 would wrap around. With 37 values, p = 50 gives
  // h = 18, exactly the 19th smallest, and p = 95 gives h = 34.2, a fifth of the way from v[34] to
  // v[35].
  std::sort(v.begin(), v.end());
  const double h = static_cast<double>(v.size() - 1) * p / 100;
  const std::size_t k = static_cast<std::size_t>(std::floor(h));
  // For p = 100 or a single value there is no next value to interpolate towards.
  if (k + 1 >= v.size()) return v[k];
  return v[k] + (h - static_cast<double>(k)) * (v[k + 1] - v[k]);
}

struct BruteForce {
  std::vector<float> probability, p50, p95;
};

BruteForce CountEveryMember(const SyntheticValley& v, const std::vector<std::vector<double>>& ws,
                            double arrival_ft) {
  const std::size_t cells = v.ground.values.size();
  std::vector<std::vector<double>> depths(cells);
  const terrain::GridFrame& f = v.ground.frame;
  const Corridors corridors(v.geometry.cut_lines);
  for (const std::vector<double>& member : ws) {
    WholeMapSink sink(v.ground.frame);
    GridGroundSource ground(v.ground);
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(MapFlood(v.geometry,
                         WaterOf(ws[0].size(), [&](std::size_t i) { return member[i]; }), {},
                         ground, sink, error))
        << error;
    // The member's own map says where it is wet; its depth there is taken
    // in double, as the grids are computed before they are stored as floats.
    for (int row = 0; row < f.rows; ++row) {
      for (int col = 0; col < f.cols; ++col) {
        const std::size_t k = static_cast<std::size_t>(row * f.cols + col);
        double depth = 0;
        if (!std::isnan(sink.depth[k])) {
          const terrain::Point p = CellCentre(f, col, row);
          // Counts the stations at or before the point: x = 200 finds 325 at index 2, hence pair
          // 1, between stations 175 and 325. Holds only for wet cells from the first station up to
          // before the last; further left the pair would be -1.
          const auto above = std::upper_bound(kStations.begin(), kStations.end(), p.x);
          const int pair = static_cast<int>(above - kStations.begin()) - 1;
          const double t = corridors.RelativePosition(pair, p);
          const std::size_t i = static_cast<std::size_t>(pair);
          depth = (1 - t) * member[i] + t * member[i + 1] - v.ground.values[k];
        }
        // A dry member adds its 0 too, so every cell holds one depth per member and the
        // percentiles run over the whole ensemble.
        depths[k].push_back(depth);
      }
    }
  }
  BruteForce out;
  const float nan = std::nanf("");
  for (std::size_t k = 0; k < cells; ++k) {
    // The arrival depth limits only the probability: a member 0.5 ft deep is not counted here at
    // an arrival of 1 ft, yet still weighs in the percentiles.
    const auto count =
        std::count_if(depths[k].begin(), depths[k].end(), [&](double d) { return d > arrival_ft; });
    out.probability.push_back(count ? static_cast<float>(100.0 * static_cast<double>(count) /
                                                         static_cast<double>(ws.size()))
                                    : nan);
    const double p50 = PercentileOf(depths[k], 50);
    const double p95 = PercentileOf(depths[k], 95);
    // With 37 members the median is the 19th smallest depth, so a cell wet in only 18 of them gets
    // NaN here.
    out.p50.push_back(p50 > 0 ? static_cast<float>(p50) : nan);
    out.p95.push_back(p95 > 0 ? static_cast<float>(p95) : nan);
  }
  return out;
}

struct Case {
  const char* name;
  std::function<double(double, double)> ground;
  double slope_spread;    // ft per ft: members fall at different rates
  double section_spread;  // ft: each section's surface varies on its own
  int bands;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the bytes of
// the struct.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class MapProbabilityTest : public ::testing::TestWithParam<Case> {};

TEST_P(MapProbabilityTest, EqualsTheCountOverEveryMembersOwnMap) {
  const Case& c = GetParam();
  const SyntheticValley v = MakeValley(60, 40, 10, kStations, 190, c.ground);
  // A fixed seed, so a failing cell comes back on the next run.
  std::mt19937_64 random(20270101);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<std::vector<double>> ws;
  for (int m = 0; m < 37; ++m) {
    const double rise = 6 * unit(random);
    const double fall = 0.003 + c.slope_spread * unit(random);
    std::vector<double> member;
    for (double x : kStations)
      member.push_back(100 - fall * x + rise + c.section_spread * unit(random));
    ws.push_back(member);
  }
  const double arrival = 1.0;
  const BruteForce brute = CountEveryMember(v, ws, arrival);
  GridGroundSource ground(v.ground);
  std::string error;
  const auto grids = MapProbability(v.geometry, ws, {.arrival_depth_ft = arrival, .bands = c.bands},
                                    ground, error);
  // Stops here on failure, as the loop below dereferences the result.
  ASSERT_TRUE(grids) << error;
  int flooded = 0;
  for (std::size_t k = 0; k < brute.probability.size(); ++k) {
    // NaN never equals NaN, so two dry cells need their own test; the tolerance takes up the
    // rounding to float.
    const auto same = [](float a, float b) {
      return (std::isnan(a) && std::isnan(b)) || std::abs(a - b) < 2e-4f;
    };
    EXPECT_TRUE(same(grids->probability_percent[k], brute.probability[k]))
        << "cell " << k << ": " << grids->probability_percent[k] << " against "
        << brute.probability[k];
    EXPECT_TRUE(same(grids->depth_p50[k], brute.p50[k]))
        << "cell " << k << ": " << grids->depth_p50[k] << " against " << brute.p50[k];
    EXPECT_TRUE(same(grids->depth_p95[k], brute.p95[k]))
        << "cell " << k << ": " << grids->depth_p95[k] << " against " << brute.p95[k];
    flooded += std::isnan(brute.probability[k]) ? 0 : 1;
  }
  // Two grids that are NaN everywhere would also agree, so enough cells must really flood.
  EXPECT_GT(flooded, 200);
}

// The V-shaped valley runs with 2 and with 64 bands against the same kind of count, so the number
// of bands must not show in the results.
INSTANTIATE_TEST_SUITE_P(
    Valleys, MapProbabilityTest,
    ::testing::Values(
        // Members rising and falling as a whole over a pit behind a ridge: the
        // pit floods only in the members that top the ridge.
        Case{"PitBehindRidge",
             [](double x, double y) {
               // The surface is 100 + rise with the same fall, so only a rise above 3 ft tops the
               // ridge at 103. At a rise of 2 the pit stays dry though its floor at 92 is 10 ft
               // below the surface.
               const double a = std::abs(y);
               const double fall = 0.003 * x;
               return (a < 60 ? 95.0 : a < 80 ? 103.0 : a < 150 ? 92.0 : 115.0) - fall;
             },
             0.0, 0.0, 16},
        // Members falling at different rates, each section on its own, in a
        // V-shaped valley: the order of the members changes within a band.
        Case{"VValleyFewBands",
             [](double x, double y) { return 90 - 0.002 * x + 0.05 * std::abs(y); }, 0.002, 0.5, 2},
        Case{"VValleyManyBands",
             [](double x, double y) { return 90 - 0.002 * x + 0.05 * std::abs(y); }, 0.002, 0.5,
             64}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Members are numbered from 1 in the messages, and a NaN surface is refused like a missing one.
TEST(MapProbability, RefusesMembersThatDoNotFit) {
  const SyntheticValley v =
      MakeValley(20, 20, 10, {50, 150}, 90, [](double, double) { return 0.0; });
  GridGroundSource ground(v.ground);
  std::string error;
  EXPECT_FALSE(MapProbability(v.geometry, {}, {}, ground, error));
  EXPECT_EQ(error, "the ensemble has no members");
  EXPECT_FALSE(MapProbability(v.geometry, {{1, 2}, {1}}, {}, ground, error));
  EXPECT_EQ(error,
            "member 2: the water surfaces do not give one number for each of the 2 cut lines");
  EXPECT_FALSE(MapProbability(v.geometry, {{1, std::nan("")}}, {}, ground, error));
  EXPECT_EQ(error,
            "member 1: the water surfaces do not give one number for each of the 2 cut lines");
}

}  // namespace
}  // namespace flumex::maps
