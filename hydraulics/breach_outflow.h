// Peak outflow through the breach of the dam and the tailwater depth it
// produces at the section at the dam, with the drowning of the breach by the
// tailwater.
#pragma once

#include <cstdint>

#include "hydraulics/section_tables.h"

namespace flumex {

// N levels (NCS); BW final breach width (ft); YS out: depth at section 1 (ft);
// QS out: peak outflow (cfs); S in: bed slope between sections 1 and 2, out:
// the last dynamic slope; HD breach height (ft); SA reservoir area (acres);
// TFM failure time (minutes); QO non-breach flow (cfs); BME final breach
// bottom (ft-msl); BTOP = BT(NCS,1) (ft). In both regimes YS is the tailwater
// depth of the returned QS and S the slope it was solved on.
void BreachOutflow(Hydraulics& h, std::int32_t N, float BW, float& YS, float& QS, float& S,
                   float HD, float SA, float TFM, float QO, float BME, float BTOP);

// True when the breach develops so fast (TFM minutes below HD / 1000) that
// the closed-form sudden failure gives its outflow instead of the weir with
// reservoir drawdown.
bool NearInstantaneousBreach(float HD, float TFM);
// The failure time (minutes) below which a breach of height HD is
// near-instantaneous: HD / 1000.
float RegimeThresholdMinutes(float HD);

// Submergence factor of a weir whose tailwater stands at HR times the head
// above the breach bottom: 1 - 27.8 (HR - 0.67)^3, an HR above 1 being taken
// as 0.99 first (1 for HR <= 0.67 is the caller's test, not applied here).
float SubmergenceFactor(float HR);

}  // namespace flumex
