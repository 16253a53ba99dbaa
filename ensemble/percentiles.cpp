// Percentiles by selection, the percentile list of the command line and the
// percentile names.
#include "ensemble/percentiles.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace flumex {

// Computes interpolated percentiles by partial selection instead of a full sort, and converts
// percentile numbers from and to text. ParsePercentileList returns its list ascending, which is
// the order Percentiles needs, since each selection starts where the previous one ended.
// BandIndexOf relies on the same order when it takes the first and last entries as the edges of
// the band.
std::optional<std::vector<float>> Percentiles(std::span<float> values, std::span<const double> ps) {
  if (values.empty()) return std::nullopt;
  std::vector<float> out;
  out.reserve(ps.size());
  const std::size_t n = values.size();
  // Each selection works on the part above the previous one: the requested
  // percentiles are ascending, so their order statistics are too.
  auto begin = values.begin();
  for (double p : ps) {
    // For the five values 15 20 35 40 50 and p = 40, h is 1.6, so k = 1 and the result is 20 + 0.6
    // (35 - 20) = 29.
    const double h = static_cast<double>(n - 1) * p / 100.0;
    std::size_t k = static_cast<std::size_t>(std::floor(h));
    if (k > n - 1) k = n - 1;
    const auto kth = values.begin() + static_cast<std::ptrdiff_t>(k);
    // Afterwards nothing behind kth is smaller than it, which is why a plain minimum over that
    // part finds the next order statistic.
    std::nth_element(begin, kth, values.end());
    const double low = *kth;
    double value = low;
    const double fraction = h - static_cast<double>(k);
    if (fraction > 0.0 && k + 1 < n) {
      // The next order statistic is the smallest value above position k.
      const double high = *std::min_element(kth + 1, values.end());
      value = low + fraction * (high - low);
    }
    out.push_back(static_cast<float>(value));
    // kth stays in the next range because two percentiles can share a position: P5 and P20 of five
    // values both have k = 0.
    begin = kth;
  }
  return out;
}

std::optional<std::vector<double>> ParsePercentileList(std::string_view text, std::string& error) {
  std::vector<double> ps;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    std::string_view item = text.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    double p = 0;
    const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), p);
    if (item.empty() || ec != std::errc() || end != item.data() + item.size()) {
      error = "percentile '" + std::string(item) + "' is not a number";
      return std::nullopt;
    }
    // Written as a negation so that NaN, which from_chars accepts, fails it too.
    if (!(p >= 0.0 && p <= 100.0)) {
      error = "percentile " + std::string(item) + " is not between 0 and 100";
      return std::nullopt;
    }
    ps.push_back(p);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::sort(ps.begin(), ps.end());
  // unique drops only neighbouring repeats, so the sort has to come first.
  ps.erase(std::unique(ps.begin(), ps.end()), ps.end());
  return ps;
}

std::string PercentileName(double p) {
  char text[32];
  const auto [end, ec] = std::to_chars(text, text + sizeof text, p);
  return "p" + std::string(text, ec == std::errc() ? end : text);
}

EnsembleBandIndex BandIndexOf(const std::vector<double>& percentiles) {
  EnsembleBandIndex b;
  if (percentiles.empty()) return b;
  b.low = 0;
  b.high = percentiles.size() - 1;
  for (std::size_t i = 0; i < percentiles.size(); ++i) {
    // The strict comparison keeps the earlier entry on a tie: for 40 and 60 the line is drawn at
    // 40.
    if (std::fabs(percentiles[i] - 50.0) < std::fabs(percentiles[b.line] - 50.0)) b.line = i;
  }
  b.band = percentiles.size() > 1;
  b.valid = true;
  return b;
}

std::string PercentileLabel(double p) {
  std::string name = PercentileName(p);
  name[0] = 'P';
  return name;
}

}  // namespace flumex
