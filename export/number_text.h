// Numbers written as data: a 32-bit value as the shortest decimal that reads
// back to the same float, so a consumer gets exactly the computed value.
#pragma once

#include <string>

namespace flumex {

// The shortest text of value that reads back to the same float ("1250",
// "0.1", "1.5e+20"; a whole number is written in full when that is not
// longer than its exponent form); "null" for a value that is not a finite
// number.
std::string FloatText(float value);

// The same for a double: a value that a float holds exactly is written as
// that float's shortest decimal, any other as the shortest decimal of the
// double.
std::string DoubleText(double value);

}  // namespace flumex
