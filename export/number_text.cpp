// Shortest round-trip decimals.
#include "export/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace flumex {

std::string FloatText(float value) {
  if (!std::isfinite(value)) return "null";
  char buffer[32];
  // Without a format or precision, to_chars gives the shortest text that reads back exactly. It
  // writes no terminating null, so the string is built from the end pointer.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "null";
  return std::string(buffer, end);
}

std::string DoubleText(double value) {
  if (!std::isfinite(value)) return "null";
  const float narrow = static_cast<float>(value);
  // 0.1f widened to double is 0.10000000149011612 in full; this test finds that a float holds it
  // and writes "0.1" instead.
  if (static_cast<double>(narrow) == value) return FloatText(narrow);
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "null";
  return std::string(buffer, end);
}

}  // namespace flumex
