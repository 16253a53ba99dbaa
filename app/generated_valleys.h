// Test and benchmark helper: data sets of a dam and a valley that widens
// and falls steadily downstream, made from a seed, in the card format.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace flumex::testing {

// A computable data set with the given number of cross sections (2 to 50)
// and five levels each; the seed varies the dam, the reservoir and the
// valley.
inline std::string GeneratedDataSet(std::uint32_t seed, int sections) {
  const std::uint32_t id = seed;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<double>(seed >> 8) / static_cast<double>(1u << 24);
  };
  const double height = 40 + 120 * next();
  const double crest = 1000 + 2000 * next();
  const double volume = 5000 + 95000 * next();
  const double area = 200 + 1800 * next();
  const double width = 1.5 * height + 2 * height * next();
  const double failure = 15 + 120 * next();
  const double slope = 4 + 16 * next();  // ft per mile
  char line[128];
  std::string text;
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    text += line;
    text += '\n';
  };
  add("C1        GENERATED DAM %u", id);
  add("C2        GENERATED RIVER                              TOWN %u", id % 97);
  add("C3                 0         0         0         0         0");
  add("C4        %10.2f%10.2f%9.0f.%10.2f%10.2f%10.2f%10.2f", crest, crest - height, volume, area,
      width, failure, 0.0);
  add("C5        %10d%10d%10.2f%10.2f", sections, 5, 0.5, 0.0);
  double mile = 0;
  for (int s = 1; s <= sections; ++s) {
    if (s > 1) mile += 0.5 + 2.5 * next();
    const double invert = crest - height - slope * mile;
    const double grow = 1 + 0.02 * mile;
    add("C6-%2d     %10.2f%10.2f", s, mile, 5 + 5 * next());
    const double depth[5] = {0, 10, 25, 50, height + 20};
    const double wide[5] = {150, 420, 900, 1700, 2800};
    const double dead[5] = {0, 0, 150, 400, 900};
    const double n[5] = {0.04, 0.045, 0.06, 0.07, 0.08};
    for (int j = 0; j < 5; ++j) {
      add("C7-%d     %10.2f%10.2f%10.2f%10.3f", j + 1, invert + depth[j], wide[j] * grow,
          dead[j] * grow, n[j]);
    }
  }
  return text;
}

}  // namespace flumex::testing
