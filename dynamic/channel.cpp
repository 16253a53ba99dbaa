// Node level tables of the dynamic-wave routing and their properties at a
// depth: linear widths and n between levels, integrated areas, and the
// inverse Manning conveyance with its depth derivative.
#include "dynamic/channel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace flumex::dynamic {
namespace {

constexpr double kLeastArea = 1.0e-6;  // ft2, floor of an area or width in the friction term

}  // namespace

void IntegrateAreas(ChannelNode& node) {
  node.A[0] = 0;
  node.Ad[0] = 0;
  for (int j = 1; j < node.levels; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const double dy = node.y[k] - node.y[k - 1];
    node.A[k] = node.A[k - 1] + 0.5 * (node.B[k] + node.B[k - 1]) * dy;
    node.Ad[k] = node.Ad[k - 1] + 0.5 * (node.Bd[k] + node.Bd[k - 1]) * dy;
  }
}

NodeProps PropsAt(const ChannelNode& node, double depth_ft) {
  const double y = depth_ft > 0 ? depth_ft : 0.0;
  const int top = node.levels - 1;
  std::size_t k = 1;
  while (static_cast<int>(k) < top && node.y[k] < y) ++k;
  const double dh = node.y[k] - node.y[k - 1];
  double sB = dh > 0 ? (node.B[k] - node.B[k - 1]) / dh : 0.0;
  double sBd = dh > 0 ? (node.Bd[k] - node.Bd[k - 1]) / dh : 0.0;
  double sn = dh > 0 ? (node.n[k] - node.n[k - 1]) / dh : 0.0;
  // The interval's lower level, its widths, areas and n.
  double y0 = node.y[k - 1], B0 = node.B[k - 1], Bd0 = node.Bd[k - 1];
  double A0 = node.A[k - 1], Ad0 = node.Ad[k - 1], n0 = node.n[k - 1];
  if (y > node.y[k]) {
    // Above the top level: the valley keeps opening at the rate of the top
    // interval, never closing, from the top level's values, and n holds.
    y0 = node.y[k];
    B0 = node.B[k];
    Bd0 = node.Bd[k];
    A0 = node.A[k];
    Ad0 = node.Ad[k];
    n0 = node.n[k];
    sB = std::max(sB, 0.0);
    sBd = std::max(sBd, 0.0);
    sn = 0;
  }
  const double dy = y - y0;
  const double n = n0 + sn * dy;
  NodeProps p;
  p.B = B0 + sB * dy;
  const double Bd = Bd0 + sBd * dy;
  p.A = A0 + 0.5 * (B0 + p.B) * dy;
  p.Bt = p.B + Bd;
  p.At = p.A + Ad0 + 0.5 * (Bd0 + Bd) * dy;
  // Wide-channel hydraulic radius R = A / B.
  const double A = std::max(p.A, kLeastArea);
  const double B = std::max(p.B, kLeastArea);
  const double c = 1.0 / (kManningCoefficient * A * std::cbrt((A / B) * (A / B)));
  const double dc = c * (-(5.0 / 3.0) * B / A + (2.0 / 3.0) * sB / B);
  p.rho = n * c;
  p.drho = sn * c + n * dc;
  return p;
}

Channel BuildChannel(const DamDataSet& ds, double max_subreach_ft, double first_subreach_ft) {
  Channel ch;
  const int NS = std::clamp(ds.NS, 0, kMaxSections);
  const int NCS = std::clamp(ds.NCS, 2, kMaxLevels);
  auto section_node = [&](int I) {
    ChannelNode node;
    node.levels = NCS;
    node.x_ft = I == 1 ? 0.0 : static_cast<double>(ds.D(I)) * kFeetPerMile;
    node.invert_ft = ds.HS(1, I);
    for (int J = 1; J <= NCS; ++J) {
      const auto k = static_cast<std::size_t>(J - 1);
      node.y[k] = static_cast<double>(ds.HS(J, I)) - node.invert_ft;
      node.B[k] = ds.BS(J, I);
      node.Bd[k] = ds.BSS(J, I);
      node.n[k] = ds.CM(J, I);
    }
    return node;
  };
  for (int I = 1; I <= NS; ++I) {
    const ChannelNode here = section_node(I);
    if (I > 1) {
      const ChannelNode above = ch.nodes.back();
      const double length = here.x_ft - above.x_ft;
      const double longest = I == 2 && first_subreach_ft > 0 ? first_subreach_ft : max_subreach_ft;
      const int parts = std::max(1, static_cast<int>(std::ceil(length / longest)));
      for (int p = 1; p < parts; ++p) {
        const double w = static_cast<double>(p) / parts;
        ChannelNode mid;
        mid.levels = NCS;
        mid.x_ft = above.x_ft + w * length;
        mid.invert_ft = above.invert_ft + w * (here.invert_ft - above.invert_ft);
        for (std::size_t k = 0; k < static_cast<std::size_t>(NCS); ++k) {
          mid.y[k] = above.y[k] + w * (here.y[k] - above.y[k]);
          mid.B[k] = above.B[k] + w * (here.B[k] - above.B[k]);
          mid.Bd[k] = above.Bd[k] + w * (here.Bd[k] - above.Bd[k]);
          mid.n[k] = above.n[k] + w * (here.n[k] - above.n[k]);
        }
        IntegrateAreas(mid);
        ch.nodes.push_back(mid);
      }
    }
    ch.nodes.push_back(here);
    IntegrateAreas(ch.nodes.back());
    ch.section_node.push_back(static_cast<int>(ch.nodes.size()) - 1);
  }
  return ch;
}

// Slope of the outlet's rating: the last reach, else the whole valley, else a
// gentle slope (a valley that does not fall still drains at its end).
double OutletSlope(const Channel& ch) {
  const std::size_t N = ch.nodes.size();
  const ChannelNode& a =
      ch.nodes[static_cast<std::size_t>(ch.section_node[ch.section_node.size() - 2])];
  const ChannelNode& b = ch.nodes[N - 1];
  double S = (a.invert_ft - b.invert_ft) / (b.x_ft - a.x_ft);
  if (!(S > 0)) S = (ch.nodes[0].invert_ft - b.invert_ft) / (b.x_ft - ch.nodes[0].x_ft);
  if (!(S > 0)) S = 1.0e-4;
  return S;
}

Channel RectangularChannel(int node_count, double dx_ft, double width_ft, double n,
                           double invert0_ft, double S, double top_depth_ft) {
  Channel ch;
  for (int i = 0; i < node_count; ++i) {
    ChannelNode node;
    node.levels = 2;
    node.x_ft = i * dx_ft;
    node.invert_ft = invert0_ft - S * node.x_ft;
    node.y = {0, top_depth_ft};
    node.B = {width_ft, width_ft};
    node.n = {n, n};
    IntegrateAreas(node);
    ch.nodes.push_back(node);
    ch.section_node.push_back(i);
  }
  return ch;
}

int SectionOfNode(const Channel& ch, int node) {
  int best = 0;
  double best_d = std::numeric_limits<double>::infinity();
  for (std::size_t I = 0; I < ch.section_node.size(); ++I) {
    const double d = std::fabs(ch.nodes[static_cast<std::size_t>(ch.section_node[I])].x_ft -
                               ch.nodes[static_cast<std::size_t>(node)].x_ft);
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(I);
    }
  }
  return best;
}

}  // namespace flumex::dynamic
