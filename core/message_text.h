// A message written as records, as one line of plain text: for warnings
// handed on as data rather than shown.
#pragma once

#include <string>
#include <vector>

namespace flumex {

// The records without their carriage-control column, each stripped of the
// blanks and asterisks that frame it, the empty ones and the "W A R N I N G"
// banner left out, joined by single blanks.
std::string MessageText(const std::vector<std::string>& records);

}  // namespace flumex
