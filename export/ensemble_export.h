// The data files of an ensemble, each built whole from the result value: the
// JSON document and the CSV table of the sections. Their fields are
// documented in docs/ensemble.md.
#pragma once

#include <string>

#include "ensemble/ensemble_result.h"

namespace flumex {

std::string EnsembleJson(const EnsembleResult& r);
std::string EnsembleCsv(const EnsembleResult& r);

// The shortest decimal that reads back to the same float ("1234.5", "0.1").
std::string ShortestText(float value);

}  // namespace flumex
