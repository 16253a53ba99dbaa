// A text field of a CSV line: as it is, or quoted (with its quotes doubled)
// when it holds a comma, a quote or a line end.
#pragma once

#include <string>

namespace flumex {

std::string CsvQuoted(const std::string& text);

}  // namespace flumex
