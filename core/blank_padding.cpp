// Taking the blank padding off card fields.
#include "core/blank_padding.h"

namespace flumex {

std::string WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string WithoutFramingBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // substr throws when its start lies past the end, so an all-blank text must return here.
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  // Both indexes are inclusive: "  TETON" has first 2 and last 6, so five characters are taken.
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace flumex
