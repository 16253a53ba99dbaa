// The small writer that turns a valley cut from a terrain model into a data
// set: the cut's sections, levels and reservoir on cards C1 to C7, with the
// names and breach fields the user gave, every value checked against the
// columns its card gives it.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "core/warning.h"
#include "dataset/dam_data_set.h"
#include "terrain/valley_cut.h"

namespace flumex {

// The card fields that do not come from the terrain. NaN or 0 as noted.
struct SectionsCardFields {
  std::string dam_name, river_name, poi_name;
  int IDAM = 0;                       // 0 earth, 1 gravity, 2 arch
  double BME_ft = std::nan("");       // NaN: the dam's invert
  double VOL_acre_ft = std::nan("");  // NaN: measured on the terrain
  double SA_acres = std::nan("");     // NaN: measured on the terrain
  double BW_ft = 0;                   // 0: the checks' default by dam type
  double TFM_min = 0;                 // 0: the checks' default by dam type
  double QO_cfs = 0;
  double FLD_ft = 0;                // every section's flood depth
  double DISTTN_mi = std::nan("");  // NaN: the last section
};

// Fills *ds from the cut. False with a message naming the field, and the
// section and level where it belongs, when a value does not fit its card or
// the reservoir is neither measured nor given. *notices gets which of VOL
// and SA were measured and which given.
bool SectionsDataSet(const terrain::ValleyCut& cut, const SectionsCardFields& fields,
                     DamDataSet* ds, std::vector<Warning>* notices, std::string* error);

}  // namespace flumex
