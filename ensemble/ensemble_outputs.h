// The outputs of an ensemble, each built whole from the result value: the
// plain-text table, the JSON document and the CSV table of the sections.
// Their fields are documented in docs/ensemble.md.
#pragma once

#include <string>

#include "ensemble/ensemble_result.h"

namespace flumex {

// The definition of the percentiles, as the outputs state it.
inline constexpr const char* kPercentileDefinition =
    "linear interpolation between order statistics, rank h = (n - 1) p / 100";

std::string EnsembleTable(const EnsembleResult& r);
std::string EnsembleJson(const EnsembleResult& r);
std::string EnsembleCsv(const EnsembleResult& r);

// The shortest decimal that reads back to the same float ("1234.5", "0.1").
std::string ShortestText(float value);

}  // namespace flumex
