// The steady water-surface profile of a constant flow: the start of an
// unsteady routing, in balance with the scheme's own reach equations.
#pragma once

#include "dynamic/saint_venant.h"

namespace flumex::dynamic {

// Depth at which the Manning rating of a node carries Q on slope S (Manning
// 1891); the least depth when even that carries more.
double NormalDepth(const ChannelNode& node, double Q_cfs, double S, double least_depth_ft);

// Flow Q_cfs at every node and, from the outlet's stage (its normal depth on a
// rating) upward, the stage at which each reach's momentum equation balances
// at steady flow.
FlowState SteadyProfile(const Channel& ch, const SchemeSettings& s, double Q_cfs,
                        const Outlet& outlet);

}  // namespace flumex::dynamic
