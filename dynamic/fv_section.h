// A cross section as the finite-volume scheme sees it: the level table of a
// cell or a face in double, with the active and total areas and the
// hydrostatic pressure integral of the active section at any depth, and the
// depth that holds a given total area.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "dataset/dam_data_set.h"
#include "dynamic/channel.h"

namespace flumex::dynamic {

// Properties of a section at one depth (above its bed).
struct SectionState {
  double A = 0;   // ft2, active (conveying) area
  double B = 0;   // ft, active top width
  double At = 0;  // ft2, total area with dead storage
  double Bt = 0;  // ft, total top width with dead storage
  double I1 = 0;  // ft3, pressure integral of the active section, int_0^y A(eta) d eta
  double n = 0;   // Manning n
};

// Widths linear in depth between levels (the classic run's interpolation),
// areas and pressure integrals exact for those widths. Interval k runs from
// level k upward; the last one has no top and keeps the slope of the table's
// top interval (never narrowing), n held.
struct SectionTable {
  static constexpr int kIntervals = kMaxLevels;
  int intervals = 0;
  // At the foot of each interval, and the slopes of the widths and of n in it.
  std::array<double, kIntervals> y{}, B{}, sB{}, Bt{}, sBt{}, A{}, At{}, I1{}, n{}, sn{};

  SectionState At_depth(double depth_ft) const;
  // Depth that holds the total area At_ft2 (0 for none).
  double DepthOfArea(double At_ft2) const;
};

// Inline, so that a caller needing only some of the properties computes
// only those (the same expressions, the same doubles).
inline SectionState SectionTable::At_depth(double depth_ft) const {
  const double yq = depth_ft > 0 ? depth_ft : 0.0;
  std::size_t k = 0;
  while (static_cast<int>(k) + 1 < intervals && y[k + 1] <= yq) ++k;
  const double d = yq - y[k];
  SectionState s;
  s.B = B[k] + sB[k] * d;
  s.Bt = Bt[k] + sBt[k] * d;
  s.A = A[k] + (B[k] + 0.5 * sB[k] * d) * d;
  s.At = At[k] + (Bt[k] + 0.5 * sBt[k] * d) * d;
  s.I1 = I1[k] + (A[k] + (0.5 * B[k] + sB[k] * d / 6.0) * d) * d;
  s.n = n[k] + sn[k] * d;
  return s;
}

inline double SectionTable::DepthOfArea(double At_ft2) const {
  if (!(At_ft2 > 0)) return 0;
  std::size_t k = 0;
  while (static_cast<int>(k) + 1 < intervals && At[k + 1] <= At_ft2) ++k;
  // At(y[k] + d) = At[k] + Bt d + sBt d^2 / 2, its root in the form that
  // keeps its digits when sBt is small.
  const double dA = At_ft2 - At[k];
  const double disc = Bt[k] * Bt[k] + 2.0 * sBt[k] * dA;
  const double den = Bt[k] + std::sqrt(std::max(disc, 0.0));
  return y[k] + (den > 0 ? 2.0 * dA / den : 0.0);
}

// The table of a channel node's levels.
SectionTable TableOfNode(const ChannelNode& node);

// A rectangle of this width, frictionless when n is 0.
SectionTable RectangleTable(double width_ft, double n);

// The section between two tables, their depths, widths and n weighted
// linearly (w = 0: a, w = 1: b), level by level as the valley's sub-reaches
// interpolate their sections.
SectionTable BlendTables(const SectionTable& a, const SectionTable& b, double w);

}  // namespace flumex::dynamic
