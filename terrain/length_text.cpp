// Lengths with unit suffixes.
#include "terrain/length_text.h"

#include <charconv>
#include <cmath>

#include "core/units.h"

namespace flumex::terrain {

// Reads a number with from_chars, takes whatever follows it as the unit, and scales to metres;
// *metres is written only on success.
bool ParseLength(std::string_view text, double bare_unit_m, double* metres, std::string* error) {
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  // from_chars takes a minus sign but not a plus, so the plus is skipped here.
  const char* start = begin != end && *begin == '+' ? begin + 1 : begin;
  double number = 0;
  const auto [stop, fault] = std::from_chars(start, end, number, std::chars_format::fixed);
  const std::string_view suffix(stop, static_cast<std::size_t>(end - stop));
  double unit = 0;
  if (fault == std::errc() && std::isfinite(number)) {
    if (suffix.empty()) unit = bare_unit_m;
    if (suffix == "m") unit = 1;
    if (suffix == "km") unit = 1000;
    if (suffix == "ft") unit = kMetresPerFoot;
    if (suffix == "mi") unit = kMetresPerMile;
  }
  // The unit is still 0 after an unreadable number or an unknown suffix.
  if (unit == 0 || start == stop) {
    *error = "'" + std::string(text) +
             "' is not a length (a number, optionally followed by m, ft, mi or km)";
    return false;
  }
  *metres = number * unit;
  return true;
}

}  // namespace flumex::terrain
