// Checks of the program's output for the fuzz targets.
#include "fuzz/fuzz_checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "core/printable.h"

namespace flumex::fuzz {
namespace {

bool IsWordCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

}  // namespace

bool ShowsNonFinite(std::string_view text) {
  std::string lower(text.size(), ' ');
  std::transform(text.begin(), text.end(), lower.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  for (const std::string_view word : {"nan", "inf", "infinity"}) {
    for (std::size_t at = lower.find(word); at != std::string::npos;
         at = lower.find(word, at + 1)) {
      const std::size_t end = at + word.size();
      if ((at == 0 || !IsWordCharacter(lower[at - 1])) &&
          (end == lower.size() || !IsWordCharacter(lower[end])))
        return true;
    }
  }
  return false;
}

bool MentionsNonFinite(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

std::string NonPrintableByte(std::string_view text) {
  std::string lines(text);
  for (char& c : lines) {
    if (c == '\r' || c == '\n' || c == '\f' || c == '\x1b') c = ' ';
  }
  if (IsPrintableText(lines)) return {};
  const std::string shown = EscapeUnprintable(lines);
  const std::size_t at = shown.find("\\x");
  return shown.substr(at, 4) + " in \"" + shown.substr(at < 20 ? 0 : at - 20, 40) + "\"";
}

std::string NonFiniteResults(const RunResults& r) {
  std::string found;
  auto check = [&](const char* name, float v, int index) {
    if (std::isfinite(v)) return;
    found += std::string(" ") + name;
    if (index > 0) found += "(" + std::to_string(index) + ")";
  };
  const int ns = std::clamp<int>(r.NS, 0, 50);
  for (int i = 1; i <= ns; ++i) {
    check("D", r.D(i), i);
    check("ELMX", r.ELMX(i), i);
    check("HBOT", r.HBOT(i), i);
    check("QMX", r.QMX(i), i);
    check("FLD", r.FLD(i), i);
    check("TFLD", r.TFLD(i), i);
    check("TDFL", r.TDFL(i), i);
    check("TMXD", r.TMXD(i), i);
  }
  const int ncs = std::clamp<int>(r.NCS, 0, 8);
  for (int j = 1; j <= ncs; ++j) {
    check("BS", r.BS(j), j);
    check("HS", r.HS(j), j);
  }
  check("HDE", r.HDE, 0);
  check("TWMXP", r.TWMXP, 0);
  check("TWFLP", r.TWFLP, 0);
  return found;
}

std::string AsText(const unsigned char* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace flumex::fuzz
