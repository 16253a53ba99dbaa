// The check sheet of sections cut from a terrain model, one self-contained
// HTML document an engineer reviews before trusting the cuts: a shaded map
// with the river line, the numbered cut lines, the dam and the reservoir's
// outline, then each section's ground profile with its levels drawn over it
// and its table of widths.
#pragma once

#include <string>
#include <vector>

#include "core/warning.h"
#include "terrain/valley_cut.h"

namespace flumex {

struct SectionsSheetInputs {
  const terrain::ValleyCut* cut = nullptr;  // required
  std::string data_set;                     // the data set written, as named
  std::string terrain;                      // the terrain model, as named
  std::string shade_png;                    // the shaded terrain, PNG bytes (empty: no map)
  terrain::GridFrame shade_frame;           // where the picture lies on the ground
  std::vector<Warning> notices;             // what the cut said
  std::string version;                      // program version
};

std::string SectionsCheckSheet(const SectionsSheetInputs& inputs);

}  // namespace flumex
