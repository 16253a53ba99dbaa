// Lengths and elevations typed on the command line with a unit suffix
// ("100m", "328ft", "0.25mi", "2km") or bare, in a unit the caller chooses.
#pragma once

#include <string>
#include <string_view>

namespace flumex::terrain {

// Parses text as a length in metres: a decimal number, optionally signed,
// then m, ft, mi or km, or nothing, in which case the number is in units of
// bare_unit_m metres. False with a message quoting the text otherwise.
bool ParseLength(std::string_view text, double bare_unit_m, double* metres, std::string* error);

}  // namespace flumex::terrain
