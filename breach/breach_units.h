// Unit factors between the data set's US units and the SI units in which the
// breach relations are published, and the categories those relations take.
#pragma once

#include <cstdint>

#include "core/units.h"

namespace flumex {

constexpr double kGravitySi = 9.80665;  // m/s2, standard gravity

// How the breach is started.
enum class FailureMode : std::int8_t { kOvertopping, kPiping };

// Embankment construction as the regressions of Xu & Zhang (2009) classify it.
enum class DamMaterial : std::int8_t { kCoreWall, kConcreteFaced, kHomogeneous };

// Erodibility of the embankment material, Xu & Zhang (2009).
enum class Erodibility : std::int8_t { kHigh, kMedium, kLow };

}  // namespace flumex
