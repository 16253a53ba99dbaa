// The plain-text table of an ensemble, built whole from the result value
// (its JSON and CSV are written in export/ensemble_export.h). Its lines are
// documented in docs/ensemble.md.
#pragma once

#include <string>

#include "ensemble/ensemble_result.h"

namespace flumex {

// The definition of the percentiles, as the outputs state it.
inline constexpr const char* kPercentileDefinition =
    "linear interpolation between order statistics, rank h = (n - 1) p / 100";

std::string EnsembleTable(const EnsembleResult& r);

}  // namespace flumex
