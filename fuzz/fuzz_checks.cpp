// Checks of the program's output for the fuzz targets.
#include "fuzz/fuzz_checks.h"

#include <cctype>

#include "core/printable.h"

namespace flumex::fuzz {

// Text tests shared by the fuzz targets, working on copies so the caller's text stays unchanged.
// The search ignores case and word limits: "Info" counts as a mention.
bool MentionsNonFinite(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

std::string NonPrintableByte(std::string_view text) {
  std::string lines(text);
  for (char& c : lines) {
    // Line ends, form feeds and escape characters are accepted as layout.
    if (c == '\r' || c == '\n' || c == '\f' || c == '\x1b') c = ' ';
  }
  if (IsPrintableText(lines)) return {};
  const std::string shown = EscapeUnprintable(lines);
  const std::size_t at = shown.find("\\x");
  // Shows the four-character escape and up to 40 characters around it: found at 30, the excerpt
  // starts at 10.
  return shown.substr(at, 4) + " in \"" + shown.substr(at < 20 ? 0 : at - 20, 40) + "\"";
}

std::string AsText(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace flumex::fuzz
