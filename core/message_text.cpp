// Messages as plain text.
#include "core/message_text.h"

#include <string_view>

namespace flumex {

std::string MessageText(const std::vector<std::string>& records) {
  std::string text;
  for (const std::string& record : records) {
    std::string_view line(record);
    if (!line.empty()) line.remove_prefix(1);  // carriage control
    const std::size_t first = line.find_first_not_of(" *");
    if (first == std::string_view::npos) continue;
    const std::size_t last = line.find_last_not_of(" *");
    line = line.substr(first, last - first + 1);
    if (line == "W A R N I N G") continue;
    if (!text.empty()) text += ' ';
    // Runs of blanks inside the record (around number fields) become one.
    for (char c : line) {
      if (c == ' ' && text.back() == ' ') continue;
      text += c;
    }
  }
  return text;
}

}  // namespace flumex
