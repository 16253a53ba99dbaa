// Warnings as data: each one's stable code, level, named figures and
// sentence, for any result that carries warnings.
#pragma once

#include <vector>

#include "core/warning.h"
#include "export/results_json.h"

namespace flumex {

// An array of objects {"code", "level" ("notice", "warning" or "untrusted"),
// "sentence", "values": {name: number, null when not finite}, "classic": the
// classic report's text, null where it prints none}; the figures are in the
// units their names carry, whatever the document's units, and the sentence
// says them in metric units when metric is true (SentenceIn).
Json WarningsJson(const std::vector<Warning>& warnings, bool metric = false);

}  // namespace flumex
