// The checks and defaults applied to a complete data set before the flood run
// uses it, and the data summary written to the report.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"
#include "core/warning.h"
#include "dataset/dam_data_set.h"

namespace flumex {

// Breach height, defaults with their marks, the breach-width constraint of
// the first cross section and the point of interest moved onto the nearest
// section; warnings go to the report, and as values (code, figures,
// sentence and the classic text) to *warnings when warnings is not null.
void CheckDataSet(Session& session, DamDataSet& ds, std::vector<Warning>* warnings = nullptr);

// The checks without a word to the report: breach height, the defaults with
// their marks and the point of interest placed on its section. The breach
// width stays as entered or defaulted; the limit of section 1 is
// LimitBreachWidth.
void ApplyDataSetDefaults(DamDataSet& ds);

// The surface area the defaults give a reservoir without one: a wedge of
// the volume over the breach height, SA = 2 VOL / HD (0 without a height).
float SurfaceAreaFromVolume(const DamDataSet& ds);

// The breach width a run uses for a width entered (or defaulted) as
// entered_BW: a negative width lifts the limit and counts as its size; a
// width above 1.5 times the second channel width of section 1 is cut to two
// thirds of itself. Writes nothing and does not pause.
struct BreachWidthLimit {
  float BW = 0;          // ft, the width the run uses
  bool reduced = false;  // the limit of section 1 cut the width
};
BreachWidthLimit LimitBreachWidth(const DamDataSet& ds, float entered_BW);
// The widest breach section 1 allows (ft): 1.5 times its second channel width.
float BreachWidthLimitFt(const DamDataSet& ds);

// The complete data with the default marks: one pass per report destination,
// console first; the console pass leaves out the cross sections when
// IXSTERM is 0.
void PrintDataSummary(Session& session, const DamDataSet& ds);

}  // namespace flumex
