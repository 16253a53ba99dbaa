// Cells and faces of the finite-volume scheme from the channel's nodes, and
// the reservoir's storage reach.
#include "dynamic/fv_grid.h"

#include <algorithm>
#include <cmath>

namespace flumex::dynamic {

FvGrid GridOfChannel(const Channel& ch) {
  FvGrid g;
  const std::size_t N = ch.nodes.size();
  for (std::size_t i = 0; i < N; ++i) {
    const double x = ch.nodes[i].x_ft;
    const double lo = i > 0 ? 0.5 * (ch.nodes[i - 1].x_ft + x) : x;
    const double hi = i + 1 < N ? 0.5 * (x + ch.nodes[i + 1].x_ft) : x;
    g.x_ft.push_back(x);
    g.up_ft.push_back(x - lo);
    g.down_ft.push_back(hi - x);
    g.dx_ft.push_back(hi - lo);
    g.z_ft.push_back(ch.nodes[i].invert_ft);
    g.cell.push_back(TableOfNode(ch.nodes[i]));
  }
  if (N == 0) return g;
  g.face.push_back(g.cell.front());
  for (std::size_t f = 1; f < N; ++f) g.face.push_back(BlendTables(g.cell[f - 1], g.cell[f], 0.5));
  g.face.push_back(g.cell.back());
  return g;
}

std::size_t AddStorageReach(FvGrid& grid, double BME_ft, double HD_ft, double SA_ft2, double m,
                            int cells, double breach_width_ft, double base_cfs) {
  // A square pool: as long as the reservoir is wide at the top. Its levels
  // lie closer where the widths bend most, y_k = HD (k / top)^p with
  // p = 3 / (m + 1) (the trapezoid rule's error goes as the widths' second
  // derivative, y^(m - 2), times the cube of the spacing), and its widths are
  // chosen so that the volume below every level is the relation's exactly:
  // each interval's mean width is that of the relation, the first level's
  // width the relation's where that needs no negative foot.
  const double length = std::sqrt(SA_ft2);
  const double m_used = std::max(0.0, m);
  const double p = std::min(1.5, 3.0 / (m_used + 1.0));
  auto held = [&](double y) {  // ft2, the relation's area of the pool's section below depth y
    return SA_ft2 / length * HD_ft / (m_used + 1.0) * std::pow(y / HD_ft, m_used + 1.0);
  };
  SectionTable t;
  t.intervals = SectionTable::kIntervals;
  const int top = t.intervals - 1;
  ChannelNode node;
  node.levels = t.intervals;
  for (int k = 0; k <= top; ++k) {
    node.y[static_cast<std::size_t>(k)] = HD_ft * std::pow(static_cast<double>(k) / top, p);
  }
  auto mean_width = [&](std::size_t k) {
    return (held(node.y[k + 1]) - held(node.y[k])) / (node.y[k + 1] - node.y[k]);
  };
  node.B[0] =
      std::max(0.0, 2 * mean_width(0) - SA_ft2 / length * std::pow(node.y[1] / HD_ft, m_used));
  for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(t.intervals); ++k) {
    node.B[k + 1] = std::max(0.0, 2 * mean_width(k) - node.B[k]);
  }
  for (int k = 0; k <= top; ++k) {
    // Its bed as rough as the valley's at the dam: the deep pool hardly
    // feels it, and the shallow water left at the end comes to rest.
    node.n[static_cast<std::size_t>(k)] = grid.cell.empty() ? 0.0 : grid.cell.front().n[0];
  }
  const SectionTable pool = TableOfNode(node);
  const auto M = static_cast<std::size_t>(std::max(1, cells));
  const double dx = length / static_cast<double>(M);
  FvGrid g;
  for (std::size_t i = 0; i < M; ++i) {
    g.x_ft.push_back(-length + (static_cast<double>(i) + 0.5) * dx);
    g.up_ft.push_back(0.5 * dx);
    g.down_ft.push_back(0.5 * dx);
    g.dx_ft.push_back(dx);
    g.z_ft.push_back(BME_ft);
    g.cell.push_back(pool);
    g.face.push_back(pool);
  }
  // The valley's first cell keeps its length; the dam's face is the breach.
  g.x_ft.insert(g.x_ft.end(), grid.x_ft.begin(), grid.x_ft.end());
  g.up_ft.insert(g.up_ft.end(), grid.up_ft.begin(), grid.up_ft.end());
  g.down_ft.insert(g.down_ft.end(), grid.down_ft.begin(), grid.down_ft.end());
  g.dx_ft.insert(g.dx_ft.end(), grid.dx_ft.begin(), grid.dx_ft.end());
  g.z_ft.insert(g.z_ft.end(), grid.z_ft.begin(), grid.z_ft.end());
  g.cell.insert(g.cell.end(), grid.cell.begin(), grid.cell.end());
  g.face.insert(g.face.end(), grid.face.begin(), grid.face.end());
  g.outlet_open = grid.outlet_open;
  g.outlet_slope = grid.outlet_slope;
  g.breach = {M, BME_ft, breach_width_ft, base_cfs};
  grid = std::move(g);
  return M;
}

}  // namespace flumex::dynamic
