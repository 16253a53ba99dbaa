// The record writer's general field, built from the digit string of the
// rounded value: the path every field width and decimal count can take, and
// the one the fields assembled in place must agree with.
#pragma once

#include <string>

namespace flumex::record_writer_detail {

// Decimal digits of |value| x 10^decimals rounded to a whole number, a 5 in
// the first dropped digit rounding away from zero ("0" for 0).
std::string ScaledDigits(float value, int decimals);

// A real field of the given width and decimals, from ScaledDigits: no leading
// zero before the point, asterisks when it does not fit or is not a number.
std::string FormatRealByParts(float value, int width, int decimals);

}  // namespace flumex::record_writer_detail
