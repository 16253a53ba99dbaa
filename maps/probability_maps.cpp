// Probability and percentile maps of an ensemble: per pair of cut lines the
// members' surfaces sorted once per band of relative positions; a cell finds
// its count and its order statistics by binary search, checking exactly only
// the few members whose order may change within the band.
#include "maps/probability_maps.h"

#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "core/units.h"
#include "maps/corridors.h"

namespace flumex::maps {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// One member's surface at a band's centre, with its surfaces at the two cut
// lines for the exact value anywhere in the band.
struct BandEntry {
  double u = 0;  // ft-msl at the band's centre
  double a = 0;  // ft-msl at the upstream cut line
  double b = 0;  // ft-msl at the downstream cut line
};

double Interpolated(double a, double b, double t) {
  return (1 - t) * a + t * b;
}

// The corridor cells of every row (runs of cells with their pair).
std::vector<std::vector<CorridorSpan>> AllSpans(const Corridors& corridors,
                                                const terrain::GridFrame& frame) {
  std::vector<std::vector<CorridorSpan>> all(static_cast<std::size_t>(frame.rows));
  std::vector<int> owner;
  for (int row = 0; row < frame.rows; ++row) {
    corridors.RowSpans(frame, row, all[static_cast<std::size_t>(row)], owner);
  }
  return all;
}

// The spill level of every corridor cell under the highest surface S: the
// least, over the 8-neighbour paths from the river line, of the highest
// ground-minus-S on the path, added back to S at the cell. +inf where no path
// stays in the corridors.
std::vector<double> SpillLevels(const terrain::GridFrame& frame,
                                const std::vector<std::vector<CorridorSpan>>& spans,
                                const Corridors& corridors, const std::vector<double>& ground_ft,
                                const std::vector<double>& highest,
                                const std::vector<std::int64_t>& river_cells) {
  const std::size_t cells = ground_ft.size();
  std::vector<double> rise(cells, kInf);  // ground minus the highest surface; inf outside
  std::vector<double> surface(cells, kInf);
  for (int row = 0; row < frame.rows; ++row) {
    for (const CorridorSpan& s : spans[static_cast<std::size_t>(row)]) {
      for (int col = s.col_begin; col < s.col_end; ++col) {
        const std::size_t k = static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.cols) +
                              static_cast<std::size_t>(col);
        const double t = corridors.RelativePosition(s.pair, CellCentre(frame, col, row));
        const std::size_t i = static_cast<std::size_t>(s.pair);
        surface[k] = Interpolated(highest[i], highest[i + 1], t);
        if (!std::isnan(ground_ft[k])) rise[k] = ground_ft[k] - surface[k];
      }
    }
  }
  std::vector<double> level(cells, kInf);
  using Item = std::pair<double, std::int64_t>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  for (std::int64_t k : river_cells) {
    const std::size_t u = static_cast<std::size_t>(k);
    if (rise[u] < level[u]) {
      level[u] = rise[u];
      open.emplace(rise[u], k);
    }
  }
  while (!open.empty()) {
    const auto [value, k] = open.top();
    open.pop();
    if (value > level[static_cast<std::size_t>(k)]) continue;
    const int col = static_cast<int>(k % frame.cols);
    const int row = static_cast<int>(k / frame.cols);
    for (int r = row - 1; r <= row + 1; ++r) {
      for (int c = col - 1; c <= col + 1; ++c) {
        if (r < 0 || c < 0 || r >= frame.rows || c >= frame.cols) continue;
        const std::int64_t n = static_cast<std::int64_t>(r) * frame.cols + c;
        const std::size_t un = static_cast<std::size_t>(n);
        if (std::isinf(rise[un])) continue;
        const double through = std::max(value, rise[un]);
        if (through < level[un]) {
          level[un] = through;
          open.emplace(through, n);
        }
      }
    }
  }
  for (std::size_t k = 0; k < cells; ++k) {
    if (!std::isinf(level[k])) level[k] += surface[k];
  }
  return level;
}

// The table of one pair of cut lines: the members' surfaces at each band's
// centre, ascending.
struct PairTable {
  int bands = 0;
  std::size_t members = 0;
  double mean_slope = 0;           // ft, mean of b - a over the members
  double largest_spread = 0;       // ft, largest |b - a - mean_slope|
  std::vector<BandEntry> entries;  // bands * members

  const BandEntry* band(int k) const {
    return entries.data() + static_cast<std::size_t>(k) * members;
  }
};

PairTable BuildTable(const std::vector<std::vector<double>>& ws, std::size_t pair, int bands) {
  PairTable table;
  table.bands = bands;
  table.members = ws.size();
  for (const std::vector<double>& m : ws) table.mean_slope += m[pair + 1] - m[pair];
  table.mean_slope /= static_cast<double>(ws.size());
  for (const std::vector<double>& m : ws) {
    table.largest_spread =
        std::max(table.largest_spread, std::abs(m[pair + 1] - m[pair] - table.mean_slope));
  }
  table.entries.resize(static_cast<std::size_t>(bands) * ws.size());
  tbb::parallel_for(0, bands, [&](int k) {
    const double tc = (k + 0.5) / bands;
    BandEntry* e = table.entries.data() + static_cast<std::size_t>(k) * ws.size();
    for (std::size_t m = 0; m < ws.size(); ++m) {
      e[m] = {Interpolated(ws[m][pair], ws[m][pair + 1], tc), ws[m][pair], ws[m][pair + 1]};
    }
    std::sort(e, e + ws.size(), [](const BandEntry& x, const BandEntry& y) { return x.u < y.u; });
  });
  return table;
}

// The members of one band around a cell: the band's sorted entries, the
// common shift of every member from the band's centre to the cell and the
// bound on how far any member strays from that shift.
struct CellBand {
  const BandEntry* e = nullptr;
  std::size_t n = 0;
  double t = 0;
  double shift = 0;   // ft, mean_slope * (t - tc)
  double margin = 0;  // ft, largest_spread * |t - tc| and rounding

  std::size_t LowerBound(double key) const {
    return static_cast<std::size_t>(
        std::lower_bound(e, e + n, key, [](const BandEntry& x, double v) { return x.u < v; }) - e);
  }
  std::size_t UpperBound(double key) const {
    return static_cast<std::size_t>(
        std::upper_bound(e, e + n, key, [](double v, const BandEntry& x) { return v < x.u; }) - e);
  }
  double Exact(std::size_t j) const { return Interpolated(e[j].a, e[j].b, t); }

  // The members whose surface at the cell stands above level.
  std::size_t CountAbove(double level) const {
    const double key = level - shift;
    const std::size_t lo = LowerBound(key - margin);
    const std::size_t hi = UpperBound(key + margin);
    std::size_t count = n - hi;
    for (std::size_t j = lo; j < hi; ++j) count += Exact(j) > level ? 1 : 0;
    return count;
  }

  // The j-th smallest surface at the cell (0-based).
  double OrderStatistic(std::size_t j, std::vector<double>& scratch) const {
    const double centre = e[j].u;
    const std::size_t lo = LowerBound(centre - 2 * margin);
    const std::size_t hi = UpperBound(centre + 2 * margin);
    scratch.clear();
    for (std::size_t q = lo; q < hi; ++q) scratch.push_back(Exact(q));
    const auto nth = scratch.begin() + static_cast<std::ptrdiff_t>(j - lo);
    std::nth_element(scratch.begin(), nth, scratch.end());
    return *nth;
  }
};

// The percentile p of the members' depths, a member's depth being its
// surface less the ground where the surface stands above `wet_level`, else 0.
double DepthPercentile(const CellBand& band, double p, double ground, double wet_level,
                       std::vector<double>& scratch) {
  auto depth = [&](std::size_t j) {
    const double s = band.OrderStatistic(j, scratch);
    return s > wet_level ? s - ground : 0.0;
  };
  const double h = static_cast<double>(band.n - 1) * p / 100.0;
  const std::size_t k = static_cast<std::size_t>(std::floor(h));
  const double low = depth(k);
  if (k + 1 >= band.n || h == static_cast<double>(k)) return low;
  return low + (h - static_cast<double>(k)) * (depth(k + 1) - low);
}

}  // namespace

std::optional<ProbabilityGrids> MapProbability(
    const terrain::ValleyGeometry& geometry,
    const std::vector<std::vector<double>>& member_surfaces_ft, const ProbabilityOptions& options,
    GroundSource& ground, std::string& error) {
  const std::size_t sections = geometry.cut_lines.size();
  if (sections < 2) {
    error = "the geometry has " + std::to_string(sections) + " cut lines; a map needs at least 2";
    return std::nullopt;
  }
  if (member_surfaces_ft.empty()) {
    error = "the ensemble has no members";
    return std::nullopt;
  }
  for (std::size_t m = 0; m < member_surfaces_ft.size(); ++m) {
    const std::vector<double>& s = member_surfaces_ft[m];
    if (s.size() != sections ||
        !std::all_of(s.begin(), s.end(), [](double v) { return std::isfinite(v); })) {
      error = "member " + std::to_string(m + 1) +
              ": the water surfaces do not give one number for each of the " +
              std::to_string(sections) + " cut lines";
      return std::nullopt;
    }
  }
  const terrain::GridFrame frame = ground.frame();
  const std::size_t cells = static_cast<std::size_t>(std::max(frame.rows, 0)) *
                            static_cast<std::size_t>(std::max(frame.cols, 0));
  if (cells == 0) {
    error = "the terrain's grid is empty";
    return std::nullopt;
  }
  std::vector<double> ground_ft;
  if (!ground.ReadRows(0, frame.rows, ground_ft, error)) return std::nullopt;
  const double to_ft = geometry.vertical_unit_m / kMetresPerFoot;
  for (double& g : ground_ft) g *= to_ft;

  const Corridors corridors(geometry.cut_lines);
  const auto spans = AllSpans(corridors, frame);
  std::vector<double> highest(sections, -kInf);
  for (const std::vector<double>& m : member_surfaces_ft) {
    for (std::size_t i = 0; i < sections; ++i) highest[i] = std::max(highest[i], m[i]);
  }
  const std::vector<double> spill = SpillLevels(frame, spans, corridors, ground_ft, highest,
                                                RiverLineCells(frame, geometry.river_line));

  ProbabilityGrids out;
  out.frame = frame;
  out.members = static_cast<int>(member_surfaces_ft.size());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  out.probability_percent.assign(cells, nan);
  out.depth_p50.assign(cells, nan);
  out.depth_p95.assign(cells, nan);
  const double scale = options.si ? kMetresPerFoot : 1.0;
  const int bands = std::max(1, options.bands);
  const double n_members = static_cast<double>(member_surfaces_ft.size());

  for (int pair = 0; pair < corridors.pair_count(); ++pair) {
    int first = 0;
    int last = 0;
    corridors.RowRange(frame, pair, first, last);
    if (first >= last) continue;
    const PairTable table = BuildTable(member_surfaces_ft, static_cast<std::size_t>(pair), bands);
    tbb::parallel_for(first, last, [&](int row) {
      std::vector<double> scratch;
      for (const CorridorSpan& s : spans[static_cast<std::size_t>(row)]) {
        if (s.pair != pair) continue;
        for (int col = s.col_begin; col < s.col_end; ++col) {
          const std::size_t k =
              static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.cols) +
              static_cast<std::size_t>(col);
          const double g = ground_ft[k];
          if (std::isnan(g) || std::isinf(spill[k])) continue;
          CellBand band;
          band.t = corridors.RelativePosition(pair, CellCentre(frame, col, row));
          const int b = std::min(bands - 1, static_cast<int>(band.t * bands));
          const double dt = band.t - (b + 0.5) / bands;
          band.e = table.band(b);
          band.n = table.members;
          band.shift = table.mean_slope * dt;
          // Rounding of the two ways of evaluating a surface, far below a
          // thousandth of an inch.
          band.margin = table.largest_spread * std::abs(dt) + 1e-9 * (1 + std::abs(g));
          const double wet_level = std::max(g, spill[k]);
          const std::size_t count =
              band.CountAbove(std::max(g + options.arrival_depth_ft, spill[k]));
          if (count > 0) {
            out.probability_percent[k] =
                static_cast<float>(100.0 * static_cast<double>(count) / n_members);
          }
          const double p50 = DepthPercentile(band, 50, g, wet_level, scratch);
          const double p95 = DepthPercentile(band, 95, g, wet_level, scratch);
          if (p50 > 0) out.depth_p50[k] = static_cast<float>(p50 * scale);
          if (p95 > 0) out.depth_p95[k] = static_cast<float>(p95 * scale);
        }
      }
    });
  }
  return out;
}

}  // namespace flumex::maps
