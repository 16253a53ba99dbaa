// Percentiles worked by hand, the same as a full sort on random values, and
// the percentile list of the command line.
#include "ensemble/percentiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace flumex {
namespace {

// Checks the percentile code against results worked by hand, against interpolation on a fully
// sorted copy, and against the exact text of each refusal. The hand-worked cases are small enough
// to follow on paper, while the random ones vary the number of values and include ties.
struct Case {
  std::vector<float> values;
  std::vector<double> ps;
  std::vector<float> expected;
};

TEST(Percentiles, WorkedByHand) {
  const Case cases[] = {
      // Sorted 15 20 35 40 50: h = 4 p / 100.
      {{35, 50, 15, 40, 20}, {0, 5, 25, 40, 50, 95, 100}, {15, 16, 20, 29, 35, 48, 50}},
      {{4, 1, 3, 2}, {50}, {2.5f}},                 // an even count: the two middle values
      {{7}, {0, 5, 50, 95, 100}, {7, 7, 7, 7, 7}},  // one value is every percentile
      {{3, 3, 1, 3}, {25, 50}, {2.5f, 3}},          // ties: h = 0.75 between 1 and 3
      {{-2, 10}, {5, 95}, {-1.4f, 9.4f}},
  };
  for (const Case& c : cases) {
    // Percentiles reorders what it is given, and the case is const, so it works on a copy.
    std::vector<float> values = c.values;
    const auto got = Percentiles(values, c.ps);
    ASSERT_TRUE(got.has_value());
    ASSERT_EQ(got->size(), c.expected.size());
    for (std::size_t i = 0; i < got->size(); ++i) {
      // Compared within a few units in the last place, since an interpolated result such as -2 +
      // 0.05 x 12 need not round to the same float as the literal -1.4f.
      EXPECT_FLOAT_EQ((*got)[i], c.expected[i]) << "p" << c.ps[i] << " of case " << &c - cases;
    }
  }
}

TEST(Percentiles, NoValuesNoPercentiles) {
  std::vector<float> none;
  const std::vector<double> ps = {50};
  EXPECT_FALSE(Percentiles(none, ps).has_value());
}

// Selection gives exactly what interpolation on the fully sorted values gives.
TEST(Percentiles, SameAsAFullSortOnRandomValues) {
  // A fixed seed, so that the generator gives the same outputs in every run.
  std::mt19937 rng(2024);
  const std::vector<double> ps = {0, 1, 5, 25, 33.3, 50, 75, 95, 99.9, 100};
  for (int trial = 0; trial < 300; ++trial) {
    // Between 1 and 700 values; n is never 0, which would make n - 1 wrap around below.
    const std::size_t n = 1 + rng() % 700;
    std::vector<float> values(n);
    std::uniform_real_distribution<float> value(-1e4f, 1e4f);
    for (float& v : values) {
      // Every fifth value rounded, so that ties occur.
      v = rng() % 5 == 0 ? std::round(value(rng) / 1000) : value(rng);
    }
    // The reference is sorted in a copy, so the selection still receives the values in their
    // random order.
    std::vector<float> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const auto got = Percentiles(values, ps);
    ASSERT_TRUE(got.has_value());
    for (std::size_t i = 0; i < ps.size(); ++i) {
      const double h = static_cast<double>(n - 1) * ps[i] / 100.0;
      const auto k = static_cast<std::size_t>(std::floor(h));
      const double low = sorted[k];
      // The largest value has no successor; h is whole there, so the term that uses high vanishes.
      const double high = k + 1 < n ? sorted[k + 1] : low;
      const auto expected = static_cast<float>(low + (h - static_cast<double>(k)) * (high - low));
      // Exact equality is meant: both sides interpolate in double with the same formula and round
      // to float once, at the end.
      EXPECT_EQ((*got)[i], expected) << "n " << n << " p" << ps[i];
      if (i > 0) {
        EXPECT_LE((*got)[i - 1], (*got)[i]);
      }
    }
  }
}

// Five entries, out of order, with a space after one comma and 50 given twice, leave four.
TEST(PercentileList, ReadsSortsAndDropsRepeats) {
  std::string error;
  const auto ps = ParsePercentileList("95, 5,50,2.5,50", error);
  ASSERT_TRUE(ps.has_value()) << error;
  EXPECT_EQ(*ps, (std::vector<double>{2.5, 5, 50, 95}));
  EXPECT_EQ(PercentileName(5), "p5");
  EXPECT_EQ(PercentileName(2.5), "p2.5");
  EXPECT_EQ(PercentileName(100), "p100");
  EXPECT_EQ(PercentileLabel(2.5), "P2.5");
}

// The number test comes before the range test, so "nan", which parses as a number, is refused for
// its range. In "50%" the parse stops at the percent sign, which leaves text over.
TEST(PercentileList, RefusesWhatIsNotAPercentile) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "percentile '' is not a number"},
      {"5,,95", "percentile '' is not a number"},
      {"5,x", "percentile 'x' is not a number"},
      {"50%", "percentile '50%' is not a number"},
      {"101", "percentile 101 is not between 0 and 100"},
      {"-1", "percentile -1 is not between 0 and 100"},
      {"nan", "percentile nan is not between 0 and 100"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(ParsePercentileList(text, error).has_value()) << text;
    EXPECT_EQ(error, message) << text;
  }
}

}  // namespace
}  // namespace flumex
