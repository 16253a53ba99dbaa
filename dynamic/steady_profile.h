// The steady water-surface profile of a constant flow: the start of an
// unsteady routing, in balance with the scheme's own reach equations.
#pragma once

#include "dynamic/saint_venant.h"

namespace flumex::dynamic {

// The steady momentum balance of a reach from node a down to node b at
// stages ha_ft and hb_ft: sigma d(Q^2/A)/dx + g A (dh/dx + Sf), with sigma
// from the reach's own state as the unsteady step takes it; zero where the
// scheme holds the flow steady.
double SteadyMomentum(const SchemeSettings& s, const ChannelNode& a, const ChannelNode& b,
                      double ha_ft, double hb_ft, double Q_cfs);

// Depth at which the Manning rating of a node carries Q on slope S (Manning
// 1891); the least depth when even that carries more.
double NormalDepth(const ChannelNode& node, double Q_cfs, double S, double least_depth_ft);

// Depth at which the flow Q_cfs is critical at a node (Froude number 1 with
// the active area and top width); the least depth when even that is slower.
double CriticalDepth(const ChannelNode& node, double Q_cfs, double least_depth_ft);

// Flow Q_cfs at every node and, from the outlet's stage (its normal depth on a
// rating) upward, the deepest stage at which each reach's momentum equation
// balances at steady flow (critical depth where none does).
FlowState SteadyProfile(const Channel& ch, const SchemeSettings& s, double Q_cfs,
                        const Outlet& outlet);

}  // namespace flumex::dynamic
