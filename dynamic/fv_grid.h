// Finite-volume cells of a valley: one cell centred on every node of the
// channel (half cells at its two ends), and a storage reach that holds the
// reservoir upstream of the dam.
#pragma once

#include "dynamic/channel.h"
#include "dynamic/finite_volume.h"

namespace flumex::dynamic {

// A cell around every one of the channel's nodes, from halfway to the one
// above to halfway to the one below (half cells at the two ends), with the
// node's section and bed; faces halfway between the nodes with the section
// halfway between theirs.
FvGrid GridOfChannel(const Channel& ch);

// A reservoir as a flat storage reach of `cells` cells ending at the dam
// (x = 0), bed at BME_ft: its volume below y above the bed is that of the
// surface area SA_ft2 (y / HD_ft)^m, as the level pool's, for any m >= 0
// (exactly at its levels, within a fraction of a percent between them). Its
// cells go before the valley's; the dam's face becomes the breach,
// breach_width_ft wide at BME_ft, the base flow base_cfs passing the dam
// beside it. Returns the number of cells added.
std::size_t AddStorageReach(FvGrid& grid, double BME_ft, double HD_ft, double SA_ft2, double m,
                            int cells, double breach_width_ft, double base_cfs);

}  // namespace flumex::dynamic
