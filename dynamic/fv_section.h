// A cross section as the finite-volume scheme sees it: the level table of a
// cell or a face in double, with the active and total areas and the
// hydrostatic pressure integral of the active section at any depth, and the
// depth that holds a given total area.
#pragma once

#include <array>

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

// The table of a channel node's levels.
SectionTable TableOfNode(const ChannelNode& node);

// A rectangle of this width, frictionless when n is 0.
SectionTable RectangleTable(double width_ft, double n);

// The section between two tables, their depths, widths and n weighted
// linearly (w = 0: a, w = 1: b), level by level as the valley's sub-reaches
// interpolate their sections.
SectionTable BlendTables(const SectionTable& a, const SectionTable& b, double w);

}  // namespace flumex::dynamic
