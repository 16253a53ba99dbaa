// Exact percentiles of a set of member values.
//
// The percentile p (0 to 100) of n values x(1) <= ... <= x(n) interpolates
// linearly between order statistics: with h = (n - 1) p / 100 and
// k = floor(h), it is x(k+1) + (h - k) (x(k+2) - x(k+1)) (Hyndman and Fan
// 1996, definition 7). P0 is the smallest value, P100 the largest, P50 of an
// even count the mean of the two middle values; a single value is every
// percentile.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace flumex {

// The definition of the percentiles, as the outputs state it.
inline constexpr const char* kPercentileDefinition =
    "linear interpolation between order statistics, rank h = (n - 1) p / 100";

// The percentiles `ps` (ascending, each 0 to 100) of `values`, found by
// selection (nth_element), so the values come back reordered. Empty values
// give no percentiles (nullopt).
std::optional<std::vector<float>> Percentiles(std::span<float> values, std::span<const double> ps);

// A list such as "5,25,50,75,95": numbers from 0 to 100 separated by commas,
// returned ascending without repeats; nullopt with the reason in `error`.
std::optional<std::vector<double>> ParsePercentileList(std::string_view text, std::string& error);

// The name of a percentile in the outputs: "p5", "p50", "p2.5".
std::string PercentileName(double p);

// The same name as a column heading or a legend: "P5", "P50", "P2.5".
std::string PercentileLabel(double p);

// The percentiles of an ensemble that its charts draw: the band from the
// lowest to the highest, the line at the one nearest 50.
struct EnsembleBandIndex {
  std::size_t low = 0;
  std::size_t line = 0;
  std::size_t high = 0;
  bool band = false;   // more than one percentile
  bool valid = false;  // any percentile at all
};
EnsembleBandIndex BandIndexOf(const std::vector<double>& percentiles);

}  // namespace flumex
