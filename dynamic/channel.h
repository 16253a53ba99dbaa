// The valley as the dynamic-wave routing sees it: computational nodes at the
// cross sections and between them, each with its own level table in double
// precision, and the properties of a node at any depth.
#pragma once

#include <array>
#include <vector>

#include "core/units.h"
#include "dataset/dam_data_set.h"

namespace flumex::dynamic {

// One computational node: the level table of its cross section, depths above
// its invert.
struct ChannelNode {
  double x_ft = 0;                      // ft, distance from the dam
  double invert_ft = 0;                 // ft-msl, lowest level
  int levels = 0;                       // levels in use, 2..kMaxLevels
  std::array<double, kMaxLevels> y{};   // ft, depth of each level above the invert
  std::array<double, kMaxLevels> B{};   // ft, active top width
  std::array<double, kMaxLevels> Bd{};  // ft, inactive (dead storage) top width
  std::array<double, kMaxLevels> n{};   // Manning n of the active channel
  std::array<double, kMaxLevels> A{};   // ft2, active area below each level
  std::array<double, kMaxLevels> Ad{};  // ft2, dead-storage area below each level
};

// Properties of a node at one depth.
struct NodeProps {
  double A = 0;     // ft2, active (conveying) area
  double B = 0;     // ft, active top width
  double At = 0;    // ft2, total area with dead storage
  double Bt = 0;    // ft, total top width with dead storage
  double rho = 0;   // s/ft3, inverse conveyance n / (1.486 A R^(2/3)); 0 without friction
  double drho = 0;  // s/ft4, its change per foot of depth
};

struct Channel {
  std::vector<ChannelNode> nodes;  // from the dam down the valley
  std::vector<int> section_node;   // node index of each cross section of the data set
};

// Fills the cumulative areas of a node from its widths and level depths.
void IntegrateAreas(ChannelNode& node);

// Width and n interpolate linearly between levels, as the classic run
// interpolates them, areas integrate the widths; above the top level the
// widths keep the slope of the top interval (never narrowing) and n holds.
NodeProps PropsAt(const ChannelNode& node, double depth_ft);

// The nodes of a checked data set (HS as elevations): every cross section,
// and each reach split into equal sub-reaches no longer than max_subreach_ft
// (the first reach below the dam no longer than first_subreach_ft, when
// given), their inverts, level depths, widths and n interpolated linearly.
Channel BuildChannel(const DamDataSet& checked, double max_subreach_ft,
                     double first_subreach_ft = 0);

// Slope of the outlet's rating: the last reach, else the whole valley, else a
// gentle slope (a valley that does not fall still drains at its end). The
// channel has at least two cross sections.
double OutletSlope(const Channel& ch);

// The cross section (0-based) at or nearest a node of the channel.
int SectionOfNode(const Channel& ch, int node);

// A rectangular prismatic channel of nodes at spacing dx_ft falling on slope
// S (ft/ft) from invert0_ft, with Manning n (0: frictionless); for checks
// against known answers.
Channel RectangularChannel(int node_count, double dx_ft, double width_ft, double n,
                           double invert0_ft, double S, double top_depth_ft);

}  // namespace flumex::dynamic
