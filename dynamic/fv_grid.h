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
// (x = 0), bed at BME_ft: its surface area at y above the bed is
// SA_ft2 (y / HD_ft)^m, as the level pool's. Its cells go before the valley's;
// the dam's face becomes the opening, a rectangle of opening_width_ft.
// Returns the number of cells added.
std::size_t AddStorageReach(FvGrid& grid, double BME_ft, double HD_ft, double SA_ft2, double m,
                            int cells, double opening_width_ft);

}  // namespace flumex::dynamic
